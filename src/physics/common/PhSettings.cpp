/*
 * Holds the friction rule and the throwing assertion, and publishes the tuning constants beside
 * them to callers by name.
 */
#include "physics/common/PhSettings.h"

#include <cmath>

#include "runtime/TextError.h"

namespace physics::common {

// Geometric mean, so one frictionless material makes the pair frictionless: 0.2 with 0.8 gives
// sqrt(0.16) = 0.4, and 0 with 0.8 gives 0. A negative product gives NaN.
double PhSettings::phMixFriction(double f1, double f2) { return std::sqrt(f1 * f2); }

// An ordinary function rather than the assert macro, so the check stays in builds that define
// NDEBUG and a caller can catch the failure.
void PhSettings::phAssert(bool a) {
    if (!a) throw rt::TextError("Assertion Failed");
}

} // namespace physics::common

#include "runtime/ClassBuilder.h"

namespace physics::common {

void PhSettings::describe(rt::ClassBuilder<PhSettings>& c) {
    // VERSION goes through a getter, the numbers by address, which works because static constexpr
    // members are inline variables with storage of their own.
    c.name("physics.common.PhSettings")
        .staticProperty("VERSION", [] { return rt::Dynamic(VERSION); })
        .staticField("ph_pi", &ph_pi)
        .staticField("ph_maxManifoldPoints", &ph_maxManifoldPoints)
        .staticField("ph_aabbExtension", &ph_aabbExtension)
        .staticField("ph_aabbMultiplier", &ph_aabbMultiplier)
        .staticField("ph_linearSlop", &ph_linearSlop)
        .staticField("ph_polygonRadius", &ph_polygonRadius)
        .staticField("ph_angularSlop", &ph_angularSlop)
        .staticField("ph_toiSlop", &ph_toiSlop)
        .staticField("ph_maxTOIContactsPerIsland", &ph_maxTOIContactsPerIsland)
        .staticField("ph_maxTOIJointsPerIsland", &ph_maxTOIJointsPerIsland)
        .staticField("ph_velocityThreshold", &ph_velocityThreshold)
        .staticField("ph_maxLinearCorrection", &ph_maxLinearCorrection)
        .staticField("ph_maxAngularCorrection", &ph_maxAngularCorrection)
        .staticField("ph_maxTranslation", &ph_maxTranslation)
        .staticField("ph_maxTranslationSquared", &ph_maxTranslationSquared)
        .staticField("ph_maxRotation", &ph_maxRotation)
        .staticField("ph_maxRotationSquared", &ph_maxRotationSquared)
        .staticField("ph_contactBaumgarte", &ph_contactBaumgarte)
        .staticField("ph_timeToSleep", &ph_timeToSleep)
        .staticField("ph_linearSleepTolerance", &ph_linearSleepTolerance)
        .staticField("ph_angularSleepTolerance", &ph_angularSleepTolerance)
        .staticMethod("phMixFriction", &PhSettings::phMixFriction)
        .staticMethod("phMixRestitution", &PhSettings::phMixRestitution)
        .staticMethod("phAssert", &PhSettings::phAssert);
}

} // namespace physics::common
