#include "platform/system/Thread.h"

#include <cstdio>
#include <exception>

namespace platform::system {

namespace {

// An error escaping a thread would end the process without a word; report it
// and let only the thread end.
void runGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error in a worker thread: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Error in a worker thread\n");
    }
}

}  // namespace

std::shared_ptr<Thread> Thread::create(std::function<void()> body) { return std::make_shared<Thread>(std::move(body)); }

Thread::Thread(std::function<void()> body)
    : finished_(std::make_shared<std::atomic<bool>>(false)),
      thread_([b = std::move(body), done = finished_] {
          runGuarded(b);
          *done = true;
      }) {}

Thread::~Thread() {
    if (!thread_.joinable()) return;
    if (*finished_ && !isCurrent()) {
        thread_.join();
        return;
    }
    thread_.detach();
}

void Thread::join() {
    if (thread_.joinable() && !isCurrent()) thread_.join();
}

}  // namespace platform::system
