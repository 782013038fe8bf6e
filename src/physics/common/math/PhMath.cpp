/*
 * Supplies vector and matrix arithmetic, random numbers and power-of-two helpers, and publishes
 * them to callers by name. In describe, functions over plain numbers are registered directly,
 * whereas those over vectors, matrices and transforms go through wrappers that unpack the
 * arguments, run the native function and convert the result. Some wrappers pass a vector result
 * through the shared pool first, either when a flag asks for it or unconditionally.
 */
#include "physics/common/math/PhMath.h"

#include <cmath>
#include <random>

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::common::math {

// Constant-initialised: every constructor involved is constexpr, so no start-up order matters.
const PhVec2 PhMath::phVec2_zero(0, 0);
// Spelled out because a default PhMat22 has both columns at (0, 1).
const PhMat22 PhMath::phMat22_identity(PhVec2(1, 0), PhVec2(0, 1));
// The rotation is written out again: phMat22_identity is const but not constexpr, so reading it
// here would not be a constant expression.
const PhTransform PhMath::phTransform_identity(PhVec2(0, 0), PhMat22(PhVec2(1, 0), PhVec2(0, 1)));

bool PhMath::isValid(double x) { return std::isfinite(x); }

double PhMath::distance(const PhVec2& a, const PhVec2& b) { return std::sqrt(distanceSquared(a, b)); }

PhMat22 PhMath::addMM(const PhMat22& A, const PhMat22& B) { return PhMat22(A.col1 + B.col1, A.col2 + B.col2); }

// A is applied to each column of B, so the product transforms a vector by B first and then by A.
PhMat22 PhMath::mulMM(const PhMat22& A, const PhMat22& B) { return PhMat22(mulMV(A, B.col1), mulMV(A, B.col2)); }

// The upper limit is applied first, so low wins where the limits cross: 5 with low 3 and high 1
// becomes 1, then 3.
PhVec2 PhMath::clampV(const PhVec2& a, const PhVec2& low, const PhVec2& high) { return maxV(low, minV(a, high)); }

void PhMath::swap(double& a, double& b) {
    double t = a;
    a = b;
    b = t;
}

// The generator is created and seeded on the first call, then shared by random and randomRange, so
// calls to one advance the sequence of the other.
static double unitRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    // 53 random bits scaled by 2^-53: never 1, unlike a rounding distribution.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

// Maps [0, 1) onto [-1, 1): 0 gives -1, 0.5 gives 0, and 1 is not reached.
double PhMath::random() { return 2.0 * unitRandom() - 1.0; }

// Rounding of the sum can reach hi although the factor stays below 1: from 1 to 2, the largest
// factor, 1 - 2^-53, gives 2.
double PhMath::randomRange(double lo, double hi) { return lo + unitRandom() * (hi - lo); }

int32_t PhMath::nextPowerOfTwo(int32_t x) {
    // Unsigned arithmetic gives the zero-filling shifts and the 32-bit wrap-around.
    uint32_t u = static_cast<uint32_t>(x);
    // Copies the highest set bit into all lower positions, so adding 1 gives the next power: 5
    // (binary 101) becomes 7, then 8. A power itself moves on (8 gives 16), 0 gives 1, and a
    // negative x fills all 32 bits and wraps to 0. From 2^30 up, the power 2^31 does not fit and
    // comes out as -2^31.
    u |= u >> 1;
    u |= u >> 2;
    u |= u >> 4;
    u |= u >> 8;
    u |= u >> 16;
    return static_cast<int32_t>(u + 1u);
}

// Clearing the lowest set bit leaves 0 when there was just one: 8 & 7 = 0, but 6 & 5 = 4. Testing
// x > 0 first rejects 0 and keeps x - 1 from overflowing at the minimum.
bool PhMath::isPowerOfTwo(int32_t x) { return x > 0 && (x & (x - 1)) == 0; }

} // namespace physics::common::math
namespace physics::common::math {

namespace {

// The pooled forms hand out a vector of the shared pool, as the engine's own callers get; by name
// the caller receives its coordinates.
rt::Dynamic pooledOrNew(const PhVec2& v, bool pooled) {
    if (!pooled) return rt::toDynamic(v);
    PhVec2& slot = PhVec2::getFromPool();
    slot.setV(v);
    return rt::toDynamic(slot);
}

} // namespace

void PhMath::describe(rt::ClassBuilder<PhMath>& c) {
    using boxargs::flag;
    using boxargs::number;
    using boxargs::value;
    c.name("physics.common.math.PhMath")
        .staticProperty("phVec2_zero", [] { return rt::toDynamic(phVec2_zero); })
        .staticProperty("phMat22_identity", [] { return rt::toDynamic(phMat22_identity); })
        .staticProperty("phTransform_identity", [] { return rt::toDynamic(phTransform_identity); })
        .staticMethod("isValid", &PhMath::isValid)
        .rawStaticMethod("dot", [](const rt::Args& a) { return rt::Dynamic(dot(value<PhVec2>(a, 0), value<PhVec2>(a, 1))); })
        .rawStaticMethod("crossVV",
                         [](const rt::Args& a) { return rt::Dynamic(crossVV(value<PhVec2>(a, 0), value<PhVec2>(a, 1))); })
        .rawStaticMethod("crossVF", [](const rt::Args& a) {
            // The optional third argument asks for the pooled form; left out, it counts as false.
            return pooledOrNew(crossVF(value<PhVec2>(a, 0), number(a, 1)), flag(a, 2));
        })
        .rawStaticMethod("crossFV", [](const rt::Args& a) {
            return pooledOrNew(crossFV(number(a, 0), value<PhVec2>(a, 1)), flag(a, 2));
        })
        .rawStaticMethod("mulMV", [](const rt::Args& a) {
            return pooledOrNew(mulMV(value<PhMat22>(a, 0), value<PhVec2>(a, 1)), flag(a, 2));
        })
        .rawStaticMethod("mulTMV", [](const rt::Args& a) {
            return pooledOrNew(mulTMV(value<PhMat22>(a, 0), value<PhVec2>(a, 1)), flag(a, 2));
        })
        .rawStaticMethod("mulX", [](const rt::Args& a) {
            return pooledOrNew(mulX(value<PhTransform>(a, 0), value<PhVec2>(a, 1)), flag(a, 2));
        })
        .rawStaticMethod("mulXT", [](const rt::Args& a) {
            // Pooled whether or not a third argument is given.
            return pooledOrNew(mulXT(value<PhTransform>(a, 0), value<PhVec2>(a, 1)), true);
        })
        .rawStaticMethod("addVV", [](const rt::Args& a) { return rt::toDynamic(addVV(value<PhVec2>(a, 0), value<PhVec2>(a, 1))); })
        .rawStaticMethod("subtractVV",
                         [](const rt::Args& a) { return rt::toDynamic(subtractVV(value<PhVec2>(a, 0), value<PhVec2>(a, 1))); })
        .rawStaticMethod("subtractVVPooled", [](const rt::Args& a) {
            return pooledOrNew(subtractVV(value<PhVec2>(a, 0), value<PhVec2>(a, 1)), true);
        })
        .rawStaticMethod("distance",
                         [](const rt::Args& a) { return rt::Dynamic(distance(value<PhVec2>(a, 0), value<PhVec2>(a, 1))); })
        .rawStaticMethod("distanceSquared", [](const rt::Args& a) {
            return rt::Dynamic(distanceSquared(value<PhVec2>(a, 0), value<PhVec2>(a, 1)));
        })
        .rawStaticMethod("mulFV", [](const rt::Args& a) { return rt::toDynamic(mulFV(number(a, 0), value<PhVec2>(a, 1))); })
        .rawStaticMethod("addMM", [](const rt::Args& a) { return rt::toDynamic(addMM(value<PhMat22>(a, 0), value<PhMat22>(a, 1))); })
        .rawStaticMethod("mulMM", [](const rt::Args& a) { return rt::toDynamic(mulMM(value<PhMat22>(a, 0), value<PhMat22>(a, 1))); })
        .rawStaticMethod("mulTMM",
                         [](const rt::Args& a) { return rt::toDynamic(mulTMM(value<PhMat22>(a, 0), value<PhMat22>(a, 1))); })
        .staticMethod("abs", static_cast<double (*)(double)>(&PhMath::abs))
        .rawStaticMethod("absV", [](const rt::Args& a) { return rt::toDynamic(absV(value<PhVec2>(a, 0))); })
        .rawStaticMethod("absM", [](const rt::Args& a) { return rt::toDynamic(absM(value<PhMat22>(a, 0))); })
        .staticMethod("min", static_cast<double (*)(double, double)>(&PhMath::min))
        .rawStaticMethod("minV", [](const rt::Args& a) { return rt::toDynamic(minV(value<PhVec2>(a, 0), value<PhVec2>(a, 1))); })
        .staticMethod("max", static_cast<double (*)(double, double)>(&PhMath::max))
        .rawStaticMethod("maxV", [](const rt::Args& a) { return rt::toDynamic(maxV(value<PhVec2>(a, 0), value<PhVec2>(a, 1))); })
        .staticMethod("clamp", &PhMath::clamp)
        .rawStaticMethod("clampV", [](const rt::Args& a) {
            return rt::toDynamic(clampV(value<PhVec2>(a, 0), value<PhVec2>(a, 1), value<PhVec2>(a, 2)));
        })
        // Exchanges the first entries of two lists.
        .rawStaticMethod("swap", [](const rt::Args& a) {
            auto first = a.size() > 0 ? a[0].array() : nullptr;
            auto second = a.size() > 1 ? a[1].array() : nullptr;
            // With a missing or empty list the call does nothing, so get(0) is reached only when
            // both have a first entry.
            if (first && second && !first->empty() && !second->empty()) {
                // Saved before it is overwritten: [1, 2] and [3, 4] become [3, 2] and [1, 4].
                rt::Dynamic held = first->get(0);
                first->set(0, second->get(0));
                second->set(0, held);
            }
            return rt::Dynamic();
        })
        .staticMethod("random", &PhMath::random)
        .staticMethod("randomRange", &PhMath::randomRange)
        .staticMethod("nextPowerOfTwo", &PhMath::nextPowerOfTwo)
        .staticMethod("isPowerOfTwo", &PhMath::isPowerOfTwo);
}

} // namespace physics::common::math
