/*
 * Implements the arithmetic of axis-aligned boxes: validity, centre, half sizes, containment,
 * union and a ray test. The ray test narrows one interval of ray parameters, tmin to tmax, by
 * passing it through clipSlab for x and then for y, and both passes share the output normal.
 * Corners are taken as they stand, so a box with swapped corners is not put right on the way.
 */
#include "physics/collision/PhAABB.h"

#include <cmath>

#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision {

using common::math::PhMath;
using common::math::PhVec2;

bool PhAABB::isValid() const {
    double dx = upperBound.x - lowerBound.x;
    double dy = upperBound.y - lowerBound.y;
    return dx >= 0 && dy >= 0 && lowerBound.isValid() && upperBound.isValid();
}

PhVec2 PhAABB::getCenter() const {
    return PhVec2((lowerBound.x + upperBound.x) * 0.5, (lowerBound.y + upperBound.y) * 0.5);
}

// Half the width and height: corners (0,0) and (4,2) give (2,1).
PhVec2 PhAABB::getExtents() const {
    return PhVec2((upperBound.x - lowerBound.x) * 0.5, (upperBound.y - lowerBound.y) * 0.5);
}

bool PhAABB::contains(const PhAABB& aabb) const {
    return lowerBound.x <= aabb.lowerBound.x && lowerBound.y <= aabb.lowerBound.y &&
           aabb.upperBound.x <= upperBound.x && aabb.upperBound.y <= upperBound.y;
}

namespace {

// One slab of the ray test; false when the ray misses. The normal is written for this axis only
// when the slab moves the entry point.
bool clipSlab(double p, double d, double lower, double upper, double& tmin, double& tmax, PhVec2& normal, bool xAxis) {
    // A ray parallel to the slab cannot be divided by d. It passes only if it starts between the
    // edges, and the interval and normal stay as they were.
    if (std::fabs(d) < PhMath::MIN_VALUE) return !(lower > p || p > upper);
    double inv = 1.0 / d;
    double t1 = (lower - p) * inv;
    double t2 = (upper - p) * inv;
    double s = -1;
    // After the swap t1 is the entry and t2 the exit. The normal faces against the ray: going
    // towards +x it enters at the lower edge with -1, going towards -x at the upper edge with 1.
    if (t1 > t2) {
        double t = t1;
        t1 = t2;
        t2 = t;
        s = 1;
    }
    if (t1 > tmin) {
        normal = xAxis ? PhVec2(s, 0) : PhVec2(0, s);
        tmin = t1;
    }
    tmax = std::isnan(t2) ? t2 : (t2 < tmax ? t2 : tmax);
    return !(tmin > tmax);
}

} // namespace

// For the box (0,0) to (2,2) and a ray from (-2,1) to (2,1), x gives 0.5 to 1 and y is parallel
// and inside, so the fraction is 0.5 and the normal (-1,0). A miss on y may already have changed
// the normal, but the fraction is written only on a hit.
bool PhAABB::rayCast(PhRayCastOutput& output, const PhRayCastInput& input) const {
    double tmin = -PhMath::MAX_VALUE;
    double tmax = PhMath::MAX_VALUE;
    const PhVec2& p = input.p1;
    PhVec2 d = input.p2 - input.p1;
    if (!clipSlab(p.x, d.x, lowerBound.x, upperBound.x, tmin, tmax, output.normal, true)) return false;
    if (!clipSlab(p.y, d.y, lowerBound.y, upperBound.y, tmin, tmax, output.normal, false)) return false;
    output.fraction = tmin;
    return true;
}

namespace {

// The lower corner takes the smaller value, the upper the larger; a NaN in either input wins.
double lowerOf(double a, double b) {
    if (b > a || std::isnan(a)) return a;
    return b;
}

double upperOf(double a, double b) {
    if (a > b || std::isnan(a)) return a;
    return b;
}

} // namespace

void PhAABB::combine(const PhAABB& aabb1, const PhAABB& aabb2) {
    // Both coordinates are worked out before set stores them, and the upper corner does not read
    // the lower, so combining in place works.
    lowerBound.set(lowerOf(aabb1.lowerBound.x, aabb2.lowerBound.x), lowerOf(aabb1.lowerBound.y, aabb2.lowerBound.y));
    upperBound.set(upperOf(aabb1.upperBound.x, aabb2.upperBound.x), upperOf(aabb1.upperBound.y, aabb2.upperBound.y));
}

} // namespace physics::collision
