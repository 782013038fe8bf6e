#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/Object.h"

namespace physics::common {

// A plain pointer the engine keeps into another object's storage (an edge's vertex, a polygon's
// vertex list) is followed by name only through here: while an object of class Owner lives at
// the address the pointer was taken from, and the count items at the pointer lie within what
// storage(owner) spans now (a list may have moved since). Answers the pointer, or null.
template <class Owner, class T, class Storage>
const T* innerLink(const rt::Object* owner, const T* p, std::size_t count, Storage storage) {
    if (!p) return nullptr;
    const Owner* live = rt::liveAs<Owner>(owner);
    if (!live) return nullptr;
    const auto [begin, size] = storage(*live);
    if (!begin) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    if (at < start || (at - start) % sizeof(T) != 0) return nullptr;
    const std::size_t index = (at - start) / sizeof(T);
    if (index > size || count > size - index) return nullptr;
    return p;
}

} // namespace physics::common
