#pragma once

namespace physics::dynamics::joints {

// Registers the joint classes, their definitions and each kind's own members.
void registerJointClasses();

} // namespace physics::dynamics::joints
