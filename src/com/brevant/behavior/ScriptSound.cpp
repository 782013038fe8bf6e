/*
 * Lets scripts find sounds and play, stop, pause, fade and measure them on the engine's channels.
 * Script values are first turned into a Sound or a SoundChannel by the small helpers at the top,
 * and the work is then passed on to those objects. A value that is no sound, or a number that
 * names no channel, makes a command do nothing and a query answer 0 or null. The master volume is
 * shared by all channels, while each channel keeps a volume of its own.
 */
#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::behavior {

using models::Sound;
using models::SoundChannel;

namespace {

rt::Ref<rt::Array> channelList() {
    Engine* e = Script::theEngine();
    return e ? e->channels : nullptr;
}

// A number outside 0..CHANNELS-1, or an engine without channels, names no channel.
rt::Ref<SoundChannel> channelAt(int channel) {
    // Checked before the engine is asked for its list, so a bad number is turned away even when no
    // engine is running.
    if (channel < 0 || channel >= Script::CHANNELS) return nullptr;
    auto list = channelList();
    // The list may be shorter than CHANNELS, so its real length is tested as well before reading
    // from it.
    if (!list || channel >= list->length()) return nullptr;
    return list->get(channel).objectAs<SoundChannel>();
}

// Looks each channel up afresh through channelAt, so empty slots and a short or absent list are
// skipped and the callback only sees real channels.
template <class F>
void eachChannel(F&& f) {
    for (int i = 0; i < Script::CHANNELS; ++i)
        if (auto c = channelAt(i)) f(*c);
}

rt::Ref<Sound> asSound(const rt::Dynamic& v) { return v.objectAs<Sound>(); }

}  // namespace

void Script::mute() {}

void Script::unmute() {}

// An ID that belongs to another kind of resource fails the cast and gives null, just like an
// unknown ID or missing data.
rt::Dynamic Script::getSound(int soundID) {
    auto data = Data::instance;
    if (!data) return rt::Dynamic();
    auto sound = std::dynamic_pointer_cast<Sound>(data->getResource(soundID));
    return sound ? rt::Dynamic(rt::Ref<rt::Object>(sound)) : rt::Dynamic();
}

// Scans the loaded Sound resources in order and returns the first whose name matches exactly,
// including case. The cost grows with the number of sounds, so a script that plays one often can
// keep the result.
rt::Dynamic Script::getSoundByName(const std::string& soundName) {
    auto data = Data::instance;
    if (!data) return rt::Dynamic();
    auto sounds = data->getResourcesOfType(rt::findClass("com.brevant.models.Sound"));
    if (!sounds) return rt::Dynamic();
    for (const rt::Dynamic& v : *sounds)
        if (auto s = asSound(v); s && s->name == soundName) return v;
    return rt::Dynamic();
}

// The channel is picked by playOnFreeChannel, not by the script. The last argument is the loop
// flag, the only difference from loopSound.
void Script::playSound(const rt::Dynamic& sound) {
    if (auto s = asSound(sound)) SoundChannel::playOnFreeChannel(channelList(), s, false);
}

void Script::loopSound(const rt::Dynamic& sound) {
    if (auto s = asSound(sound)) SoundChannel::playOnFreeChannel(channelList(), s, true);
}

// Both lookups must succeed before the channel is touched, so a bad sound leaves whatever is
// playing there alone.
void Script::playSoundOnChannel(const rt::Dynamic& sound, int channel) {
    auto s = asSound(sound);
    auto c = channelAt(channel);
    if (s && c) c->playSound(s);
}

void Script::loopSoundOnChannel(const rt::Dynamic& sound, int channel) {
    auto s = asSound(sound);
    auto c = channelAt(channel);
    if (s && c) c->loopSound(s);
}

void Script::stopSoundOnChannel(int channel) {
    if (auto c = channelAt(channel)) c->stopSound();
}

void Script::pauseSoundOnChannel(int channel) {
    if (auto c = channelAt(channel)) c->setPause(true);
}

// Undoes pauseSoundOnChannel by clearing the same pause flag, without naming a sound again.
void Script::resumeSoundOnChannel(int channel) {
    if (auto c = channelAt(channel)) c->setPause(false);
}

void Script::setVolumeForChannel(double volume, int channel) {
    if (auto c = channelAt(channel)) c->setVolume(volume);
}

void Script::stopAllSounds() {
    eachChannel([](SoundChannel& c) { c.stopSound(); });
}

// The master volume is stored first, then each channel is handed its own volume again so that it
// is applied under the new master. A channel set to 0.5 is still passed 0.5, so the individual
// settings survive a master change.
void Script::setVolumeForAllSounds(double volume) {
    SoundChannel::masterVolume = volume;
    eachChannel([](SoundChannel& c) { c.setVolume(c.volume); });
}

void Script::fadeInSoundOnChannel(int channel, double time) {
    if (auto c = channelAt(channel)) c->fadeInSound(time);
}

void Script::fadeOutSoundOnChannel(int channel, double time) {
    if (auto c = channelAt(channel)) c->fadeOutSound(time);
}

// Starts a separate fade on each channel with the same time.
void Script::fadeInForAllSounds(double time) {
    eachChannel([time](SoundChannel& c) { c.fadeInSound(time); });
}

void Script::fadeOutForAllSounds(double time) {
    eachChannel([time](SoundChannel& c) { c.fadeOutSound(time); });
}

// Reads from currentSound, the playing side of the channel, whereas the length below comes from
// currentSource. A result of 0 can mean either no sound or one at its very start.
double Script::getPositionForChannel(int channel) {
    auto c = channelAt(channel);
    return c && c->currentSound ? c->currentSound->position() : 0;
}

double Script::getSoundLengthForChannel(int channel) {
    auto c = channelAt(channel);
    return c && c->currentSource ? c->currentSource->length() : 0;
}

// Works from the sound itself, so it needs no channel and no playback. A sound whose src is not
// set reports 0.
double Script::getSoundLength(const rt::Dynamic& sound) {
    auto s = asSound(sound);
    return s && s->src ? s->src->length() : 0;
}

// No defaults are given here, so scripts pass the full argument list for each of these methods.
void Script::describeSound(rt::ClassBuilder<Script>& c) {
    c.staticMethod("mute", &Script::mute)
        .staticMethod("unmute", &Script::unmute)
        .staticMethod("getSound", &Script::getSound)
        .staticMethod("getSoundByName", &Script::getSoundByName)
        .staticMethod("playSound", &Script::playSound)
        .staticMethod("loopSound", &Script::loopSound)
        .staticMethod("playSoundOnChannel", &Script::playSoundOnChannel)
        .staticMethod("loopSoundOnChannel", &Script::loopSoundOnChannel)
        .staticMethod("stopSoundOnChannel", &Script::stopSoundOnChannel)
        .staticMethod("pauseSoundOnChannel", &Script::pauseSoundOnChannel)
        .staticMethod("resumeSoundOnChannel", &Script::resumeSoundOnChannel)
        .staticMethod("setVolumeForChannel", &Script::setVolumeForChannel)
        .staticMethod("stopAllSounds", &Script::stopAllSounds)
        .staticMethod("setVolumeForAllSounds", &Script::setVolumeForAllSounds)
        .staticMethod("fadeInSoundOnChannel", &Script::fadeInSoundOnChannel)
        .staticMethod("fadeOutSoundOnChannel", &Script::fadeOutSoundOnChannel)
        .staticMethod("fadeInForAllSounds", &Script::fadeInForAllSounds)
        .staticMethod("fadeOutForAllSounds", &Script::fadeOutForAllSounds)
        .staticMethod("getPositionForChannel", &Script::getPositionForChannel)
        .staticMethod("getSoundLengthForChannel", &Script::getSoundLengthForChannel)
        .staticMethod("getSoundLength", &Script::getSoundLength);
}

}  // namespace com::brevant::behavior
