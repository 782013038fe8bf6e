/*
 * Implements the disc's geometry queries. Each spatial query first takes the local centre through
 * the given transform and then works with the centre and radius alone, so rotation matters only
 * when the centre is off the origin. Ray casts and buoyancy report through output arguments, which
 * are left untouched when there is no hit or nothing is submerged. copy builds on set, and
 * describe registers the type with its factory.
 */
#include "physics/collision/shapes/PhCircleShape.h"

#include <cmath>

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision::shapes {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

PhCircleShape::PhCircleShape(double radius) {
    m_type = e_circleShape;
    m_radius = radius;
}

rt::Ref<PhShape> PhCircleShape::copy() const {
    auto c = std::make_shared<PhCircleShape>();
    c->set(*this);
    return c;
}

void PhCircleShape::set(const PhShape& other) {
    PhShape::set(other);
    // A shape of another kind passes on what the base class copies and leaves the centre as it is.
    if (auto circle = dynamic_cast<const PhCircleShape*>(&other)) m_p = circle->m_p;
}

bool PhCircleShape::testPoint(const PhTransform& xf, const PhVec2& p) const {
    PhVec2 d = p - PhMath::mulX(xf, m_p);
    return PhMath::dot(d, d) <= m_radius * m_radius;
}

bool PhCircleShape::rayCast(PhRayCastOutput& output, const PhRayCastInput& input, const PhTransform& transform) const {
    PhVec2 s = input.p1 - PhMath::mulX(transform, m_p);
    double b = PhMath::dot(s, s) - m_radius * m_radius;
    PhVec2 d = input.p2 - input.p1;
    double cc = PhMath::dot(s, d);
    double rr = PhMath::dot(d, d);
    // Quarter discriminant of |s + t * d| = radius. For radius 1 at the origin and a ray from (-3,
    // 0) to (1, 0), b = 8, cc = -12 and rr = 16, so sigma = 16, a = 8 and the fraction is 0.5,
    // hitting at (-1, 0).
    double sigma = cc * cc - rr * b;
    // A negative sigma means the line misses the disc; a tiny rr is a ray without length, which
    // could not be divided by below.
    if (sigma < 0 || rr < PhMath::MIN_VALUE) return false;
    double a = -(cc + std::sqrt(sigma));
    // Compared before dividing by rr. A ray that starts inside has a negative a and counts as a
    // miss.
    if (!(0 <= a && a <= input.maxFraction * rr)) return false;
    output.fraction = a / rr;
    output.normal = s + output.fraction * d;
    output.normal.normalize();
    return true;
}

void PhCircleShape::computeAABB(PhAABB& aabb, const PhTransform& xf) const {
    PhVec2 c = PhMath::mulX(xf, m_p);
    aabb.lowerBound.set(c.x - m_radius, c.y - m_radius);
    aabb.upperBound.set(c.x + m_radius, c.y + m_radius);
}

void PhCircleShape::computeMass(PhMassData& massData, double density) const {
    massData.mass = PhSettings::ph_pi * density * m_radius * m_radius;
    massData.center = m_p;
    // The inertia is about the local origin, not the centre: the disc's own term plus mass times
    // the squared distance to m_p.
    massData.I = massData.mass * (0.5 * m_radius * m_radius + PhMath::dot(m_p, m_p));
}

double PhCircleShape::computeSubmergedArea(const PhVec2& normal, double offset, const PhTransform& xf,
                                           PhVec2& c) const {
    PhVec2 p = PhMath::mulX(xf, m_p);
    // Depth of the centre below the plane: -r is just clear of it and r fully under.
    double l = -(PhMath::dot(normal, p) - offset);
    double r = m_radius;
    if (l < -r + PhMath::MIN_VALUE) return 0;
    if (l > r) {
        c = p;
        return PhSettings::ph_pi * r * r;
    }
    double r2 = r * r;
    double l2 = l * l;
    double area = r2 * (std::asin(l / r) + PhSettings::ph_pi / 2) + l * std::sqrt(r2 - l2);
    // Distance of the centroid from the centre, against the normal. At l = 0 the area is half the
    // disc and this is -4r / (3 * pi).
    double com = -2.0 / 3.0 * std::pow(r2 - l2, 1.5) / area;
    c = p + com * normal;
    return area;
}

} // namespace physics::collision::shapes

#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace physics::collision::shapes {

void PhCircleShape::describe(rt::ClassBuilder<PhCircleShape>& c) {
    // Built by name without arguments, the circle gets radius 0.
    c.name("physics.collision.shapes.PhCircleShape")
        .base<PhShape>()
        .factory([](const rt::Args& a) { return std::make_shared<PhCircleShape>(a.empty() ? 0 : rt::toNumber(a[0])); })
        .field("m_p", &PhCircleShape::m_p)
        .method("getLocalPosition", &PhCircleShape::getLocalPosition)
        .method("setLocalPosition", &PhCircleShape::setLocalPosition)
        .method("getRadius", &PhCircleShape::getRadius)
        .method("setRadius", &PhCircleShape::setRadius);
}

} // namespace physics::collision::shapes
