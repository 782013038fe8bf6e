/*
 * Exposes the polygon record by name, converting its two fixed arrays to and from runtime lists.
 * Reading builds a new list from all 32 slots, whatever count says, so adding to that list leaves
 * the array alone. Writing checks the type and the length before it touches a slot.
 */
#include "physics/dynamics/contacts/TempPolygon.h"

#include <string>

#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::dynamics::contacts {

namespace {

using Vectors = std::array<common::math::PhVec2, TempPolygon::capacity>;

rt::Dynamic vectorList(const Vectors& vectors) {
    auto list = rt::Array::make();
    for (const auto& v : vectors) list->push(rt::toDynamic(v));
    return rt::Dynamic(list);
}

// A list written by name is copied in from the front; the arrays never grow past their room.
void copyVectors(Vectors& to, const rt::Dynamic& value, const char* field) {
    auto list = value.array();
    if (!list) throw rt::TextError(std::string("TempPolygon.") + field + ": a list of vectors is needed");
    if (static_cast<std::size_t>(list->length()) > to.size()) {
        throw rt::TextError(std::string("TempPolygon.") + field + ": more than 32 vectors");
    }
    std::size_t i = 0;
    // A shorter list replaces only the front: 4 vectors fill slots 0 to 3, and slots 4 to 31 keep
    // their old values. count is not updated here and has to be set separately.
    for (const auto& v : *list) to[i++] = rt::fromDynamic<common::math::PhVec2>(v);
}

} // namespace

void TempPolygon::describe(rt::ClassBuilder<TempPolygon>& c) {
    using T = TempPolygon;
    c.name("physics.dynamics.contacts.TempPolygon")
        .property("vertices", [](T& p) { return vectorList(p.vertices); },
                  [](T& p, const rt::Dynamic& v) { copyVectors(p.vertices, v, "vertices"); })
        .property("normals", [](T& p) { return vectorList(p.normals); },
                  [](T& p, const rt::Dynamic& v) { copyVectors(p.normals, v, "normals"); })
        .countField("count", &T::count, T::capacity);
}

} // namespace physics::dynamics::contacts
