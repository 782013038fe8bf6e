#include "physics/collision/shapes/PhShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision::shapes {

using common::math::PhTransform;
using common::math::PhVec2;

rt::Ref<PhShape> PhShape::copy() const { return nullptr; }

void PhShape::set(const PhShape& other) { m_radius = other.m_radius; }

bool PhShape::testPoint(const PhTransform&, const PhVec2&) const { return false; }

bool PhShape::rayCast(PhRayCastOutput&, const PhRayCastInput&, const PhTransform&) const { return false; }

void PhShape::computeAABB(PhAABB&, const PhTransform&) const {}

void PhShape::computeMass(PhMassData&, double) const {}

double PhShape::computeSubmergedArea(const PhVec2&, double, const PhTransform&, PhVec2&) const { return 0; }

bool PhShape::testOverlap(const PhShape& shape1, const PhTransform& transform1, const PhShape& shape2,
                          const PhTransform& transform2) {
    PhDistanceInput input;
    input.proxyA.set(shape1);
    input.proxyB.set(shape2);
    input.transformA = transform1;
    input.transformB = transform2;
    input.useRadii = true;
    PhSimplexCache cache;
    PhDistanceOutput output;
    PhDistance::distance(output, cache, input);
    return output.distance < 10.0 * common::math::PhMath::MIN_VALUE;
}

} // namespace physics::collision::shapes

#include "runtime/ClassBuilder.h"

namespace physics::collision::shapes {

void PhShape::describe(rt::ClassBuilder<PhShape>& c) {
    c.name("physics.collision.shapes.PhShape")
        .field("m_type", &PhShape::m_type)
        .field("m_radius", &PhShape::m_radius)
        .method("copy", &PhShape::copy)
        .rawMethod("set",
                   [](PhShape& s, const rt::Args& a) {
                       if (auto other = a.empty() ? nullptr : a[0].objectAs<PhShape>()) s.set(*other);
                       return rt::Dynamic();
                   })
        .method("getType", &PhShape::getType)
        .staticField("e_unknownShape", &e_unknownShape)
        .staticField("e_circleShape", &e_circleShape)
        .staticField("e_polygonShape", &e_polygonShape)
        .staticField("e_edgeShape", &e_edgeShape)
        .staticField("e_shapeTypeCount", &e_shapeTypeCount)
        .staticField("e_hitCollide", &e_hitCollide)
        .staticField("e_missCollide", &e_missCollide)
        .staticField("e_startsInsideCollide", &e_startsInsideCollide);
}

} // namespace physics::collision::shapes
