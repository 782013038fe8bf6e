/*
 * Publishes the fields shared by joint definitions by name and gives derived definitions one
 * common check for missing bodies.
 */
#include "physics/dynamics/joints/PhJointDef.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::dynamics::joints {

// Checks presence only: the same body given twice passes here and is refused later by PhJoint's
// constructor. A definition named "X" fails with "X.initialize: both bodies are needed".
void PhJointDef::requireBodies(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const char* definition) {
    if (!bA || !bB) throw rt::TextError(std::string(definition) + ".initialize: both bodies are needed");
}

void PhJointDef::describe(rt::ClassBuilder<PhJointDef>& c) {
    c.name("physics.dynamics.joints.PhJointDef")
        .field("type", &PhJointDef::type)
        .field("userData", &PhJointDef::userData)
        .field("bodyA", &PhJointDef::bodyA)
        .field("bodyB", &PhJointDef::bodyB)
        .field("collideConnected", &PhJointDef::collideConnected)
        .field("ID", &PhJointDef::ID)
        .field("actor1", &PhJointDef::actor1)
        .field("actor2", &PhJointDef::actor2)
        .staticProperty("CENTER", [] { return rt::Dynamic(CENTER); });
}

} // namespace physics::dynamics::joints
