#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {

// A flat contact-point record, kept as scratch by the contact manager.
class PhContactPoint : public rt::Object {
public:
    rt::Ref<shapes::PhShape> shape1;
    rt::Ref<shapes::PhShape> shape2;
    common::math::PhVec2 position;
    common::math::PhVec2 velocity;
    common::math::PhVec2 normal;
    double separation = 0;
    double friction = 0;
    double restitution = 0;
    PhContactID id;

    static void describe(rt::ClassBuilder<PhContactPoint>& c);
};

} // namespace physics::collision
