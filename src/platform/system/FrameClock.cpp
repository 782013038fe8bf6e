#include "platform/system/FrameClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace platform::system {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The one frame clock of the process. Atomics because the audio thread may
// read the time while the main thread moves it.
struct ClockState {
    std::atomic<bool> isVirtual{false};
    std::atomic<int> fps{65};
    std::atomic<int64_t> frames{0};
    SteadyClock::time_point start = SteadyClock::now();
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

double FrameClock::milliseconds() {
    ClockState& s = state();
    if (s.isVirtual) return static_cast<double>(s.frames.load()) * 1000.0 / s.fps.load();
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - s.start).count();
}

int FrameClock::getTimer() {
    ClockState& s = state();
    // Integer arithmetic keeps the virtual clock exact: 65 frames at 65 fps are 1000 ms.
    if (s.isVirtual) return static_cast<int>(s.frames.load() * 1000 / s.fps.load());
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - s.start).count());
}

void FrameClock::useRealClock() {
    ClockState& s = state();
    s.isVirtual = false;
    s.frames = 0;
    s.start = SteadyClock::now();
}

void FrameClock::useVirtualClock(int framesPerSecond) {
    ClockState& s = state();
    s.fps = std::max(1, framesPerSecond);
    s.frames = 0;
    s.isVirtual = true;
}

bool FrameClock::isVirtual() { return state().isVirtual; }

void FrameClock::advanceFrame() {
    ClockState& s = state();
    if (s.isVirtual) ++s.frames;
}

int64_t FrameClock::frameCount() { return state().frames; }

int getTimer() { return FrameClock::getTimer(); }

}  // namespace platform::system
