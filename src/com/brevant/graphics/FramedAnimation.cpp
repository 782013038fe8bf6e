/*
 * Keeps the frame clock of an animation. A looping animation with a model copies the model's
 * shared timer and frame, so those sharing a model stay in step; others advance their own through
 * advanceFrame. needsUpdate records that the picture no longer matches the frame.
 */
#include "com/brevant/graphics/FramedAnimation.h"

#include "com/brevant/models/actor/Animation.h"

namespace com::brevant::graphics {

// Moves at most one frame per call and carries the surplus over: timer 90 plus 30 against a
// duration of 100 leaves 20 on the next frame. Returns whether the frame index changed.
bool advanceFrame(double elapsed, const rt::Ref<rt::Array>& durations, int numFrames, bool looping, double& timer,
                  int& frameIndex, bool& finished) {
    timer += elapsed;
    if (numFrames <= 0) return false;
    double d = durations ? durations->get(frameIndex).toNumber() : 0;
    if (!(timer > d)) return false;
    timer -= d;
    // Compared without a step past the int: a frame written by name may be the largest one.
    if (frameIndex < numFrames - 1) {
        ++frameIndex;
        return true;
    }
    if (looping) {
        bool changed = frameIndex != 0;
        frameIndex = 0;
        return changed;
    }
    finished = true;
    return false;
}

FramedAnimation::FramedAnimation(rt::Ref<rt::Array> durations_, int numFrames_, bool looping_,
                                 std::shared_ptr<models::actor::Animation> model_)
    : model(std::move(model_)), looping(looping_), durations(std::move(durations_)), numFrames(numFrames_) {}

void FramedAnimation::update(double elapsed) {
    int before = frameIndex;
    if (model && looping) {
        timer = model->sharedTimer;
        frameIndex = model->sharedFrameIndex;
    } else {
        advanceFrame(elapsed, durations, numFrames, looping, timer, frameIndex, finished);
    }
    if (frameIndex != before) needsUpdate = true;
}

void FramedAnimation::setFrame(int frame) {
    if (frame < 0 || frame >= numFrames) frame = 0;
    if (frame != frameIndex) {
        frameIndex = frame;
        needsUpdate = true;
    }
    finished = false;
    timer = 0;
    // Without this, a looping animation would fall back to the model's old frame at the next
    // update.
    if (model) model->sharedFrameIndex = frame;
}

void FramedAnimation::reset() {
    timer = 0;
    frameIndex = 0;
    finished = false;
    needsUpdate = true;
}

void FramedAnimation::setFrameDurations(int duration) {
    if (!durations) return;
    auto list = rt::Array::make();
    for (int i = 0; i < durations->length(); ++i) list->push(duration);
    durations = list;
    individualDurations = true;
}

void FramedAnimation::setFrameDuration(int frame, int duration) {
    // The list may have been emptied by name after it became the animation's own.
    if (!individualDurations || !durations) {
        // Copies the list before the first change, so other holders of the original keep their
        // durations.
        durations = durations ? durations->copy() : rt::Array::make();
        individualDurations = true;
    }
    if (frame >= 0 && frame < durations->length()) durations->set(frame, duration);
}

}  // namespace com::brevant::graphics
