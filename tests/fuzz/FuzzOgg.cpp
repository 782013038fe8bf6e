#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/VorbisDecoder.h"

using namespace platform::media;

// The decoder reads files, so each input is written to one first. The load-time
// check of the headers and both ways a sound is played are tried: decoded
// whole, and streamed from the middle.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("wg-fuzz-ogg-" + std::to_string(::getpid()) + ".ogg")).string();
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    try {
        VorbisDecoder::checkHeaders(path);
    } catch (const std::runtime_error&) {
    }
    try {
        VorbisDecoder::decodeAll(path);
    } catch (const std::runtime_error&) {
    }
    try {
        auto sound = Sound::load(path, true);
        if (auto channel = sound->play(sound->length() / 2, 2)) {
            for (int frame = 0; frame < 20; ++frame) Mixer::advanceVirtualClock(50);
            Mixer::deliverCompletions();
        }
    } catch (const std::runtime_error&) {
    }
    Mixer::reset();
    return 0;
}
