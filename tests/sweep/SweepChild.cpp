#include "SweepChild.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#ifdef WG_SWEEP_ASAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace sweep {
namespace {

// A child past its time says where it was, then ends as the alarm ends it.
void outOfTime(int) {
    const char line[] = "no end in time; the child was at:\n";
    ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
#ifdef WG_SWEEP_ASAN
    __sanitizer_print_stack_trace();
#else
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), STDERR_FILENO);
#endif
    signal(SIGALRM, SIG_DFL);
    raise(SIGALRM);
}

#ifndef WG_SWEEP_ASAN
void crashed(int sig) {
    const char line[] = "the child crashed at:\n";
    ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), STDERR_FILENO);
    signal(sig, SIG_DFL);
    raise(sig);
}
#endif

} // namespace

void sayWhereOnCrash([[maybe_unused]] bool ownStack, [[maybe_unused]] std::initializer_list<int> signals) {
#ifndef WG_SWEEP_ASAN
    struct sigaction sa{};
    sa.sa_handler = crashed;
    if (ownStack) {
        static char altStack[1 << 16];
        stack_t ss{};
        ss.ss_sp = altStack;
        ss.ss_size = sizeof altStack;
        sigaltstack(&ss, nullptr);
        sa.sa_flags = SA_ONSTACK;
    }
    for (int sig : signals) sigaction(sig, &sa, nullptr);
#endif
}

void startChild(int seconds) {
    signal(SIGALRM, outOfTime);
    alarm(static_cast<unsigned>(seconds));
}

void endChild(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "an exception escaped: %s\n", e.what());
        std::fflush(stderr);
        std::_Exit(escapedException);
    } catch (...) {
        std::fprintf(stderr, "an exception escaped\n");
        std::fflush(stderr);
        std::_Exit(escapedException);
    }
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef WG_SWEEP_ASAN
    __lsan_do_leak_check();
#endif
    std::_Exit(0);
}

Outcome runInChild(const std::function<void()>& child, int timeout, const std::vector<Mark>& marks) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        child();
        std::_Exit(0);
    }
    close(fds[1]);
    std::string output;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            output.append(buf, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool reported = output.find("Sanitizer") != std::string::npos ||
                          output.find("runtime error:") != std::string::npos;
    const Mark* marked = nullptr;
    for (const Mark& m : marks)
        if (!marked && output.find(m.text) != std::string::npos) marked = &m;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !reported && !marked) return {true, "", output};
    std::string what;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        what = "no end within " + std::to_string(timeout) + " s";
    } else if (output.find("LeakSanitizer") != std::string::npos) {
        what = "a leak at the child's exit";
    } else if (reported) {
        what = "a sanitizer report";
    } else if (WIFSIGNALED(status)) {
        what = std::string("signal ") + strsignal(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == escapedException) {
        what = "an exception other than the runtime's escaped";
    } else if (marked) {
        what = marked->what;
    } else {
        what = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return {false, what, output};
}

} // namespace sweep
