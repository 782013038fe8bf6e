/*
 * Declares the circle as a concrete shape whose own state is its centre; the radius is held by the
 * base class. The overrides answer queries from these two values without storing results.
 */
#pragma once

#include "physics/collision/shapes/PhShape.h"

namespace physics::collision::shapes {

// A disc of radius m_radius around the local centre m_p.
class PhCircleShape : public PhShape {
public:
    // In the shape's local frame, so moving it also changes the inertia that computeMass reports.
    common::math::PhVec2 m_p;

    explicit PhCircleShape(double radius = 0);

    rt::Ref<PhShape> copy() const override;
    void set(const PhShape& other) override;
    // The boundary counts as inside.
    bool testPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) const override;
    // The fraction is relative to p1..p2 and is accepted up to input.maxFraction.
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                 const common::math::PhTransform& transform) const override;
    void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const override;
    void computeMass(PhMassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::PhVec2& normal, double offset, const common::math::PhTransform& xf,
                                common::math::PhVec2& c) const override;

    const common::math::PhVec2& getLocalPosition() const { return m_p; }
    void setLocalPosition(const common::math::PhVec2& position) { m_p = position; }
    double getRadius() const { return m_radius; }
    // Stored unchecked; mass data computed earlier is not updated.
    void setRadius(double radius) { m_radius = radius; }

    static void describe(rt::ClassBuilder<PhCircleShape>& c);
};

} // namespace physics::collision::shapes
