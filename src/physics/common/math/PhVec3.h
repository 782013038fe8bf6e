/*
 * Holds three doubles that start at zero, with arithmetic that changes the vector in place;
 * getNegative and copy give a new value instead.
 */
#pragma once

namespace physics::common::math {

// A 3D vector for the 3x3 joint solvers. A plain value.
class PhVec3 {
public:
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr PhVec3() = default;
    constexpr PhVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void setZero() { x = 0; y = 0; z = 0; }
    void set(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }
    void setV(const PhVec3& v) { x = v.x; y = v.y; z = v.z; }
    PhVec3 getNegative() const { return PhVec3(-x, -y, -z); }
    void negativeSelf() { x = -x; y = -y; z = -z; }
    PhVec3 copy() const { return *this; }
    void add(const PhVec3& v) { x += v.x; y += v.y; z += v.z; }
    void subtract(const PhVec3& v) { x -= v.x; y -= v.y; z -= v.z; }
    void multiply(double a) { x *= a; y *= a; z *= a; }
};

// The comparison is exact: 0 equals -0, and a vector with a NaN component is not even equal to
// itself.
inline bool operator==(const PhVec3& a, const PhVec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace physics::common::math
