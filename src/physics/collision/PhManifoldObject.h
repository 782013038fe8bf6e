#pragma once

#include <memory>

#include "physics/collision/PhManifold.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

namespace physics::collision {

// How a manifold is seen by name ("physics.collision.PhManifold"). The engine keeps these as plain values
// inside the objects that own them, so the by-name object holds either a value of its own or one
// that lives inside its owner (sharing the owner's lifetime), and changes by name reach the owner.
class PhManifoldObject : public rt::Object {
public:
    rt::Ref<PhManifold> value;

    PhManifoldObject() : value(std::make_shared<PhManifold>()) {}
    explicit PhManifoldObject(rt::Ref<PhManifold> shared) : value(shared ? std::move(shared) : std::make_shared<PhManifold>()) {}

    static void describe(rt::ClassBuilder<PhManifoldObject>& c);
};

} // namespace physics::collision

namespace rt {

template <>
struct ValueTraits<Ref<physics::collision::PhManifold>> {
    static Dynamic toDynamic(const Ref<physics::collision::PhManifold>& v) {
        if (!v) return Dynamic();
        return Dynamic(Ref<Object>(std::make_shared<physics::collision::PhManifoldObject>(v)));
    }
    // Anything but such an object reads as null.
    static Ref<physics::collision::PhManifold> fromDynamic(const Dynamic& v) {
        auto object = v.objectAs<physics::collision::PhManifoldObject>();
        return object ? object->value : nullptr;
    }
};

} // namespace rt
