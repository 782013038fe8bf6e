#pragma once
#include "runtime/Object.h"

namespace physics::dynamics {

class PhFixture;
namespace joints {
class PhJoint;
}

// Told about joints and fixtures that the world destroys because their body goes away.
class PhDestructionListener : public rt::Object {
public:
    virtual ~PhDestructionListener() = default;
    virtual void sayGoodbyeJoint(joints::PhJoint*) {}
    virtual void sayGoodbyeFixture(PhFixture*) {}
};

} // namespace physics::dynamics
