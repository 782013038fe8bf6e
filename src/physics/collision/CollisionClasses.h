#pragma once

namespace physics::collision {

// Registers the math, settings, bounding-box, shape and collision classes.
void registerMathAndCollisionClasses();

} // namespace physics::collision
