#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "runtime/Dynamic.h"

namespace platform::system {

// A thread-safe double-ended queue of dynamic values: add at the back, push
// at the front, pop from the front either waiting for a value or not.
class MessageQueue {
public:
    void add(const rt::Dynamic& value);
    // Moves the value in: the caller keeps no share of what it holds.
    void add(rt::Dynamic&& value);
    void push(const rt::Dynamic& value);
    // The front value; when the queue is empty, waits for one (block true) or
    // returns null at once (block false).
    rt::Dynamic pop(bool block);
    // The front value taken at once, or nothing when the queue is empty (a
    // null value in the queue is a value, unlike pop(false)'s null).
    std::optional<rt::Dynamic> tryPop();
    // The front value once one comes within the given time, or nothing.
    std::optional<rt::Dynamic> popFor(std::chrono::milliseconds wait);
    // Whether a thread waits in a blocking pop with nothing to take: nothing it
    // does can come until another value is added.
    bool starved() const;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable available_;
    std::deque<rt::Dynamic> values_;
    int waiting_ = 0;
};

}  // namespace platform::system
