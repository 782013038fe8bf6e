/*
 * Prints traces as single lines; the value and position forms both end in trace.
 */
#include "runtime/Trace.h"

#include <cstdio>

#include "runtime/Dynamic.h"

namespace rt {

namespace {
std::string baseName(const char* path) {
    std::string p = path ? path : "";
    // Accepts either separator, and a path with neither stays whole: "src/a/Main.cpp" gives
    // "Main.cpp".
    auto slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}
} // namespace

void trace(const std::string& file, int line, const std::string& text) {
    std::printf("%s:%d: %s\n", file.c_str(), line, text.c_str());
    std::fflush(stdout);
}

void traceHere(const std::string& text, SourcePlace where) {
    trace(baseName(where.file_name()), where.line(), text);
}

void traceValue(const Dynamic& value, SourcePlace where) {
    traceHere(toText(value), where);
}

} // namespace rt
