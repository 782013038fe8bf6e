#pragma once

#include <memory>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace platform::display {
class DisplayObject;
}
namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics {

class G;

// What an actor needs of the animation it shows: a clock advanced in
// milliseconds, frame control, per-frame durations and drawing.
class AbstractAnimation {
public:
    virtual ~AbstractAnimation() = default;

    virtual void update(double elapsed) = 0;
    virtual int getCurrentFrame() = 0;
    virtual int getNumFrames() = 0;
    virtual void setFrame(int frame) = 0;
    virtual bool isFinished() = 0;
    virtual void reset() = 0;
    virtual bool needsBitmapUpdate() = 0;
    virtual void updateBitmap() = 0;
    virtual void draw(const std::shared_ptr<G>& g, double x, double y, double angle, double alpha) = 0;
    virtual rt::Ref<rt::Array> getFrameDurations() = 0;
    virtual void setFrameDurations(int duration) = 0;
    virtual void setFrameDuration(int frame, int duration) = 0;
    virtual std::shared_ptr<platform::media::BitmapData> getCurrentImage() = 0;

    // The display object that shows the animation on its actor.
    virtual std::shared_ptr<platform::display::DisplayObject> display() = 0;

    // Makes the interface reachable by its dotted name, each operation callable
    // by name on any object that implements it. Once per process.
    static void registerInterface();

    // A value's animation, when it is one (either kind); null otherwise.
    static std::shared_ptr<AbstractAnimation> from(const rt::Dynamic& value) {
        return std::dynamic_pointer_cast<AbstractAnimation>(value.object());
    }
    // The animation as a runtime value.
    static rt::Dynamic valueOf(const std::shared_ptr<AbstractAnimation>& anim) {
        auto object = std::dynamic_pointer_cast<rt::Object>(anim);
        return object ? rt::Dynamic(object) : rt::Dynamic();
    }
};

}  // namespace com::brevant::graphics
