#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/AudioDevice.h"

namespace platform::media {

class SoundChannel;

// The software mixer behind every SoundChannel: sums the playing channels in
// float, clamps to 16-bit stereo at 44100 Hz and feeds the audio device.
// Until open() is called it runs on the null device, so sounds can play
// (silently, on the virtual clock) in tests and headless runs.
class Mixer {
public:
    static constexpr int RATE = 44100;
    // A sane cap; past it play() gives no channel.
    static constexpr std::size_t MAX_CHANNELS = 256;

    // Headless runs get the null device; otherwise SDL, falling back to the
    // null device with a note on standard error when no output can be opened.
    static void open(bool headless);
    static void close();
    static bool isNullDevice();

    // Main thread, once per frame: dispatches the queued "soundComplete" events.
    static void deliverCompletions();
    // Headless null device only: mixes (and drops) ms of sound, moving every
    // playback on. A window run whose output failed to open moves on by real
    // time instead, in deliverCompletions, and ignores this.
    static void advanceVirtualClock(double ms);

    // Mixes frames interleaved stereo frames into out; the device calls it.
    static void mix(std::int16_t* out, std::size_t frames);
    // Starts mixing a channel; false when MAX_CHANNELS are already playing.
    static bool add(const std::shared_ptr<SoundChannel>& channel);
    // Channels added and not yet ended.
    static std::size_t playingCount();
    // Drops every channel and queued completion without telling anyone.
    static void reset();

private:
    Mixer() = default;
    static Mixer& self();
    void mixBlock(std::int16_t* out, std::size_t frames);
    void advanceBy(double ms);

    // Guards the hand-over lists only; held for a few pointer moves.
    std::mutex handoverMutex_;
    std::vector<std::shared_ptr<SoundChannel>> incoming_;
    std::vector<std::shared_ptr<SoundChannel>> completed_;
    // Ended channels are handed back so they are destroyed on the main thread.
    std::vector<std::shared_ptr<SoundChannel>> retired_;
    std::size_t count_ = 0;

    // Serialises mixing; the main thread takes it only when headless.
    std::mutex mixMutex_;
    std::vector<std::shared_ptr<SoundChannel>> playing_;
    std::vector<float> acc_;
    std::vector<std::int16_t> scratch_;
    double clockCarry_ = 0;
    // Set when a window run fell back to the null device.
    bool realTimeFallback_ = false;
    std::chrono::steady_clock::time_point lastPump_{};

    std::unique_ptr<AudioDevice> device_;
};

}  // namespace platform::media
