#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhLockedByName.h"
#include "runtime/Array.h"
#include "runtime/ByNameError.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"
#include "runtime/Function.h"
#include "runtime/OwnerLock.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

// Helpers for the by-name faces of the dynamics classes. Objects that live inside another object
// (a contact's edges, a world's island) cross by name as themselves, kept alive by their owner;
// class-wide scratch objects cross as themselves without an owner, since they live for the run.
namespace physics::dynamics::byname {

using common::math::boxargs::flag;
using common::math::boxargs::number;
using common::math::boxargs::value;

// The object a by-name argument names, or null for anything else.
template <class T>
T* object(const rt::Args& a, std::size_t i) {
    return i < a.size() ? a[i].objectAs<T>().get() : nullptr;
}

// The object a required by-name argument names; anything else fails naming the routine.
template <class T>
T& required(const rt::Args& a, std::size_t i, const char* routine) {
    T* t = object<T>(a, i);
    if (!t) rt::argumentError(routine, i + 1);
    return *t;
}

// The same, held: for a routine that links what it is given, and keeps it while it is linked.
template <class T>
rt::Ref<T> requiredRef(const rt::Args& a, std::size_t i, const char* routine) {
    rt::Ref<T> t = i < a.size() ? a[i].objectAs<T>() : nullptr;
    if (!t) rt::argumentError(routine, i + 1);
    return t;
}

// An interface that by-name objects implement beside the object base (listeners, filters).
template <class T>
T* crossed(const rt::Args& a, std::size_t i) {
    return i < a.size() && a[i].isObject() ? dynamic_cast<T*>(a[i].object().get()) : nullptr;
}

// An interface argument that may be null for "none": the object (also put in holder, so the
// caller can keep it alive while it is set), null for null; anything else fails naming the routine.
template <class T>
T* interfaceArg(const rt::Args& a, std::size_t i, const char* routine, rt::Ref<rt::Object>& holder) {
    holder = nullptr;
    if (i >= a.size() || a[i].isNull()) return nullptr;
    T* t = crossed<T>(a, i);
    if (!t) rt::argumentError(routine, i + 1);
    holder = a[i].object();
    return t;
}

// A step's iteration counts by name: each iteration walks the whole island, so a count past this
// would stall the game for hours.
constexpr int32_t MAX_ITERATIONS_BY_NAME = 1 << 12;

inline int32_t iterationsByName(int32_t count, const char* member) {
    if (count > MAX_ITERATIONS_BY_NAME) {
        rt::memberError(member, "iteration count " + std::to_string(count) + " is above " +
                                    std::to_string(MAX_ITERATIONS_BY_NAME));
    }
    return count;
}

// The same for a time step given by name (PhTimeStep), copied: the script keeps the object and may
// write it while the solve it was checked for runs.
template <class Step>
Step stepByName(const Step& step, const char* member) {
    iterationsByName(step.velocityIterations, member);
    iterationsByName(step.positionIterations, member);
    return step;
}

// A link the engine keeps: read by name, never written.
[[noreturn]] inline void readOnlyLink(const char* member) { rt::readOnlyError(member, rt::engineLinkReason); }

// The setter of a property that is such a link.
inline auto refusedWrite(const char* member) {
    return [member](auto&, const rt::Dynamic&) { readOnlyLink(member); };
}

// Whether a plain pointer the engine keeps names a live object of class T (null does not). An
// address freed and live again as another class is not a T: its bytes are never read as one.
template <class T, class P>
bool alive(const P* p) {
    return rt::liveAs<T>(p) != nullptr;
}

template <class T>
rt::Dynamic crossedOut(T* p) {
    return rt::toDynamic(dynamic_cast<rt::Object*>(p));
}

inline rt::Function function(const rt::Args& a, std::size_t i) {
    return i < a.size() ? a[i].function() : rt::Function();
}

// A query callback by name: it gets the fixture, and a null result counts as false.
template <class Fixture>
auto queryCallbackFor(rt::Function f) {
    return [f = std::move(f)](Fixture* fixture) { return rt::toFlag(f({rt::toDynamic(fixture)})); };
}

// A member object of owner, as itself; null when owner is not held by a shared owner.
template <class M>
rt::Dynamic member(const rt::Object& owner, M* m) {
    static_assert(std::is_base_of_v<rt::Object, M>);
    if (!m) return rt::Dynamic();
    std::shared_ptr<const rt::Object> held = owner.weak_from_this().lock();
    if (!held) return rt::Dynamic();
    return rt::Dynamic(rt::Ref<rt::Object>(std::const_pointer_cast<rt::Object>(held), static_cast<rt::Object*>(m)));
}

// A class-wide object as itself; it outlives every by-name holder.
template <class M>
rt::Dynamic staticObject(M& m) {
    static_assert(std::is_base_of_v<rt::Object, M>);
    return rt::Dynamic(rt::Ref<rt::Object>(rt::Ref<rt::Object>(), static_cast<rt::Object*>(&m)));
}

// A value member of owner as a shared box (PhAABB): the box is the member itself, kept alive by owner.
template <class M>
rt::Ref<M> sharedMember(const rt::Object& owner, M* m) {
    std::shared_ptr<const rt::Object> held = owner.weak_from_this().lock();
    if (!held || !m) return nullptr;
    return rt::Ref<M>(std::const_pointer_cast<rt::Object>(held), m);
}

// A fresh object holding a copy of a record that has no lasting place of its own.
template <class M>
rt::Dynamic copyOf(const M& m) {
    return rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<M>(m)));
}

// Plain pointers to shared objects, as a fresh list.
template <class T>
rt::Dynamic listOf(const std::vector<T*>& items, std::size_t count) {
    auto list = rt::Array::make();
    for (std::size_t i = 0; i < count && i < items.size(); ++i) list->push(rt::toDynamic(items[i]));
    return list;
}

} // namespace physics::dynamics::byname
