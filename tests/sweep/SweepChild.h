#pragma once

// Running one case of a sweep in a child process of its own: the child's
// output is caught through a pipe, a child past its time prints its stack,
// and how it ended (a signal, a sanitizer's report, a leak, an exception
// other than the runtime's, a line the sweep marks as a finding, its time
// run out) is told in one line.

#include <signal.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WG_SWEEP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WG_SWEEP_ASAN 1
#endif

namespace sweep {

// Exit status of a child whose case let an exception other than the runtime's
// escape (its sanitizers have their own).
constexpr int escapedException = 3;

// A text the child prints when its case went wrong in a way no signal shows,
// and what a finding of it is called.
struct Mark {
    std::string text;
    std::string what;
};

struct Outcome {
    bool clean;
    std::string what;
    std::string output;
};

// In the child, first: past `seconds` it prints where it was, then ends as the alarm ends it.
void startChild(int seconds);

// In the child, on the normal allocator: a crash on one of `signals` prints
// where it was, as the sanitizers do (with their build it does nothing). With
// ownStack the report runs on a stack of its own, so a stack overflow is told too.
void sayWhereOnCrash(bool ownStack = false, std::initializer_list<int> signals = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE});

// In the child, last: runs the case; an escaping exception ends the child
// with escapedException, else the leak check runs (as at the process's exit,
// less the class table's destruction, the same in every child and dearer than
// the case) and the child exits 0.
[[noreturn]] void endChild(const std::function<void()>& run);

// Forks; the child, its standard output and error into a pipe, runs `child`,
// which ends the process. A child is clean when it exits 0 with no sanitizer
// report and none of the marks in its output; else `what` tells, the marks
// after every other way in their order.
Outcome runInChild(const std::function<void()>& child, int timeout, const std::vector<Mark>& marks = {});

} // namespace sweep
