/*
 * Runs one playback at a time for a numbered slot and keeps the slot's volume, pause position and
 * fade. start() ends the old playback, asks the Sound for a new one, applies the volume and
 * listens for its end. That end reaches stopped(), which hands the slot back through the engine,
 * or looped(), which starts a resumed loop over. currentSound decides whether the slot is busy, so
 * listeners must be removed and streams closed before it is cleared or replaced. Volume changes
 * and fades both work on transform, which applyTransform() passes to the playback.
 */
#include "com/brevant/models/SoundChannel.h"

#include "com/brevant/Engine.h"
#include "com/brevant/models/Sound.h"
#include "platform/events/Event.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::models {

// It is read when a clip starts or setVolume() is called, so a new value does not by itself alter
// a running playback.
double SoundChannel::masterVolume = 1.0;
bool SoundChannel::muted = false;

namespace {
constexpr const char* COMPLETE = platform::events::Event::SOUND_COMPLETE;
}

SoundChannel::SoundChannel(const std::shared_ptr<Engine>& engine_, int channelNum_)
    : channelNum(channelNum_), engine(engine_) {
    // A playback may keep these after the channel let go of it: the engine
    // frees a channel by its number, and a script may have written another
    // channel's number here, so the channel can die still listening.
    std::weak_ptr<const char> alive = alive_;
    // Each listener is built once and kept, so that unlisten() can name the same object that
    // listen() added. The captured copy of alive is tested because reading alive_ through this
    // would already touch a dead channel.
    loopedListener_ = platform::events::makeListener([this, alive](platform::events::Event&) {
        if (!alive.expired()) looped();
    });
    stoppedListener_ = platform::events::makeListener([this, alive](platform::events::Event&) {
        if (!alive.expired()) stopped();
    });
}

// The fade must end here because its tween holds a plain pointer to transform. The playback is not
// stopped, only disconnected from this channel.
SoundChannel::~SoundChannel() {
    // Only the fade itself is touched: a channel goes often, and its own tween is all it started.
    if (auto fade = fade_.lock()) fade->deactivate();
    if (!currentSound) return;
    unlisten(loopedListener_);
    unlisten(stoppedListener_);
}

void SoundChannel::listen(const platform::events::Listener& listener) {
    if (currentSound) currentSound->addEventListener(COMPLETE, listener);
}

void SoundChannel::unlisten(const platform::events::Listener& listener) {
    if (currentSound) currentSound->removeEventListener(COMPLETE, listener);
}

void SoundChannel::applyTransform() {
    if (currentSound) currentSound->setSoundTransform(transform);
}

// Effects stay open, since their source belongs to the Sound and may be playing on other channels
// too. The test needs the clip and source of the ending playback, so call this before either is
// replaced.
void SoundChannel::closeStream() {
    if (currentClip && currentClip->streaming && currentSource) currentSource->close();
}

// A null clip just ends the current playback and leaves the slot free. If the clip cannot start,
// the result is null and the slot is free as well.
std::shared_ptr<platform::media::SoundChannel> SoundChannel::start(const std::shared_ptr<Sound>& clip, bool loop) {
    if (currentSound) {
        unlisten(loopedListener_);
        unlisten(stoppedListener_);
        currentSound->stop();
        closeStream();
        // With nothing new to play the channel is free again, not busy with a stopped playback.
        currentSound = nullptr;
    }
    if (clip) {
        clip->volume = volume * masterVolume;
        currentClip = clip;
        // Even a looping start listens with stoppedListener_, because the repeats happen inside
        // the playback through its repeat count.
        currentSound = loop ? clip->loop(channelNum) : clip->play(channelNum);
        if (!currentSound) {
            currentClip = nullptr;
            return nullptr;
        }
        // This has to follow the assignment of currentSound, without which setVolume() only stores
        // the number. It also undoes an earlier fade: with volume 0.5 and masterVolume 0.8,
        // transform.volume becomes 0.4 even if a fade had left it at 0.
        setVolume(volume);
        listen(stoppedListener_);
    }
    position = 0;
    // src is read only after the play call, because a streaming clip puts its new source there
    // during that call.
    if (clip) currentSource = clip->src;
    looping = loop;
    return currentSound;
}

std::shared_ptr<platform::media::SoundChannel> SoundChannel::playSound(const std::shared_ptr<Sound>& clip) {
    return start(clip, false);
}

std::shared_ptr<platform::media::SoundChannel> SoundChannel::loopSound(const std::shared_ptr<Sound>& clip) {
    return start(clip, true);
}

// A paused channel keeps its stopped playback in currentSound, so it still counts as busy and
// playOnFreeChannel() passes it over.
void SoundChannel::setPause(bool pause) {
    if (!currentSound) return;
    if (pause) {
        // The listeners go first, so that stopping for a pause cannot be taken for the end of the
        // sound.
        unlisten(loopedListener_);
        unlisten(stoppedListener_);
        position = currentSound->position();
        currentSound->stop();
        closeStream();
        return;
    }
    if (!currentSource || !currentClip) return;
    // A looping clip is also resumed with play(): the rest from position runs once, then looped()
    // starts full loops from 0. If nothing starts, currentSound is null and the slot becomes free.
    currentSound = currentClip->play(channelNum, position);
    if (!currentSound) return;
    currentSource = currentClip->src;
    // transform is applied as it stands, not rebuilt from volume, so a level reached by a fade
    // survives the pause.
    applyTransform();
    // A resumed one-shot reports its end too, so that its channel becomes free.
    listen(looping ? loopedListener_ : stoppedListener_);
}

void SoundChannel::looped() {
    unlisten(loopedListener_);
    closeStream();
    loopSound(currentClip);
}

// The stream is closed before the engine is told, while currentClip and currentSource still
// describe the finished playback. Without an engine the channel frees itself.
void SoundChannel::stopped() {
    unlisten(stoppedListener_);
    closeStream();
    if (auto owner = engine.lock()) owner->soundFinished(channelNum);
    else currentSound = nullptr;
}

// volume, looping and currentClip are kept. As currentSound is null afterwards, setPause(false)
// cannot revive the sound.
void SoundChannel::stopSound() {
    if (!currentSound) return;
    unlisten(loopedListener_);
    unlisten(stoppedListener_);
    currentSound->stop();
    closeStream();
    position = 0;
    currentSource = nullptr;
    currentSound = nullptr;
}

// On a free channel the value is stored and takes effect at the next start.
void SoundChannel::setVolume(double v) {
    volume = v;
    if (!currentSound) return;
    transform.volume = v * masterVolume;
    applyTransform();
}

void SoundChannel::fadeInSound(double time) { fadeTo(time, 1); }

void SoundChannel::fadeOutSound(double time) { fadeTo(time, 0); }

// A fade moves transform.volume from its present level and leaves volume as it was. Fading out
// from 0.4 runs from 0.4 to 0, and the next setVolume() or start works from volume again.
void SoundChannel::fadeTo(double time, double target) {
    if (!currentSound) return;
    platform::tween::TweenSpec spec;
    spec.target = &transform;
    spec.duration = time;
    spec.properties = {platform::tween::TweenProperty::of("volume", transform.volume, target)};
    // The tween holds only a weak reference, so a running fade does not keep the channel alive.
    std::weak_ptr<rt::Object> self = weak_from_this();
    spec.onUpdate = [this, self] {
        if (self.lock()) onUpdate();
    };
    fade_ = platform::tween::Tweener::tween(std::move(spec));
}

void SoundChannel::onUpdate() { applyTransform(); }

// Channels are tried in list order, and entries that are not a SoundChannel are skipped. A
// returned channel was free, but its clip may have failed to start; isFree() then still gives
// true.
rt::Ref<SoundChannel> SoundChannel::playOnFreeChannel(const rt::Ref<rt::Array>& channels,
                                                      const std::shared_ptr<Sound>& clip, bool loop,
                                                      rt::SourcePlace where) {
    if (channels) {
        for (const rt::Dynamic& item : channels->items()) {
            auto channel = item.objectAs<SoundChannel>();
            if (!channel || !channel->isFree()) continue;
            if (loop) channel->loopSound(clip);
            else channel->playSound(clip);
            return channel;
        }
    }
    rt::traceHere(loop ? "No channels available to loop sound" : "No channels available to play sound", where);
    return nullptr;
}

void SoundChannel::describe(rt::ClassBuilder<SoundChannel>& c) {
    c.name("com.brevant.models.SoundChannel")
        .factory([](const rt::Args& a) {
            return std::make_shared<SoundChannel>(rt::detail::argAt(a, 0).objectAs<Engine>(),
                                                  rt::detail::argAt(a, 1).toInt());
        })
        // Opened sounds and playbacks are not runtime values: by name they read as true
        // while set. Writing null to the playback frees the channel (the engine does so
        // when a sound finished).
        .property("currentSource", [](SoundChannel& s) { return s.currentSource ? rt::Dynamic(true) : rt::Dynamic(); })
        .property("currentSound", [](SoundChannel& s) { return s.currentSound ? rt::Dynamic(true) : rt::Dynamic(); },
                  [](SoundChannel& s, const rt::Dynamic& v) {
                      // Other values are ignored, since a script has no playback object to hand
                      // over. The listeners are removed first because unlisten() works through
                      // currentSound.
                      if (!v.isNull()) return;
                      s.unlisten(s.loopedListener_);
                      s.unlisten(s.stoppedListener_);
                      s.currentSound = nullptr;
                  })
        .field("currentClip", &SoundChannel::currentClip)
        .field("volume", &SoundChannel::volume)
        .field("channelNum", &SoundChannel::channelNum)
        .field("looping", &SoundChannel::looping)
        .field("position", &SoundChannel::position)
        .property("engine", [](SoundChannel& s) { return rt::toDynamic(s.engine.lock()); })
        // The transform reads as a fresh {volume, pan}; a write takes both and applies them to the playback.
        .property("transform",
                  [](SoundChannel& s) {
                      return rt::Dynamic(
                          rt::AnonObject::make({{"volume", s.transform.volume}, {"pan", s.transform.pan}}));
                  },
                  [](SoundChannel& s, const rt::Dynamic& v) {
                      s.transform.volume = rt::getProperty(v, "volume").toNumber();
                      s.transform.pan = rt::getProperty(v, "pan").toNumber();
                      // The written volume goes to the playback as given, without masterVolume,
                      // and the volume field does not change.
                      s.onUpdate();
                  })
        .staticField("masterVolume", &SoundChannel::masterVolume)
        .staticField("muted", &SoundChannel::muted)
        .rawMethod("playSound",
                   [](SoundChannel& s, const rt::Args& a) {
                       return rt::Dynamic(s.playSound(rt::detail::argAt(a, 0).objectAs<Sound>()) != nullptr);
                   })
        .rawMethod("loopSound",
                   [](SoundChannel& s, const rt::Args& a) {
                       return rt::Dynamic(s.loopSound(rt::detail::argAt(a, 0).objectAs<Sound>()) != nullptr);
                   })
        .method("setPause", &SoundChannel::setPause)
        .method("looped", &SoundChannel::looped)
        .method("stopped", &SoundChannel::stopped)
        .method("stopSound", &SoundChannel::stopSound)
        .method("fadeInSound", &SoundChannel::fadeInSound)
        .method("fadeOutSound", &SoundChannel::fadeOutSound)
        .method("onUpdate", &SoundChannel::onUpdate)
        .method("setVolume", &SoundChannel::setVolume);
}

}  // namespace com::brevant::models
