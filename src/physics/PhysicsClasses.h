#pragma once

namespace physics {

// Registers every physics class that is reached by its dotted name. Called once by the process
// entry, before any static initialiser runs.
void registerPhysicsClasses();

} // namespace physics
