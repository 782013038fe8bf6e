/*
 * Registers the body definition with the runtime's class builder, tying a text name to each data
 * member so that a definition can be filled in by name as well as from C++.
 */
#include "physics/dynamics/PhBodyDef.h"

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::dynamics {

void PhBodyDef::describe(rt::ClassBuilder<PhBodyDef>& c) {
    // The strings are separate from the C++ identifiers: renaming a member leaves its by-name
    // spelling unchanged, while editing a string breaks callers that use it. A member added to the
    // class needs its own entry here to be registered.
    c.name("physics.dynamics.PhBodyDef")
        .field("type", &PhBodyDef::type)
        .field("position", &PhBodyDef::position)
        .field("angle", &PhBodyDef::angle)
        .field("linearVelocity", &PhBodyDef::linearVelocity)
        .field("angularVelocity", &PhBodyDef::angularVelocity)
        .field("linearDamping", &PhBodyDef::linearDamping)
        .field("angularDamping", &PhBodyDef::angularDamping)
        .field("allowSleep", &PhBodyDef::allowSleep)
        .field("awake", &PhBodyDef::awake)
        .field("fixedRotation", &PhBodyDef::fixedRotation)
        .field("bullet", &PhBodyDef::bullet)
        .field("active", &PhBodyDef::active)
        .field("userData", &PhBodyDef::userData)
        .field("inertiaScale", &PhBodyDef::inertiaScale)
        .field("groupID", &PhBodyDef::groupID)
        .field("ignoreGravity", &PhBodyDef::ignoreGravity)
        .field("friction", &PhBodyDef::friction)
        .field("bounciness", &PhBodyDef::bounciness)
        .field("mass", &PhBodyDef::mass)
        .field("aMass", &PhBodyDef::aMass);
}

} // namespace physics::dynamics
