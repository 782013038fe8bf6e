#pragma once

#include <memory>
#include <utility>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

namespace physics::common::math {

template <class Held>
inline constexpr bool phHeldShared = false;
template <class T>
inline constexpr bool phHeldShared<rt::Ref<T>> = true;

// How a value the engine keeps by value is seen by name. Held is either the
// value itself, so reading one by name gives a boxed copy and writing one
// copies the box's value in, or rt::Ref to it: the engine keeps such values
// inside the objects that own them, so the box holds a value of its own or one
// that lives inside its owner (sharing the owner's lifetime), and changes by
// name reach the owner. Each box class derives from this and describes itself.
template <class Held>
class PhValueObject : public rt::Object {
public:
    static constexpr bool shared = phHeldShared<Held>;

    Held value;

    PhValueObject() : value(fresh()) {}
    // A null shared value gets a value of its own.
    explicit PhValueObject(Held v) : value(std::move(v)) {
        if constexpr (shared)
            if (!value) value = fresh();
    }

private:
    static Held fresh() {
        if constexpr (shared) return std::make_shared<typename Held::element_type>();
        else return Held();
    }
};

// The by-name conversions of a box's value (rt::ValueTraits): anything but
// such a box reads as null for a shared value, as the default value for a copy.
template <class Box>
struct PhValueTraits {
    using Held = decltype(Box::value);

    static rt::Dynamic toDynamic(const Held& v) {
        if constexpr (Box::shared)
            if (!v) return rt::Dynamic();
        return rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<Box>(v)));
    }
    static Held fromDynamic(const rt::Dynamic& v) {
        auto box = v.objectAs<Box>();
        return box ? box->value : Held();
    }
};

} // namespace physics::common::math
