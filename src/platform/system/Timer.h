#pragma once

#include <functional>
#include <memory>

namespace platform::system {

// A periodic timer ticked by the stage's frame loop from the frame clock, so
// it runs on the main thread and follows the virtual clock when headless.
// It fires at most once per frame; ticks missed by a long frame are dropped.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    // Starts a timer that calls run every periodMs milliseconds (at least 1).
    static std::shared_ptr<Timer> create(double periodMs, std::function<void()> run);

    void stop();
    bool isRunning() const { return running_; }
    double period() const { return periodMs_; }

    std::function<void()> run;

    // Called once per frame with the frame clock; safe when a tick creates or
    // stops timers.
    static void advanceAll(double nowMs);
    static void stopAll();

    Timer(double periodMs, double startMs);

private:
    double periodMs_;
    double nextMs_;
    bool running_ = true;
};

}  // namespace platform::system
