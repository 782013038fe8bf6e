#pragma once

#include <source_location>
#include <string>

namespace rt {

class Dynamic;

// Prints "file:line: text" on standard output and flushes, so traces stay in
// order with anything the process prints afterwards.
void trace(const std::string& file, int line, const std::string& text);

// Same, with the caller's own position (file name without its folders).
void traceHere(const std::string& text, std::source_location where = std::source_location::current());

// Text form of a dynamic value, traced with the caller's position.
void traceValue(const Dynamic& value, std::source_location where = std::source_location::current());

} // namespace rt
