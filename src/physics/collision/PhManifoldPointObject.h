#pragma once

#include <memory>

#include "physics/collision/PhManifoldPoint.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

namespace physics::collision {

// How a manifold point is seen by name ("physics.collision.PhManifoldPoint"). The engine keeps these as plain values
// inside the objects that own them, so the by-name object holds either a value of its own or one
// that lives inside its owner (sharing the owner's lifetime), and changes by name reach the owner.
class PhManifoldPointObject : public rt::Object {
public:
    rt::Ref<PhManifoldPoint> value;

    PhManifoldPointObject() : value(std::make_shared<PhManifoldPoint>()) {}
    explicit PhManifoldPointObject(rt::Ref<PhManifoldPoint> shared) : value(shared ? std::move(shared) : std::make_shared<PhManifoldPoint>()) {}

    static void describe(rt::ClassBuilder<PhManifoldPointObject>& c);
};

} // namespace physics::collision

namespace rt {

template <>
struct ValueTraits<Ref<physics::collision::PhManifoldPoint>> {
    static Dynamic toDynamic(const Ref<physics::collision::PhManifoldPoint>& v) {
        if (!v) return Dynamic();
        return Dynamic(Ref<Object>(std::make_shared<physics::collision::PhManifoldPointObject>(v)));
    }
    // Anything but such an object reads as null.
    static Ref<physics::collision::PhManifoldPoint> fromDynamic(const Dynamic& v) {
        auto object = v.objectAs<physics::collision::PhManifoldPointObject>();
        return object ? object->value : nullptr;
    }
};

} // namespace rt
