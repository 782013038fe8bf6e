#pragma once

// Standard output sent to /dev/null while the parent builds its state: the
// program's start-up traces would bury the findings. Standard error, where the
// sanitizers write, stays.

namespace sweep {

class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

    // Gives standard output back (once; the destructor does it otherwise).
    void end();

private:
    int out_ = -1;
    int devNull_ = -1;
    bool ended_ = false;
};

} // namespace sweep
