/*
 * Defines the shared listener instance, whose callbacks all do nothing.
 */
#include "physics/dynamics/PhContactListener.h"

namespace physics::dynamics {

PhContactListener PhContactListener::ph_defaultListener;

} // namespace physics::dynamics
