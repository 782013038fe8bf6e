#pragma once

#include <memory>

#include "com/brevant/graphics/AbstractAnimation.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {
class Animation;
}

namespace com::brevant::graphics {

// The frame clock and frame control both animation kinds share: frame n shows
// for durations[n] milliseconds; a shared model, when looping, drives the
// frame instead of the own clock.
class FramedAnimation : public AbstractAnimation {
public:
    FramedAnimation(rt::Ref<rt::Array> durations, int numFrames, bool looping,
                    std::shared_ptr<models::actor::Animation> model);

    void update(double elapsed) override;
    int getCurrentFrame() override { return frameIndex; }
    int getNumFrames() override { return numFrames; }
    // A frame outside the animation shows frame 0; either way it plays again from the frame's start.
    void setFrame(int frame) override;
    bool isFinished() override { return finished; }
    bool needsBitmapUpdate() override { return needsUpdate; }
    void reset() override;
    rt::Ref<rt::Array> getFrameDurations() override { return durations; }
    void setFrameDurations(int duration) override;
    void setFrameDuration(int frame, int duration) override;

    // The by-name methods of an animation, the same for both kinds.
    template <class A>
    static rt::ClassBuilder<A>& describeMethods(rt::ClassBuilder<A>& c) {
        return c.method("update", &A::update)
            .method("getCurrentFrame", &A::getCurrentFrame)
            .method("getNumFrames", &A::getNumFrames)
            .method("setFrame", &A::setFrame)
            .method("isFinished", &A::isFinished)
            .method("needsBitmapUpdate", &A::needsBitmapUpdate)
            .method("reset", &A::reset)
            .method("updateBitmap", &A::updateBitmap)
            .method("draw", &A::draw)
            .method("getFrameDurations", &A::getFrameDurations)
            .method("setFrameDurations", &A::setFrameDurations)
            .method("setFrameDuration", &A::setFrameDuration)
            .method("getCurrentImage", &A::getCurrentImage);
    }

    std::shared_ptr<models::actor::Animation> model;
    int frameIndex = 0;
    bool looping = false;
    double timer = 0;
    bool finished = false;
    bool needsUpdate = false;
    rt::Ref<rt::Array> durations;
    bool individualDurations = false;
    int numFrames = 0;
};

// The frame rule: one frame a call at most, the remainder kept; true when the frame changed.
bool advanceFrame(double elapsed, const rt::Ref<rt::Array>& durations, int numFrames, bool looping, double& timer,
                  int& frameIndex, bool& finished);

}  // namespace com::brevant::graphics
