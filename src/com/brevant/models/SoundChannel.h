#pragma once

#include "runtime/Array.h"
#include "runtime/Object.h"
#include "runtime/Trace.h"

#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {
class Sound;
class SoundChannel;
}

namespace platform::tween {
class Tween;
}

namespace com::brevant {
class Engine;
}

namespace com::brevant::models {

class Sound;

// One of the engine's 32 numbered playback slots. It is free exactly when it
// has no current playback; its volume is multiplied by masterVolume.
class SoundChannel : public rt::Object {
public:
    static void describe(rt::ClassBuilder<SoundChannel>& c);

    static double masterVolume;
    static bool muted;

    SoundChannel(const std::shared_ptr<Engine>& engine, int channelNum);
    ~SoundChannel() override;

    virtual std::shared_ptr<platform::media::SoundChannel> playSound(const std::shared_ptr<Sound>& clip);
    virtual std::shared_ptr<platform::media::SoundChannel> loopSound(const std::shared_ptr<Sound>& clip);
    virtual void setPause(bool pause);
    virtual void looped();
    virtual void stopped();
    virtual void stopSound();
    virtual void fadeInSound(double time);
    virtual void fadeOutSound(double time);
    virtual void onUpdate();
    virtual void setVolume(double volume);

    bool isFree() const { return currentSound == nullptr; }
    // Plays (or loops) a clip on the first free channel of the list; traces and
    // gives null when all are busy. The trace carries the asker's position.
    static rt::Ref<SoundChannel> playOnFreeChannel(const rt::Ref<rt::Array>& channels,
                                                   const std::shared_ptr<Sound>& clip, bool loop,
                                                   rt::SourcePlace where = rt::SourcePlace::current());

    std::shared_ptr<platform::media::Sound> currentSource;
    std::shared_ptr<platform::media::SoundChannel> currentSound;
    std::shared_ptr<Sound> currentClip;
    double volume = 1;
    int channelNum = 0;
    bool looping = false;
    double position = 0;
    std::weak_ptr<Engine> engine;
    platform::media::SoundTransform transform{1, 0};

private:
    std::shared_ptr<platform::media::SoundChannel> start(const std::shared_ptr<Sound>& clip, bool loop);
    void applyTransform();
    void listen(const platform::events::Listener& listener);
    void unlisten(const platform::events::Listener& listener);
    // Music opens a stream per play; it is closed once that playback ends.
    void closeStream();
    // Tweens the volume to target over time milliseconds.
    void fadeTo(double time, double target);

    // The running fade, ended with the channel; a new fade replaces the old one.
    std::weak_ptr<platform::tween::Tween> fade_;
    platform::events::Listener loopedListener_;
    platform::events::Listener stoppedListener_;
    // Gone with the channel: its listeners call it only while this lives.
    std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};

}  // namespace com::brevant::models
