#pragma once

#include <cstdint>

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::common::math {

// Numeric and vector helpers shared by the whole physics engine. Results are values, so no
// temporary outlives its use and none is shared between callers.
class PhMath : public rt::Object {
public:
    static constexpr double MIN_VALUE = 2.2250738585072014e-308;
    static constexpr double MAX_VALUE = 1.7976931348623157e308;

    static const PhVec2 phVec2_zero;
    static const PhMat22 phMat22_identity;
    static const PhTransform phTransform_identity;

    static bool isValid(double x);
    static double dot(const PhVec2& a, const PhVec2& b) { return a.x * b.x + a.y * b.y; }
    static double crossVV(const PhVec2& a, const PhVec2& b) { return a.x * b.y - a.y * b.x; }
    static PhVec2 crossVF(const PhVec2& a, double s) { return PhVec2(s * a.y, -s * a.x); }
    static PhVec2 crossFV(double s, const PhVec2& a) { return PhVec2(-s * a.y, s * a.x); }
    // The products below run many times for every contact of every step: kept in the header so
    // the solver and the colliders inline them.
    static PhVec2 mulMV(const PhMat22& A, const PhVec2& v) {
        return PhVec2(A.col1.x * v.x + A.col2.x * v.y, A.col1.y * v.x + A.col2.y * v.y);
    }
    static PhVec2 mulTMV(const PhMat22& A, const PhVec2& v) { return PhVec2(dot(v, A.col1), dot(v, A.col2)); }
    // World point of the local point v under T.
    static PhVec2 mulX(const PhTransform& T, const PhVec2& v) {
        PhVec2 p = mulMV(T.R, v);
        p.add(T.position);
        return p;
    }
    // Local point of the world point v under T.
    static PhVec2 mulXT(const PhTransform& T, const PhVec2& v) {
        PhVec2 d = v - T.position;
        return PhVec2(dot(d, T.R.col1), dot(d, T.R.col2));
    }
    static PhVec2 addVV(const PhVec2& a, const PhVec2& b) { return a + b; }
    static PhVec2 subtractVV(const PhVec2& a, const PhVec2& b) { return a - b; }
    static double distance(const PhVec2& a, const PhVec2& b);
    static double distanceSquared(const PhVec2& a, const PhVec2& b) {
        double dx = a.x - b.x;
        double dy = a.y - b.y;
        return dx * dx + dy * dy;
    }
    static PhVec2 mulFV(double s, const PhVec2& a) { return PhVec2(s * a.x, s * a.y); }
    static PhMat22 addMM(const PhMat22& A, const PhMat22& B);
    static PhMat22 mulMM(const PhMat22& A, const PhMat22& B);
    // Aᵀ·B: the colliders' relative rotation of two bodies.
    static PhMat22 mulTMM(const PhMat22& A, const PhMat22& B) {
        return PhMat22(PhVec2(dot(A.col1, B.col1), dot(A.col2, B.col1)), PhVec2(dot(A.col1, B.col2), dot(A.col2, B.col2)));
    }
    static double abs(double a) { return a > 0 ? a : -a; }
    static PhVec2 absV(const PhVec2& a) { return PhVec2(abs(a.x), abs(a.y)); }
    static PhMat22 absM(const PhMat22& A) { return PhMat22(absV(A.col1), absV(A.col2)); }
    // The comparisons are written as the engine has always made them, so ties and NaN come out the same.
    static double min(double a, double b) { return b > a ? a : b; }
    static PhVec2 minV(const PhVec2& a, const PhVec2& b) { return PhVec2(min(a.x, b.x), min(a.y, b.y)); }
    static double max(double a, double b) { return a > b ? a : b; }
    static PhVec2 maxV(const PhVec2& a, const PhVec2& b) { return PhVec2(max(a.x, b.x), max(a.y, b.y)); }
    static double clamp(double a, double low, double high) {
        if (low > a) return low;
        if (a > high) return high;
        return a;
    }
    static PhVec2 clampV(const PhVec2& a, const PhVec2& low, const PhVec2& high);
    // Exchanges the two values in place.
    static void swap(double& a, double& b);
    // Uniform in [-1, 1).
    static double random();
    // Uniform in [lo, hi).
    static double randomRange(double lo, double hi);
    static int32_t nextPowerOfTwo(int32_t x);
    static bool isPowerOfTwo(int32_t x);

    static void describe(rt::ClassBuilder<PhMath>& c);
};

} // namespace physics::common::math
