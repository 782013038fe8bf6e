#pragma once

#include <string>

namespace rt {

class Dynamic;

// Where a call came from. Taken as a default argument it gives the caller's
// file and line (the library's own kind needs a newer clang than ours).
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return SourcePlace(file, line);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr int line() const { return line_; }

private:
    constexpr SourcePlace(const char* file, int line) : file_(file), line_(line) {}
    const char* file_;
    int line_;
};

// Prints "file:line: text" on standard output and flushes, so traces stay in
// order with anything the process prints afterwards.
void trace(const std::string& file, int line, const std::string& text);

// Same, with the caller's own position (file name without its folders).
void traceHere(const std::string& text, SourcePlace where = SourcePlace::current());

// Text form of a dynamic value, traced with the caller's position.
void traceValue(const Dynamic& value, SourcePlace where = SourcePlace::current());

} // namespace rt
