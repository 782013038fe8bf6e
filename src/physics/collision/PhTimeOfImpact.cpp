/*
 * Finds how far two sweeping proxies can move before their separation falls to a target derived
 * from their radii. Each pass of the main loop places both at the current alpha, runs a distance
 * query, builds a separation function from the resulting cache and searches for the root of that
 * function between alpha and the end of the step. The cache lives across passes, so a later query
 * starts from the previous simplex. Static counters gather statistics over calls, and describe
 * publishes them together with named scratch objects that the routine does not use.
 */
#include "physics/collision/PhTimeOfImpact.h"

#include <cmath>

#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhSeparationFunction.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransformObject.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;

// Running totals and maxima over calls; nothing in the algorithm reads them to make a decision.
int32_t PhTimeOfImpact::ph_toiCalls = 0;
int32_t PhTimeOfImpact::ph_toiIters = 0;
int32_t PhTimeOfImpact::ph_toiMaxIters = 0;
int32_t PhTimeOfImpact::ph_toiRootIters = 0;
int32_t PhTimeOfImpact::ph_toiMaxRootIters = 0;

namespace {

// Where evaluate(x) reaches target on [x1, x2], alternating bisection and secant steps; the
// starting alpha when no root is found.
double findRoot(const PhTOIInput& input, const PhSeparationFunction& fcn, double target, double tolerance,
                double x1, double f1, double x2, double f2, double alpha, int32_t& rootIterCount) {
    // The caller passes a bracket with f1 above target and f2 below it. The updates keep that
    // order, which also keeps the secant divisor f2 - f1 away from zero.
    PhTransform xfA;
    PhTransform xfB;
    rootIterCount = 0;
    while (rootIterCount < PhTimeOfImpact::k_maxRootIterations) {
        // Even steps halve the bracket so that it is sure to shrink; odd steps interpolate
        // linearly. With x1 = 0, f1 = 0.4, x2 = 1, f2 = 0 and target 0.1, the secant gives 0.75
        // where bisection gives 0.5.
        double x = (rootIterCount & 1) ? x1 + (target - f1) * (x2 - x1) / (f2 - f1) : 0.5 * (x1 + x2);
        input.sweepA.getTransform(xfA, x);
        input.sweepB.getTransform(xfB, x);
        double f = fcn.evaluate(xfA, xfB);
        // This is far tighter than the 0.5 * tolerance test in timeOfImpact, so a root found here
        // passes that test if the next pass measures along the same axis.
        if (std::fabs(f - target) < 0.025 * tolerance) return x;
        // Still farther apart than target means the crossing lies later, so the lower end moves
        // up; otherwise the upper end moves down.
        if (f > target) {
            x1 = x;
            f1 = f;
        } else {
            x2 = x;
            f2 = f;
        }
        ++rootIterCount;
        ++PhTimeOfImpact::ph_toiRootIters;
    }
    return alpha;
}

} // namespace

double PhTimeOfImpact::timeOfImpact(const PhTOIInput& input) {
    ++ph_toiCalls;
    const auto& sweepA = input.sweepA;
    const auto& sweepB = input.sweepB;
    // A single alpha drives both sweeps, which makes sense only if they start at the same time.
    PhSettings::phAssert(sweepA.t0 == sweepB.t0);
    PhSettings::phAssert(1.0 - sweepA.t0 > PhMath::MIN_VALUE);

    const double radius = input.proxyA.m_radius + input.proxyB.m_radius;
    const double tolerance = input.tolerance;
    double alpha = 0;
    double target = 0;
    int32_t iter = 0;

    // Scratch of this call only, so the routine can be re-entered.
    PhSimplexCache cache;
    PhDistanceInput distanceInput;
    distanceInput.proxyA = input.proxyA;
    distanceInput.proxyB = input.proxyB;
    // The query measures between the bare vertex sets. The radii come in through target instead,
    // so adding them here would count them twice.
    distanceInput.useRadii = false;
    PhDistanceOutput distanceOutput;
    PhSeparationFunction fcn;

    for (;;) {
        sweepA.getTransform(distanceInput.transformA, alpha);
        sweepB.getTransform(distanceInput.transformB, alpha);
        // Has to run before fcn.initialize, which takes its features from the cache of this query.
        PhDistance::distance(distanceOutput, cache, distanceInput);
        // Touching or overlapping vertex sets leave no separation to advance on, so the whole step
        // is reported, on a later pass as well as on the first.
        if (distanceOutput.distance <= 0) {
            alpha = 1;
            break;
        }
        fcn.initialize(cache, distanceInput.proxyA, distanceInput.transformA, distanceInput.proxyB,
                       distanceInput.transformB);
        double separation = fcn.evaluate(distanceInput.transformA, distanceInput.transformB);
        if (separation <= 0) {
            alpha = 1;
            break;
        }
        // Chosen once and then kept, so that all passes aim for the same gap. With radius 0.04 and
        // tolerance 0.005, a start at separation 1 gives max(0.035, 0.03) = 0.035; a start at
        // 0.02, already inside the radii, gives max(0.015, 0.0008) = 0.015.
        if (iter == 0) {
            target = separation > radius ? PhMath::max(radius - tolerance, 0.75 * radius)
                                         : PhMath::max(separation - tolerance, 0.02 * radius);
        }
        if (separation - target < 0.5 * tolerance) {
            // Being this close on the first pass means there was no room to advance, and the full
            // step is returned. With the same radius and tolerance, separation 0.001 gives target
            // 0.0008, and the gap of 0.0002 is under 0.0025. On later passes alpha is the answer.
            if (iter == 0) alpha = 1;
            break;
        }

        PhTransform xfA;
        PhTransform xfB;
        sweepA.getTransform(xfA, 1);
        sweepB.getTransform(xfB, 1);
        double f2 = fcn.evaluate(xfA, xfB);
        // Along the current axis the proxies are still at least target apart at the end of the
        // step, so there is no crossing to bracket and the whole step is free.
        if (f2 >= target) {
            alpha = 1;
            break;
        }
        int32_t rootIterCount = 0;
        // Here separation is above target at alpha and f2 is below it at 1, which is the bracket
        // findRoot needs.
        double newAlpha = findRoot(input, fcn, target, tolerance, alpha, separation, 1, f2, alpha, rootIterCount);
        ph_toiMaxRootIters = ph_toiMaxRootIters > rootIterCount ? ph_toiMaxRootIters : rootIterCount;
        if (newAlpha < alpha) break;
        // The root holds for the current axis only. The next pass measures again at the new alpha,
        // where other features may be the closest.
        alpha = newAlpha;
        ++iter;
        ++ph_toiIters;
        if (iter == k_maxIterations) break;
    }
    ph_toiMaxIters = ph_toiMaxIters > iter ? ph_toiMaxIters : iter;
    return alpha;
}

namespace {

// The class's scratch objects, reachable by name. The routine keeps its working state local to
// each call, so these hold nothing of any call.
template <class T, int Slot>
const rt::Ref<T>& toiScratch() {
    // One object per combination of T and Slot, created on first use and then shared by later
    // reads, so a caller that changes it sees the change next time.
    static const rt::Ref<T> held = std::make_shared<T>();
    return held;
}

template <class T, int Slot>
rt::Dynamic toiScratchObject() {
    return rt::Dynamic(rt::Ref<rt::Object>(toiScratch<T, Slot>()));
}

// 0 selects the first transform and other values the second. Both are returned by reference so
// that the setters in describe can write to them.
PhTransform& toiScratchTransform(int which) {
    static PhTransform xfA;
    static PhTransform xfB;
    return which == 0 ? xfA : xfB;
}

} // namespace

// The two transforms can be replaced by name; the other scratch objects have a getter only, though
// their contents stay reachable through it.
void PhTimeOfImpact::describe(rt::ClassBuilder<PhTimeOfImpact>& c) {
    namespace ba = common::math::boxargs;
    c.name("physics.collision.PhTimeOfImpact")
        .staticField("ph_toiCalls", &PhTimeOfImpact::ph_toiCalls)
        .staticField("ph_toiIters", &PhTimeOfImpact::ph_toiIters)
        .staticField("ph_toiMaxIters", &PhTimeOfImpact::ph_toiMaxIters)
        .staticField("ph_toiRootIters", &PhTimeOfImpact::ph_toiRootIters)
        .staticField("ph_toiMaxRootIters", &PhTimeOfImpact::ph_toiMaxRootIters)
        .staticProperty("s_cache", [] { return toiScratchObject<PhSimplexCache, 0>(); })
        .staticProperty("s_distanceInput", [] { return toiScratchObject<PhDistanceInput, 0>(); })
        .staticProperty("s_xfA", [] { return rt::toDynamic(toiScratchTransform(0)); },
                        [](const rt::Dynamic& v) { toiScratchTransform(0) = rt::fromDynamic<PhTransform>(v); })
        .staticProperty("s_xfB", [] { return rt::toDynamic(toiScratchTransform(1)); },
                        [](const rt::Dynamic& v) { toiScratchTransform(1) = rt::fromDynamic<PhTransform>(v); })
        .staticProperty("s_fcn", [] { return toiScratchObject<PhSeparationFunction, 0>(); })
        .staticProperty("s_distanceOutput", [] { return toiScratchObject<PhDistanceOutput, 0>(); })
        .rawStaticMethod("timeOfImpact", [](const rt::Args& a) {
            return rt::Dynamic(timeOfImpact(ba::ref<PhTOIInput>(a, 0, "PhTimeOfImpact.timeOfImpact")));
        });
}

} // namespace physics::collision
