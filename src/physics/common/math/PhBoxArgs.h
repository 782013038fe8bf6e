#pragma once

#include <cstddef>
#include <string>

#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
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
    if (!box) throw rt::TextError(std::string(routine) + ": argument " + std::to_string(i + 1) + " is not a box to write into");
    return *box;
}

} // namespace physics::common::math::boxargs
