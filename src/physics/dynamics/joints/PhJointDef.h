#pragma once

#include <cstdint>

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace physics::dynamics::joints {

// Base of the joint definitions. ID, actor1 and actor2 are the engine's own tags from scene data;
// the physics code carries them but never reads them.
class PhJointDef : public rt::Object {
public:
    static constexpr const char* CENTER = "center";

    int32_t type = PhJoint::e_unknownJoint;
    rt::Dynamic userData;
    rt::Ref<PhBody> bodyA;
    // Must be another body than bodyA.
    rt::Ref<PhBody> bodyB;
    bool collideConnected = false;
    int32_t ID = 0;
    int32_t actor1 = 0;
    int32_t actor2 = 0;

    static void describe(rt::ClassBuilder<PhJointDef>& c);

protected:
    // initialize reads both bodies: a missing one is refused with an error naming the definition,
    // before anything is changed.
    static void requireBodies(const rt::Ref<PhBody>& bA, const rt::Ref<PhBody>& bB, const char* definition);
};

} // namespace physics::dynamics::joints
