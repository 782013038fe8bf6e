#pragma once

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::joints {

class PhJoint;

// One joint in one body's joint list.
class PhJointEdge {
public:
    PhBody* other = nullptr;
    PhJoint* joint = nullptr;
    PhJointEdge* prev = nullptr;
    PhJointEdge* next = nullptr;
};

} // namespace physics::dynamics::joints
