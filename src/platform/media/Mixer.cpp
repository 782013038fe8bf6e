/*
 * Sums the playing channels into blocks of 16-bit stereo, pulled either by the device's callback
 * or by a clock the main thread advances when there is no output. A new channel waits in a
 * hand-over list until the next block starts, and an ended one leaves through another list for the
 * main thread to collect. Where both mutexes are held, mixMutex_ is taken first.
 */
#include "platform/media/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/media/SoundChannel.h"

namespace platform::media {

namespace {
constexpr double kMaxVirtualStepMs = 60000;
}

Mixer& Mixer::self() {
    // Never destroyed: SDL's audio thread may still call in while statics are torn down at exit.
    static Mixer* mixer = new Mixer();
    return *mixer;
}

void Mixer::open(bool headless) {
    Mixer& m = self();
    m.device_.reset();
    m.realTimeFallback_ = false;
    if (!headless) {
        std::string error;
        m.device_ = AudioDevice::openSdl(RATE, &Mixer::mix, error);
        if (m.device_) return;
        std::fprintf(stderr, "Sound: no audio output (%s); playing silently\n", error.c_str());
        // Nobody advances a virtual clock in a window run, so sounds must still
        // end on time for the channels that wait for them.
        m.realTimeFallback_ = true;
        // Without this the first step would be measured from the clock's epoch or an earlier open,
        // and sounds would jump ahead by up to the 60000 ms cap.
        m.lastPump_ = std::chrono::steady_clock::now();
    }
    m.device_ = AudioDevice::openNull();
}

void Mixer::close() {
    Mixer& m = self();
    m.device_.reset();
    m.realTimeFallback_ = false;
}

bool Mixer::isNullDevice() {
    Mixer& m = self();
    return !m.device_ || m.device_->isNull();
}

void Mixer::deliverCompletions() {
    Mixer& m = self();
    if (m.realTimeFallback_) {
        auto now = std::chrono::steady_clock::now();
        m.advanceBy(std::chrono::duration<double, std::milli>(now - m.lastPump_).count());
        m.lastPump_ = now;
    }
    // Declared outside the lock, so listeners run and retired channels are released with
    // handoverMutex_ free; a listener calling add() would otherwise block on a mutex its own
    // thread holds.
    std::vector<std::shared_ptr<SoundChannel>> completed;
    std::vector<std::shared_ptr<SoundChannel>> retired;
    {
        std::lock_guard<std::mutex> lock(m.handoverMutex_);
        completed.swap(m.completed_);
        retired.swap(m.retired_);
    }
    // Listeners may start new sounds; they go through add() as usual.
    for (auto& ch : completed) ch->deliverCompletion();
}

void Mixer::advanceVirtualClock(double ms) {
    Mixer& m = self();
    if (!isNullDevice() || m.realTimeFallback_) return;
    m.advanceBy(ms);
}

void Mixer::advanceBy(double ms) {
    if (!(ms > 0)) return;
    // A stalled clock (a debugger, a huge jump) must not mix for minutes.
    ms = std::min(ms, kMaxVirtualStepMs);
    // The fraction of a frame is carried over so short steps don't drift: 16 ms is 705.6 frames,
    // so 705 are mixed now and the next 16 ms gives 706.
    double frames = ms * RATE / 1000.0 + clockCarry_;
    auto whole = static_cast<std::size_t>(std::floor(frames));
    clockCarry_ = frames - static_cast<double>(whole);
    // Mixed in bounded blocks so a long jump of the clock needs no big buffer.
    constexpr std::size_t kBlock = 4096;
    scratch_.resize(kBlock * 2);
    while (whole > 0) {
        std::size_t n = std::min(whole, kBlock);
        mixBlock(scratch_.data(), n);
        whole -= n;
    }
}

void Mixer::mix(std::int16_t* out, std::size_t frames) { self().mixBlock(out, frames); }

void Mixer::mixBlock(std::int16_t* out, std::size_t frames) {
    std::lock_guard<std::mutex> mixLock(mixMutex_);
    {
        std::lock_guard<std::mutex> lock(handoverMutex_);
        for (auto& ch : incoming_) playing_.push_back(std::move(ch));
        incoming_.clear();
    }
    acc_.assign(frames * 2, 0.0f);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        // Keeps live channels at the front, in order: with A, B, C playing and B ended, C swaps
        // with B, leaving A, C, B and kept at 2.
        if (playing_[i]->mixInto(acc_.data(), frames, RATE)) std::swap(playing_[kept++], playing_[i]);
    }
    if (kept < playing_.size()) {
        std::lock_guard<std::mutex> lock(handoverMutex_);
        for (std::size_t i = kept; i < playing_.size(); ++i) {
            auto& ch = playing_[i];
            (ch->wasStopped() ? retired_ : completed_).push_back(std::move(ch));
        }
        // The slot is freed here, before the completion is delivered, so a listener can find room
        // even if the mixer was full.
        count_ -= playing_.size() - kept;
    }
    playing_.resize(kept);
    for (std::size_t i = 0; i < frames * 2; ++i) {
        // Two channels at 0.75 sum to 1.5, which is cut to 1.0 and written as 32767.
        float v = std::clamp(acc_[i], -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
    }
}

bool Mixer::add(const std::shared_ptr<SoundChannel>& channel) {
    if (!channel) return false;
    Mixer& m = self();
    std::lock_guard<std::mutex> lock(m.handoverMutex_);
    if (m.count_ >= MAX_CHANNELS) return false;
    m.incoming_.push_back(channel);
    ++m.count_;
    return true;
}

std::size_t Mixer::playingCount() {
    Mixer& m = self();
    std::lock_guard<std::mutex> lock(m.handoverMutex_);
    return m.count_;
}

void Mixer::reset() {
    Mixer& m = self();
    // Outlives both locks, so the channels are released with neither mutex held.
    std::vector<std::shared_ptr<SoundChannel>> dropped;
    {
        std::lock_guard<std::mutex> mixLock(m.mixMutex_);
        std::lock_guard<std::mutex> lock(m.handoverMutex_);
        dropped.swap(m.playing_);
        for (auto* list : {&m.incoming_, &m.completed_, &m.retired_})
            for (auto& ch : *list) dropped.push_back(std::move(ch));
        m.incoming_.clear();
        m.completed_.clear();
        m.retired_.clear();
        m.count_ = 0;
        m.clockCarry_ = 0;
    }
}

}  // namespace platform::media
