#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/ByNameError.h"
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/TextError.h"
#include "runtime/ValueTraits.h"

// Argument helpers for the by-name faces of the physics value types. A missing number reads as 0 and a
// missing value as its default, as for every call by name; an out argument (a box the routine writes
// into) must be a box of the right kind, else the call fails naming the routine.
namespace physics::common::math::boxargs {

inline double number(const rt::Args& a, std::size_t i) { return i < a.size() ? rt::toNumber(a[i]) : 0.0; }

inline bool flag(const rt::Args& a, std::size_t i) { return i < a.size() && rt::toFlag(a[i]); }

inline bool present(const rt::Args& a, std::size_t i) { return i < a.size() && !a[i].isNull(); }

template <class T>
T value(const rt::Args& a, std::size_t i) {
    return i < a.size() ? rt::fromDynamic<T>(a[i]) : T();
}

template <class Box>
Box& out(const rt::Args& a, std::size_t i, const char* routine) {
    rt::Ref<Box> box = i < a.size() ? a[i].objectAs<Box>() : nullptr;
    if (!box) rt::argumentError(routine, i + 1);
    return *box;
}

// An object argument the routine reads or writes; the same check as out.
template <class T>
T& ref(const rt::Args& a, std::size_t i, const char* routine) {
    return out<T>(a, i, routine);
}

// A plain value the engine keeps inside its owners, handed in by name through the object that
// shares it (its ValueTraits of rt::Ref); the value stays alive with the arguments.
template <class V>
V& held(const rt::Args& a, std::size_t i, const char* routine) {
    rt::Ref<V> v = i < a.size() ? rt::fromDynamic<rt::Ref<V>>(a[i]) : nullptr;
    if (!v) rt::argumentError(routine, i + 1);
    return *v;
}

// An object member of an object, seen by name. While the owner is held by a shared reference the
// member is handed out as itself, holding its owner alive, so changes by name reach the owner and
// the member's own members are reached the same way in turn; otherwise it is handed out as a copy.
template <class M>
rt::Ref<M> liveMember(rt::Object& owner, M& m) {
    rt::Ref<rt::Object> held = owner.weak_from_this().lock();
    if (!held) return nullptr;
    if (auto self = std::static_pointer_cast<M>(m.weak_from_this().lock())) return self;
    // The reference owns nothing of its own: it keeps the owner alive and lets it go when the last
    // reference to the member goes, so owner and member never hold each other.
    return rt::Ref<M>(&m, [holder = std::move(held)](M*) mutable { holder.reset(); });
}

template <class M>
rt::Dynamic member(rt::Object& owner, M& m) {
    if (rt::Ref<M> live = liveMember(owner, m)) return rt::Dynamic(rt::Ref<rt::Object>(live));
    return rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<M>(m)));
}

// Writing an object member by name copies the given object's value in; anything else is ignored.
template <class M>
void assign(M& m, const rt::Dynamic& v) {
    if (auto other = v.objectAs<M>()) {
        if (other.get() != &m) m = *other;
    }
}

} // namespace physics::common::math::boxargs
