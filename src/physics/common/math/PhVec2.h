#pragma once

#include <cmath>
#include <limits>
#include <vector>

namespace physics::common::math {

class PhMat22;

// A 2D vector or point. A plain value: copying it copies the coordinates.
class PhVec2 {
public:
    double x = 0;
    double y = 0;

    constexpr PhVec2() = default;
    constexpr explicit PhVec2(double x_) : x(x_) {}
    constexpr PhVec2(double x_, double y_) : x(x_), y(y_) {}

    void setZero() { x = 0; y = 0; }
    void set(double x_ = 0, double y_ = 0) { x = x_; y = y_; }
    void setV(const PhVec2& v) { x = v.x; y = v.y; }
    void reset() { setZero(); }

    PhVec2 getNegative() const { return PhVec2(-x, -y); }
    PhVec2& getNegativePooled() const;
    void negativeSelf() { x = -x; y = -y; }
    PhVec2 copy() const { return *this; }
    PhVec2& copyPooled() const;

    void add(const PhVec2& v) { x += v.x; y += v.y; }
    void subtract(const PhVec2& v) { x -= v.x; y -= v.y; }
    void multiply(double a) { x *= a; y *= a; }
    void mulM(const PhMat22& a);
    void mulTM(const PhMat22& a);
    void crossVF(double s);
    void crossFV(double s);
    void minV(const PhVec2& b);
    void maxV(const PhVec2& b);
    void abs();

    double length() const { return std::sqrt(x * x + y * y); }
    double lengthSquared() const { return x * x + y * y; }
    // Scales to unit length and returns the old length; a (nearly) zero vector is left as it is and 0 returned.
    // Inline: the colliders normalise an edge for every contact of every step.
    double normalize() {
        double len = length();
        if (len < std::numeric_limits<double>::min()) return 0;
        double inv = 1.0 / len;
        x *= inv;
        y *= inv;
        return len;
    }
    double perpDot(const PhVec2& v) const { return x * v.y - y * v.x; }
    // Positive when this, a, b turn counter-clockwise.
    double winding(const PhVec2& a, const PhVec2& b) const;
    bool isValid() const;

    static PhVec2 make(double x, double y) { return PhVec2(x, y); }

    // The shared pool of temporaries, kept for callers that reach it by name. A pooled vector is
    // handed out again after freePool or after POOL_SIZE further requests, so use it at once.
    static constexpr int POOL_SIZE = 501;
    static PhVec2& getFromPool();
    static void freePool();
    static std::vector<PhVec2> pool;
    static int pooli;
};

inline PhVec2 operator+(const PhVec2& a, const PhVec2& b) { return PhVec2(a.x + b.x, a.y + b.y); }
inline PhVec2 operator-(const PhVec2& a, const PhVec2& b) { return PhVec2(a.x - b.x, a.y - b.y); }
inline PhVec2 operator-(const PhVec2& a) { return PhVec2(-a.x, -a.y); }
inline PhVec2 operator*(double s, const PhVec2& a) { return PhVec2(s * a.x, s * a.y); }
inline PhVec2 operator*(const PhVec2& a, double s) { return PhVec2(s * a.x, s * a.y); }
inline bool operator==(const PhVec2& a, const PhVec2& b) { return a.x == b.x && a.y == b.y; }

} // namespace physics::common::math
