#pragma once

#include <memory>

#include "physics/collision/PhContactID.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

namespace physics::collision {

// How a contact id is seen by name ("physics.collision.PhContactID"). The engine keeps these as plain values
// inside the objects that own them, so the by-name object holds either a value of its own or one
// that lives inside its owner (sharing the owner's lifetime), and changes by name reach the owner.
class PhContactIDObject : public rt::Object {
public:
    rt::Ref<PhContactID> value;

    PhContactIDObject() : value(std::make_shared<PhContactID>()) {}
    explicit PhContactIDObject(rt::Ref<PhContactID> shared) : value(shared ? std::move(shared) : std::make_shared<PhContactID>()) {}

    static void describe(rt::ClassBuilder<PhContactIDObject>& c);
};

} // namespace physics::collision

namespace rt {

template <>
struct ValueTraits<Ref<physics::collision::PhContactID>> {
    static Dynamic toDynamic(const Ref<physics::collision::PhContactID>& v) {
        if (!v) return Dynamic();
        return Dynamic(Ref<Object>(std::make_shared<physics::collision::PhContactIDObject>(v)));
    }
    // Anything but such an object reads as null.
    static Ref<physics::collision::PhContactID> fromDynamic(const Dynamic& v) {
        auto object = v.objectAs<physics::collision::PhContactIDObject>();
        return object ? object->value : nullptr;
    }
};

} // namespace rt
