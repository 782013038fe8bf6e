/*
 * Opens, plays and closes one numbered audio clip. An effect is opened by loadGraphics(), which
 * the constructor already calls, and its source stays in src until unloadGraphics(). A streaming
 * clip is skipped by both of those methods and gets a new source in src at each start. play() and
 * loop() both go through start(), differing only in the repeat count, and give null when no source
 * could be opened. SoundChannel objects hold on to the source they play, which is how
 * stopInstances() finds them.
 */
#include "com/brevant/models/Sound.h"

#include <filesystem>

#include "com/brevant/Engine.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/system/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::brevant::models {

// Every sound of the game ships as Ogg, whatever type the data names.
Sound::Sound(int ID_, std::string name_, bool streaming_, bool looping_, double panning_, double volume_, std::string)
    : Resource(ID_, std::move(name_), -1), streaming(streaming_), looping(looping_), panning(panning_),
      volume(volume_), ext("ogg") {
    // The call is virtual, but during construction Sound's own version runs, even if a derived
    // class overrides it.
    loadGraphics();
}

// An effect with ID 12 gives "assets/sfx/sound-12.ogg"; the same ID as a streaming clip gives
// "assets/music/sound-12.ogg".
std::string Sound::path() const {
    return std::string(streaming ? "assets/music/sound-" : "assets/sfx/sound-") + std::to_string(ID) + "." + ext;
}

// The asset library is asked first, then a plain file under the same path. A missing file gives
// null silently, while an exception from load() is traced and also turned into null.
std::shared_ptr<platform::media::Sound> Sound::open() const {
    const std::string file = path();
    auto sound = streaming ? platform::system::Assets::getMusic(file, false)
                           : platform::system::Assets::getSound(file, false);
    if (sound) return sound;
    std::error_code ec;
    // With ec passed in, a failing file query reads as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    try {
        return platform::media::Sound::load(file, streaming);
    } catch (const std::exception& e) {
        rt::traceHere(e.what());
        return nullptr;
    }
}

void Sound::loadGraphics() {
    if (!streaming) src = open();
}

void Sound::unloadGraphics() {
    if (streaming) return;
    if (src) {
        // Channels must be stopped while src is still set, because they are matched against it.
        stopInstances();
        src->close();
    }
    src = nullptr;
}

Sound::Playback Sound::start(double position, int loops, rt::SourcePlace caller) {
    // This replaces the previous stream in src without closing it; the channel that plays the old
    // one keeps its own reference and closes it.
    if (streaming) src = open();
    if (!src) {
        rt::traceHere("Trying to play uninitialized sound: " + name + " - " + std::to_string(ID), caller);
        return nullptr;
    }
    return src->play(position, loops);
}

// The place is taken here, so a trace from start() points at play() and not at the shared helper.
Sound::Playback Sound::play(int, double position) { return start(position, 0, rt::SourcePlace::current()); }

Sound::Playback Sound::loop(int, double position) { return start(position, LOOP_COUNT, rt::SourcePlace::current()); }

void Sound::stopInstances() {
    if (!Engine::engine || !Engine::engine->channels || !src) return;
    auto channels = Engine::engine->channels;
    for (int i = 0; i < channels->length() && i < 32; ++i) {
        auto channel = channels->get(i).objectAs<SoundChannel>();
        // stopSound() clears the channel's currentSource, so a channel stopped once no longer
        // matches.
        if (channel && channel->currentSource == src) channel->stopSound();
    }
}

void Sound::describe(rt::ClassBuilder<Sound>& c) {
    c.name("com.brevant.models.Sound")
        .base<Resource>()
        .field("streaming", &Sound::streaming)
        .field("looping", &Sound::looping)
        .field("panning", &Sound::panning)
        .field("volume", &Sound::volume)
        .field("ext", &Sound::ext)
        .property("src", [](Sound& s) { return s.src ? rt::Dynamic(true) : rt::Dynamic(); })
        .method("loadGraphics", &Sound::loadGraphics)
        .method("unloadGraphics", &Sound::unloadGraphics)
        // A playback is no runtime value: by name it reads as true when one started, else null.
        .rawMethod("play",
                   [](Sound& s, const rt::Args& a) {
                       return s.play(rt::detail::argAt(a, 0).toInt(), rt::detail::argAt(a, 1).toNumber())
                                  ? rt::Dynamic(true)
                                  : rt::Dynamic();
                   })
        .rawMethod("loop",
                   [](Sound& s, const rt::Args& a) {
                       return s.loop(rt::detail::argAt(a, 0).toInt(), rt::detail::argAt(a, 1).toNumber())
                                  ? rt::Dynamic(true)
                                  : rt::Dynamic();
                   })
        .method("stopInstances", &Sound::stopInstances);
}

}  // namespace com::brevant::models
