#pragma once

#include <memory>

#include "physics/collision/PhAABB.h"
#include "runtime/Object.h"
#include "runtime/ValueTraits.h"

namespace physics::collision {

// How a box is seen by name ("physics.collision.PhAABB"). Boxes are values in the engine, but a
// box handed out by reference (the world's screen bounds) stays shared: the by-name object holds
// the same box, so moving its corners by name moves the world's box.
class PhAABBObject : public rt::Object {
public:
    rt::Ref<PhAABB> box;

    PhAABBObject() : box(std::make_shared<PhAABB>()) {}
    explicit PhAABBObject(rt::Ref<PhAABB> shared) : box(shared ? std::move(shared) : std::make_shared<PhAABB>()) {}

    static void describe(rt::ClassBuilder<PhAABBObject>& c);
};

} // namespace physics::collision

namespace rt {

template <>
struct ValueTraits<Ref<physics::collision::PhAABB>> {
    static Dynamic toDynamic(const Ref<physics::collision::PhAABB>& box) {
        if (!box) return Dynamic();
        return Dynamic(Ref<Object>(std::make_shared<physics::collision::PhAABBObject>(box)));
    }
    // Anything but a box reads as null.
    static Ref<physics::collision::PhAABB> fromDynamic(const Dynamic& v) {
        auto object = v.objectAs<physics::collision::PhAABBObject>();
        return object ? object->box : nullptr;
    }
};

} // namespace rt
