#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"

namespace rt {

// How a C++ type crosses to and from a Dynamic. Writes follow the by-name
// rules: numbers by number conversion (null 0), flags by integer conversion
// not 0, references by a checked cast storing null for another kind.
// Specialise it for a type of your own that a registered member uses.
template <class T, class Enable = void>
struct ValueTraits {
    static_assert(sizeof(T) == 0, "rt::ValueTraits: no conversion for this member type; use property() or specialise");
};

template <>
struct ValueTraits<Dynamic> {
    static Dynamic toDynamic(const Dynamic& v) { return v; }
    static Dynamic fromDynamic(const Dynamic& v) { return v; }
};

template <>
struct ValueTraits<bool> {
    static Dynamic toDynamic(bool v) { return v; }
    static bool fromDynamic(const Dynamic& v) { return toFlag(v); }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Dynamic toDynamic(T v) { return Dynamic(static_cast<int>(v)); }
    static T fromDynamic(const Dynamic& v) { return static_cast<T>(toInt(v)); }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Dynamic toDynamic(T v) { return Dynamic(static_cast<int>(v)); }
    static T fromDynamic(const Dynamic& v) { return static_cast<T>(toInt(v)); }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Dynamic toDynamic(T v) { return Dynamic(static_cast<double>(v)); }
    static T fromDynamic(const Dynamic& v) { return static_cast<T>(toNumber(v)); }
};

// A text member has no null: null is stored as the empty text, other values by
// their text form.
template <>
struct ValueTraits<std::string> {
    static Dynamic toDynamic(const std::string& v) { return Dynamic(v); }
    static std::string fromDynamic(const Dynamic& v) {
        if (v.isNull()) return {};
        if (v.isString()) return v.stringValue();
        return toText(v);
    }
};

template <>
struct ValueTraits<Function> {
    static Dynamic toDynamic(const Function& v) { return v.isNull() ? Dynamic() : Dynamic(v); }
    static Function fromDynamic(const Dynamic& v) { return v.function(); }
};

template <>
struct ValueTraits<Ref<Array>> {
    static Dynamic toDynamic(const Ref<Array>& v) { return v; }
    static Ref<Array> fromDynamic(const Dynamic& v) { return v.array(); }
};

template <>
struct ValueTraits<Ref<AnonObject>> {
    static Dynamic toDynamic(const Ref<AnonObject>& v) { return v; }
    static Ref<AnonObject> fromDynamic(const Dynamic& v) { return v.anon(); }
};

template <>
struct ValueTraits<Ref<StringMap>> {
    static Dynamic toDynamic(const Ref<StringMap>& v) { return v; }
    static Ref<StringMap> fromDynamic(const Dynamic& v) { return v.stringMap(); }
};

template <>
struct ValueTraits<Ref<IntMap>> {
    static Dynamic toDynamic(const Ref<IntMap>& v) { return v; }
    static Ref<IntMap> fromDynamic(const Dynamic& v) { return v.intMap(); }
};

template <>
struct ValueTraits<Ref<ObjectMap>> {
    static Dynamic toDynamic(const Ref<ObjectMap>& v) { return v; }
    static Ref<ObjectMap> fromDynamic(const Dynamic& v) { return v.objectMap(); }
};

template <class T>
struct ValueTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Dynamic toDynamic(const Ref<T>& v) { return v ? Dynamic(Ref<Object>(v)) : Dynamic(); }
    static Ref<T> fromDynamic(const Dynamic& v) { return castOrNull<T>(v); }
};

// An object the caller reaches by plain pointer (one a pool or an owner holds)
// crosses as the object itself; one that is gone, or not held by a shared
// owner, crosses as null. The pointer is never followed before the table of
// live objects vouches for it.
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Dynamic toDynamic(T* v) {
        // Another object, of any class, may have been made at a freed one's address.
        Ref<T> held = lockAs<T>(v);
        return held ? Dynamic(Ref<Object>(held)) : Dynamic();
    }
    static T* fromDynamic(const Dynamic& v) { return castOrNull<T>(v).get(); }
};

// A member type that is a plain pointer to a runtime object: the engine's own
// links. By name they are read, never written (see ClassBuilder::field).
template <class V>
inline constexpr bool isObjectLink =
    std::is_pointer_v<V> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<V>>>;

// A plain vector crosses as a fresh list (a copy, not shared).
template <class E>
struct ValueTraits<std::vector<E>> {
    static Dynamic toDynamic(const std::vector<E>& v) {
        auto a = Array::make();
        for (const auto& e : v) a->push(ValueTraits<E>::toDynamic(e));
        return a;
    }
    static std::vector<E> fromDynamic(const Dynamic& v) {
        std::vector<E> out;
        auto a = v.array();
        if (!a) return out;
        for (const auto& e : *a) out.push_back(ValueTraits<E>::fromDynamic(e));
        return out;
    }
};

template <class T>
Dynamic toDynamic(const T& v) {
    return ValueTraits<T>::toDynamic(v);
}

template <class T>
T fromDynamic(const Dynamic& v) {
    return ValueTraits<T>::fromDynamic(v);
}

} // namespace rt
