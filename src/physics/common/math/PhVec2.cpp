/*
 * Implements the in-place vector operations and a ring of reusable temporaries. The static pool
 * grows up to POOL_SIZE vectors, and pooli marks the next one to hand out before it wraps to 0.
 */
#include "physics/common/math/PhVec2.h"

#include <cmath>

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMath.h"

namespace physics::common::math {

std::vector<PhVec2> PhVec2::pool;
int PhVec2::pooli = 0;

PhVec2& PhVec2::getNegativePooled() const {
    PhVec2& v = getFromPool();
    v.set(-x, -y);
    return v;
}

PhVec2& PhVec2::copyPooled() const {
    PhVec2& v = getFromPool();
    v.set(x, y);
    return v;
}

void PhVec2::mulM(const PhMat22& a) {
    // The new x waits in tx because the next line still needs the old one.
    double tx = a.col1.x * x + a.col2.x * y;
    y = a.col1.y * x + a.col2.y * y;
    x = tx;
}

void PhVec2::mulTM(const PhMat22& a) {
    double tx = x * a.col1.x + y * a.col1.y;
    y = x * a.col2.x + y * a.col2.y;
    x = tx;
}

void PhVec2::crossVF(double s) {
    double tx = x;
    x = s * y;
    y = -s * tx;
}

void PhVec2::crossFV(double s) {
    double tx = x;
    x = -s * y;
    y = s * tx;
}

void PhVec2::minV(const PhVec2& b) {
    // A tie or a NaN on either side takes b's coordinate.
    x = b.x > x ? x : b.x;
    y = b.y > y ? y : b.y;
}

void PhVec2::maxV(const PhVec2& b) {
    x = x > b.x ? x : b.x;
    y = y > b.y ? y : b.y;
}

void PhVec2::abs() {
    if (x < 0) x = -x;
    if (y < 0) y = -y;
}

double PhVec2::winding(const PhVec2& a, const PhVec2& b) const {
    // For this (0, 0), a (1, 0) and b (1, 1) the result is 1.
    return (a - *this).perpDot(b - a);
}

bool PhVec2::isValid() const { return PhMath::isValid(x) && PhMath::isValid(y); }

PhVec2& PhVec2::getFromPool() {
    // Reserving the full size up front keeps every handed-out reference valid while the pool grows.
    if (pool.capacity() < static_cast<size_t>(POOL_SIZE)) pool.reserve(POOL_SIZE);
    if (pooli >= POOL_SIZE || pooli < 0) pooli = 0;
    if (pooli < static_cast<int>(pool.size())) {
        PhVec2& v = pool[pooli++];
        v.setZero();
        return v;
    }
    pool.emplace_back();
    ++pooli;
    return pool.back();
}

// Only the index goes back; the vectors stay and are zeroed when reused.
void PhVec2::freePool() { pooli = 0; }

} // namespace physics::common::math
