#pragma once

namespace physics::dynamics {

// Registers the dynamics records that have no describe of their own: the time step, the contact
// base and kinds with their edges, registers and factory, the contact manager, island and solver
// with their records, the controllers and the destruction listener.
void registerDynamicsClasses();

} // namespace physics::dynamics
