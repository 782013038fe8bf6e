#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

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

// Whether some object lives at this address now. Not a licence to follow a
// pointer: a freed address is soon live again as another object, of any class.
// Code that follows a plain pointer uses liveAs or lockAs.
bool isLive(const Object* o);
// A shared reference to the object at this address if it is alive and held by
// a shared owner that is not letting it go; null otherwise (gone, dying, not
// yet handed to its owner, or a member or stack object).
Ref<Object> lockIfLive(const Object* o);
// The number of live objects (for tests and benchmarks).
std::size_t liveObjectCount();

// The one checked way to follow a plain pointer an engine keeps (a list link,
// a back pointer, a link a script made by name).
//
// lockAs<T>(p): the object p names, held for the caller, if an object lives at
// that address now, is held by a shared owner, and is of class T (or derives
// from it); null otherwise. An object of another class made where a freed one
// was reads as null, so its bytes are never read as a T. One of the same class
// made there is a whole, live T: following it reads no freed memory, though it
// is not the object the link was made to (see the README's lifetime notes).
template <class T, class P>
Ref<T> lockAs(const P* p);
// liveAs<T>(p): the object p names, not held for the caller, when an object
// lives at that address now, is of class T, and is neither being made nor
// destroyed; the caller must not let anything free it while it uses the
// pointer. An object of a class that lives in place (see below) answers with no
// shared owner; one of any other class needs a live shared owner, as for lockAs,
// so one whose constructor runs (not yet handed to its owner) reads as null. One
// whose last owner let it go (its destructors run) reads as null either way.
template <class T, class P>
T* liveAs(const P* p);

// Whether the objects of class T may live in place: as members of other objects,
// on the stack, or class-wide, with no shared owner. A class says so with
//     static constexpr bool livesInPlace = true;
// which its subclasses inherit. Such an object being made cannot be told from one
// living in place, so liveAs answers it.
template <class T>
inline constexpr bool mayLiveInPlace = requires { requires T::livesInPlace; };

namespace detail {
// Under the table's lock: whether o is live; a shared reference to it.
bool liveAt(const Object* o);
Ref<Object> heldAt(const Object* o);
// Under the table's lock: whether o is live, isA(o), and held by a live shared
// owner (or, when inPlace, has no shared owner at all).
bool liveAndOf(const Object* o, bool inPlace, bool (*isA)(const Object*));

// The object at o as a T, when the object living there has a T whose Object
// part is at o. o must be live.
template <class T>
T* asClass(const Object* o) {
    const T* t = dynamic_cast<const T*>(o);
    if (!t || static_cast<const Object*>(t) != o) return nullptr;
    return const_cast<T*>(t);
}

template <class T>
bool isClass(const Object* o) {
    return asClass<T>(o) != nullptr;
}
} // namespace detail

template <class T, class P>
Ref<T> lockAs(const P* p) {
    static_assert(std::is_base_of_v<Object, P> && std::is_base_of_v<Object, T>);
    if (!p) return nullptr;
    // Object is never a virtual base, so this is arithmetic on the address, not a read.
    const Object* o = static_cast<const Object*>(p);
    Ref<Object> held = detail::heldAt(o);
    if (!held) return nullptr;
    T* t = detail::asClass<T>(o);
    return t ? Ref<T>(held, t) : nullptr;
}

template <class T, class P>
T* liveAs(const P* p) {
    static_assert(std::is_base_of_v<Object, P> && std::is_base_of_v<Object, T>);
    if (!p) return nullptr;
    const Object* o = static_cast<const Object*>(p);
    if (!detail::liveAndOf(o, mayLiveInPlace<T>, &detail::isClass<T>)) return nullptr;
    // Checked to be a T whose Object part is at o: the cast is arithmetic on the address.
    return static_cast<T*>(const_cast<Object*>(o));
}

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
