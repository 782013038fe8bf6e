#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace platform::system {

// A thread of the program. join() waits for it to end (so a worker told to
// stop is gone before a new one starts). Releasing the last handle never
// blocks: a finished thread is joined, one still running is left to run,
// so a worker waiting on a queue cannot hang the process at exit.
class Thread {
public:
    static std::shared_ptr<Thread> create(std::function<void()> body);

    explicit Thread(std::function<void()> body);
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void join();
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    bool finished() const { return *finished_; }

private:
    std::shared_ptr<std::atomic<bool>> finished_;
    std::thread thread_;
};

}  // namespace platform::system
