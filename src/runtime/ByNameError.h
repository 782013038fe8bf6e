#pragma once

#include <cstddef>
#include <string>

// The errors of the by-name border, each worded in this one place. A member is
// named "Class.member" (short class name), as every by-name error names it.
namespace rt {

// The reason a link the engine keeps gives for refusing a write.
inline constexpr const char* engineLinkReason = "it is a link the engine keeps";

// "Class.member: argument N is null or of another class"; argument counts from 1.
[[noreturn]] void argumentError(const std::string& member, std::size_t argument);

// "Class.field is read-only by name: reason".
[[noreturn]] void readOnlyError(const std::string& member, const std::string& reason);

// "Class.member: what".
[[noreturn]] void memberError(const std::string& member, const std::string& what);

} // namespace rt
