#pragma once

#include <cstdint>

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::dynamics {

// What a body is made from. The body copies what it needs, so a definition may be changed and
// reused afterwards. friction, bounciness, mass and aMass are never read by the body: they travel
// with the definition for the owning actor, which applies them after creating the body.
class PhBodyDef : public rt::Object {
public:
    int32_t type = PhBody::ph_staticBody;
    common::math::PhVec2 position;
    double angle = 0;
    common::math::PhVec2 linearVelocity;
    double angularVelocity = 0;
    double linearDamping = 0;
    double angularDamping = 0;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool active = true;
    rt::Dynamic userData;
    double inertiaScale = 1.0;
    // 3 is the built-in "Actors" group.
    int32_t groupID = 3;
    bool ignoreGravity = false;
    double friction = 0;
    double bounciness = 0;
    double mass = 0;
    // Rotational inertia about the centre of mass that the owner imposes.
    double aMass = 0;

    static void describe(rt::ClassBuilder<PhBodyDef>& c);
};

} // namespace physics::dynamics
