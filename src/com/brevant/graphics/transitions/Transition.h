#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace platform::display {
class Shape;
class Sprite;
}  // namespace platform::display
namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics::transitions {

// A scene transition; the base shows nothing. Kinds animate through the
// tweening facility, whose completion handler is the transition's stop.
class Transition : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Transition>& c);

    static const std::string IN;
    static const std::string OUT;
    static const std::string THROUGH;

    explicit Transition(double duration = 0);

    virtual void start() {}
    virtual void reset() { complete = false; }
    virtual void stop() { complete = true; }
    virtual void deactivate() { active = false; }
    virtual void cleanup() {}
    virtual bool isActive() { return active; }
    virtual bool isComplete() { return complete; }
    virtual void update(double) {}
    virtual void draw(const rt::Dynamic&) {}
    virtual double getDuration() { return duration; }

    double duration = 0;
    rt::Dynamic direction;
    bool active = false;
    bool complete = false;

protected:
    // Screen size in pixels.
    static double screenWidth();
    static double screenHeight();
    static std::shared_ptr<platform::display::Sprite> transitionLayer();
    // Adds the shape to the transition layer.
    static void show(const std::shared_ptr<platform::display::Shape>& shape);
    // Takes the shape off the transition layer, if it is there.
    static void hide(const std::shared_ptr<platform::display::Shape>& shape);
    // A shape covering the screen in the colour's low 24 bits, at the given opacity.
    static std::shared_ptr<platform::display::Shape> coverScreen(int color, double alpha);
    // Tweens the shape's opacity to `to` over the duration, linear, ending in stop().
    void fadeShape(const std::shared_ptr<platform::display::Shape>& shape, double to);
    // The completion handler handed to tweens: stop() while this object lives.
    std::function<void()> stopHandler();
    // A new screen-size bitmap (opaque white) and the live scene drawn into
    // one: the engine's colour layer, then its master layer.
    static std::shared_ptr<platform::media::BitmapData> screenBitmap();
    static void drawScene(platform::media::BitmapData& into);
    // Tweens numeric fields of this transition by name over the duration,
    // linear, ending in stop(); integer fields move in whole steps.
    void tweenOwnFields(const std::vector<std::pair<std::string, double>>& targets);
};

}  // namespace com::brevant::graphics::transitions
