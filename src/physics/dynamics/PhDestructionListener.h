#pragma once

namespace physics::dynamics {

class PhFixture;
namespace joints {
class PhJoint;
}

// Told about joints and fixtures that the world destroys because their body goes away.
class PhDestructionListener {
public:
    virtual ~PhDestructionListener() = default;
    virtual void sayGoodbyeJoint(joints::PhJoint*) {}
    virtual void sayGoodbyeFixture(PhFixture*) {}
};

} // namespace physics::dynamics
