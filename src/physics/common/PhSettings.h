/*
 * Gathers the engine's limits and tolerances as compile-time constants, so changing one means
 * rebuilding the code that uses it, next to two rules for combining the materials of a pair.
 */
#pragma once

#include "runtime/Object.h"

namespace physics::common {

// The engine's tuning constants (metres, radians, seconds), material mixing rules and its assertion.
class PhSettings : public rt::Object {
public:
    static constexpr const char* VERSION = "2.1alpha";
    static constexpr double ph_pi = 3.141592653589793;
    static constexpr int ph_maxManifoldPoints = 2;
    static constexpr double ph_aabbExtension = 0.1;
    static constexpr double ph_aabbMultiplier = 2;
    // Also the default skin radius of a new PhShape, so raising it thickens shapes that keep that
    // default.
    static constexpr double ph_linearSlop = 0.005;
    static constexpr double ph_polygonRadius = 0.01;
    // 2 degrees in radians, about 0.0349.
    static constexpr double ph_angularSlop = (2.0 / 180.0) * ph_pi;
    static constexpr double ph_toiSlop = 0.04;
    static constexpr int ph_maxTOIContactsPerIsland = 32;
    static constexpr int ph_maxTOIJointsPerIsland = 32;
    static constexpr double ph_velocityThreshold = 1;
    static constexpr double ph_maxLinearCorrection = 0.2;
    static constexpr double ph_maxAngularCorrection = (8.0 / 180.0) * ph_pi;
    static constexpr double ph_maxTranslation = 2;
    // A literal, not derived: it must be changed together with ph_maxTranslation (2 * 2 = 4),
    // whereas ph_maxRotationSquared follows by itself.
    static constexpr double ph_maxTranslationSquared = 4;
    static constexpr double ph_maxRotation = 0.5 * ph_pi;
    static constexpr double ph_maxRotationSquared = ph_maxRotation * ph_maxRotation;
    static constexpr double ph_contactBaumgarte = 0.2;
    static constexpr double ph_timeToSleep = 0.5;
    static constexpr double ph_linearSleepTolerance = 0.01;
    static constexpr double ph_angularSleepTolerance = (2.0 / 180.0) * ph_pi;

    static double phMixFriction(double f1, double f2);
    // The larger value wins: 0.1 with 0.7 gives 0.7.
    static double phMixRestitution(double e1, double e2) { return e1 > e2 ? e1 : e2; }
    // Throws rt::TextError("Assertion Failed") when a is false.
    static void phAssert(bool a);

    static void describe(rt::ClassBuilder<PhSettings>& c);
};

} // namespace physics::common
