#pragma once

#include <string>

namespace rt {

// Counts calls by name (methods, statics, function values) nested inside one
// another on this thread. A script that calls itself for ever gets the
// runtime's "Stack overflow" error, naming what it called, instead of
// running the process out of stack.
class CallDepth {
public:
    static constexpr int MAX_DEPTH = 128;

    // `what` names the member being called; read only when the limit is passed.
    template <class Describe>
    explicit CallDepth(const Describe& what) {
        if (++depth_ > MAX_DEPTH) overflow(what());
    }
    ~CallDepth() { --depth_; }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;

private:
    [[noreturn]] static void overflow(const std::string& what);
    static thread_local int depth_;
};

} // namespace rt
