#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/TextError.h"

namespace rt {

class Class;
template <class T>
class ClassBuilder;

// Base of every class reachable by its dotted name. Held by rt::Ref<T>.
//
// Lifetime by name: every object is in the runtime's table of live objects
// from construction to destruction, so a plain pointer kept by an engine (a
// list link, a back pointer) becomes a runtime value only through
// lockIfLive(), which answers null for an object that is gone instead of
// reading freed memory.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object& other);
    // Assignment keeps this object's own class: the two may be of other types.
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // The registered class of this object's own type; null when its type was
    // never registered.
    const Class* getClass() const;
    // Dotted class name, or "" for an unregistered type.
    std::string className() const;
    // Text form of the object; the class name unless a class says otherwise.
    virtual std::string toString() const;

    // A shared reference to this object (it must already be held by one).
    template <class T = Object>
    Ref<T> selfRef() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

// Whether an object lives at this address now.
bool isLive(const Object* o);
// A shared reference to the object at this address if it is alive and held by
// a shared owner; null otherwise (gone, or a member or stack object).
Ref<Object> lockIfLive(const Object* o);
// The number of live objects (for tests and benchmarks).
std::size_t liveObjectCount();

// Checked casts. A value of another class fails with the text "Invalid Cast";
// null passes as null.
template <class T>
Ref<T> cast(const Ref<Object>& o) {
    if (!o) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(o);
    if (!t) throw TextError("Invalid Cast");
    return t;
}

template <class T>
Ref<T> cast(const Dynamic& value) {
    if (value.isNull()) return nullptr;
    if (!value.isObject()) throw TextError("Invalid Cast");
    return cast<T>(value.object());
}

// The by-name write's variant: another class gives null instead of failing.
template <class T>
Ref<T> castOrNull(const Dynamic& value) {
    return value.objectAs<T>();
}

} // namespace rt
