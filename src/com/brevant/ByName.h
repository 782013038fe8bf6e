#pragma once

#include <string>

#include "runtime/ByNameError.h"

// The engine's checks at the by-name border: a script may pass null for any
// object and may call a member of an object made by name without what its
// constructor needs. Each fails as the runtime's error naming "Class.member",
// never by following null.
namespace com::brevant::byname {

// Fails with "Class.member: what".
[[noreturn]] void fail(const char* member, const std::string& what);

// The argument (1-based) a member cannot do without: null fails with
// "Class.member: argument N is null or of another class".
template <class P>
const P& need(const P& object, const char* member, int argument) {
    if (!object) rt::argumentError(member, static_cast<std::size_t>(argument));
    return object;
}

}  // namespace com::brevant::byname
