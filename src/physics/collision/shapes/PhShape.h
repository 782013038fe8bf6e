#pragma once

#include <cstdint>

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "runtime/Object.h"

namespace physics::collision {
class PhAABB;
class PhRayCastInput;
class PhRayCastOutput;
} // namespace physics::collision

namespace physics::collision::shapes {

class PhMassData;

// Geometry in the local frame of the body that carries it. The queries take the body's world
// transform: a local point p lies at xf.position + xf.R * p.
class PhShape : public rt::Object {
public:
    static constexpr int32_t e_unknownShape = -1;
    static constexpr int32_t e_circleShape = 0;
    static constexpr int32_t e_polygonShape = 1;
    static constexpr int32_t e_edgeShape = 2;
    static constexpr int32_t e_shapeTypeCount = 3;
    static constexpr int32_t e_hitCollide = 1;
    static constexpr int32_t e_missCollide = 0;
    static constexpr int32_t e_startsInsideCollide = -1;

    int32_t m_type = e_unknownShape;
    // The circle's radius, or the thin skin around a polygon or an edge.
    double m_radius = common::PhSettings::ph_linearSlop;

    // A new shape of the same kind and geometry; null for a bare base shape.
    virtual rt::Ref<PhShape> copy() const;
    // Copies the radius, and the geometry when other is of the same kind.
    virtual void set(const PhShape& other);
    virtual int32_t getType() const { return m_type; }
    // Whether the world point p lies in the shape placed at xf.
    virtual bool testPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) const;
    // On a hit writes the fraction and the world normal; a ray starting inside a solid shape misses.
    virtual bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                         const common::math::PhTransform& transform) const;
    virtual void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const;
    virtual void computeMass(PhMassData& massData, double density) const;
    // Area of the part below the world plane normal . x = offset; its world centroid goes into c.
    virtual double computeSubmergedArea(const common::math::PhVec2& normal, double offset,
                                        const common::math::PhTransform& xf, common::math::PhVec2& c) const;

    // Whether the two placed shapes come within the sum of their skin radii. Fails with
    // "Assertion Failed" for a bare base shape.
    static bool testOverlap(const PhShape& shape1, const common::math::PhTransform& transform1, const PhShape& shape2,
                            const common::math::PhTransform& transform2);

    static void describe(rt::ClassBuilder<PhShape>& c);
};

} // namespace physics::collision::shapes
