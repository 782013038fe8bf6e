/*
 * Passes dynamic values between threads through one deque, with every access made under one mutex.
 * The adding methods release the lock before waking one waiter, so the woken thread does not run
 * straight into a held mutex. The taking methods move the front value out and remove it under the
 * same lock, so no two threads get the same entry.
 */
#include "platform/system/MessageQueue.h"

namespace platform::system {

void MessageQueue::add(const rt::Dynamic& value) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.push_back(value);
    }
    available_.notify_one();
}

void MessageQueue::add(rt::Dynamic&& value) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.push_back(std::move(value));
    }
    available_.notify_one();
}

void MessageQueue::push(const rt::Dynamic& value) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.push_front(value);
    }
    available_.notify_one();
}

rt::Dynamic MessageQueue::pop(bool block) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (block && values_.empty()) {
        // Changed only under the mutex, so starved() never sees the count out of step with the
        // queue; a wait in popFor is not counted.
        ++waiting_;
        available_.wait(lock, [this] { return !values_.empty(); });
        --waiting_;
    }
    if (values_.empty()) return rt::Dynamic();
    rt::Dynamic value = std::move(values_.front());
    values_.pop_front();
    return value;
}

std::optional<rt::Dynamic> MessageQueue::tryPop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.empty()) return std::nullopt;
    rt::Dynamic value = std::move(values_.front());
    values_.pop_front();
    return value;
}

std::optional<rt::Dynamic> MessageQueue::popFor(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!available_.wait_for(lock, wait, [this] { return !values_.empty(); })) return std::nullopt;
    rt::Dynamic value = std::move(values_.front());
    values_.pop_front();
    return value;
}

bool MessageQueue::starved() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_ > 0 && values_.empty();
}

std::size_t MessageQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.size();
}

}  // namespace platform::system
