/*
 * Keeps a process-wide list of weak timer references and runs the callbacks that are due when
 * advanceAll is given the current time. A new timer first fires one period after its creation.
 * stop only clears a flag; the next advanceAll drops the entry. The list has no lock, so all calls
 * belong on one thread.
 */
#include "platform/system/Timer.h"

#include <algorithm>
#include <vector>

#include "platform/system/FrameClock.h"

namespace platform::system {

namespace {

// Timers the frame loop ticks; a timer leaves when it stops or is released.
std::vector<std::weak_ptr<Timer>>& activeTimers() {
    static std::vector<std::weak_ptr<Timer>> timers;
    return timers;
}

}  // namespace

Timer::Timer(double periodMs, double startMs) : periodMs_(std::max(1.0, periodMs)), nextMs_(startMs + periodMs_) {}

std::shared_ptr<Timer> Timer::create(double periodMs, std::function<void()> run) {
    auto timer = std::make_shared<Timer>(periodMs, FrameClock::milliseconds());
    timer->run = std::move(run);
    activeTimers().push_back(timer);
    return timer;
}

void Timer::stop() { running_ = false; }

void Timer::advanceAll(double nowMs) {
    auto& timers = activeTimers();
    std::erase_if(timers, [](const std::weak_ptr<Timer>& w) {
        auto t = w.lock();
        return !t || !t->running_;
    });
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& w : timers) {
        auto t = w.lock();
        if (t && t->running_ && nowMs >= t->nextMs_) due.push_back(t);
    }
    // due holds strong references apart from the list, so a callback may create timers, release
    // them or call stopAll without disturbing this loop.
    for (auto& t : due) {
        if (!t->running_) continue;  // stopped by an earlier tick this frame
        t->nextMs_ += t->periodMs_;
        // With period 100 and a tick due at 100, a call at 130 schedules 200 and keeps the rhythm;
        // a call at 350 finds 200 already past and schedules 450.
        if (t->nextMs_ <= nowMs) t->nextMs_ = nowMs + t->periodMs_;
        if (t->run) t->run();
    }
}

void Timer::stopAll() {
    for (auto& w : activeTimers()) {
        if (auto t = w.lock()) t->running_ = false;
    }
    activeTimers().clear();
}

}  // namespace platform::system
