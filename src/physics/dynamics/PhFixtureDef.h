#pragma once

#include <cstdint>

#include "physics/collision/shapes/PhShape.h"
#include "physics/dynamics/PhFilterData.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::dynamics {

// What a fixture is made from. The fixture stores copies of the shape and the filter, so a
// definition may be reused.
class PhFixtureDef : public rt::Object {
public:
    rt::Ref<collision::shapes::PhShape> shape;
    rt::Dynamic userData;
    double friction = 0.2;
    double restitution = 0;
    double density = 0;
    bool isSensor = false;
    PhFilterData filter;
    // 3 is the built-in "Actors" group; -1000 takes the group of the fixture's body.
    int32_t groupID = 3;

    static void describe(rt::ClassBuilder<PhFixtureDef>& c);
};

} // namespace physics::dynamics
