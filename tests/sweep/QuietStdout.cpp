#include "QuietStdout.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace sweep {

QuietStdout::QuietStdout() {
    out_ = dup(STDOUT_FILENO);
    devNull_ = open("/dev/null", O_WRONLY);
    if (devNull_ >= 0) dup2(devNull_, STDOUT_FILENO);
}

QuietStdout::~QuietStdout() { end(); }

void QuietStdout::end() {
    if (ended_) return;
    ended_ = true;
    std::fflush(stdout);
    if (out_ >= 0) dup2(out_, STDOUT_FILENO);
    if (devNull_ >= 0) close(devNull_);
    if (out_ >= 0) close(out_);
}

} // namespace sweep
