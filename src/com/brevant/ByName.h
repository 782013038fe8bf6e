#pragma once

#include <string>

#include "runtime/TextError.h"

// The engine's checks at the by-name border: a script may pass null for any
// object and may call a member of an object made by name without what its
// constructor needs. Each fails as the runtime's error naming "Class.member",
// never by following null.
namespace com::brevant::byname {

// Fails with "Class.member: argument N is null".
[[noreturn]] void nullArgument(const char* member, int argument);

// Fails with "Class.member: what".
[[noreturn]] void fail(const char* member, const std::string& what);

// The argument (1-based) a member cannot do without.
template <class P>
const P& need(const P& object, const char* member, int argument) {
    if (!object) nullArgument(member, argument);
    return object;
}

}  // namespace com::brevant::byname
