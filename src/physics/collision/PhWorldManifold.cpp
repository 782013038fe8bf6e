/*
 * Turns a manifold stored in the shapes' local coordinates into a world normal and world contact
 * points. initialize clears the old result, then picks a formula by manifold type; each one places
 * a point midway between the two surfaces, with the radii taken into account. The face cases
 * mirror each other with A and B swapped, and the normal is flipped for B so that its direction
 * keeps the same meaning. describe exposes the result by name, with the points as a list.
 */
#include "physics/collision/PhWorldManifold.h"

#include "physics/collision/PhManifold.h"
#include "physics/collision/PhManifoldObject.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

void PhWorldManifold::reset() {
    m_normal.setZero();
    for (PhVec2& p : m_points) p.setZero();
}

void PhWorldManifold::initialize(const PhManifold& manifold, const PhTransform& xfA, double radiusA,
                                 const PhTransform& xfB, double radiusB) {
    if (manifold.m_pointCount == 0) return;
    // Clears points left from an earlier call, since the code below may fill fewer than the array
    // holds.
    reset();
    // A count beyond the manifold's room would read past its points.
    const int32_t room = static_cast<int32_t>(m_points.size());
    const int32_t count = manifold.m_pointCount < room ? manifold.m_pointCount : room;
    switch (manifold.m_type) {
    case PhManifold::e_circles: {
        PhVec2 pointA = PhMath::mulX(xfA, manifold.m_localPoint);
        PhVec2 pointB = PhMath::mulX(xfB, manifold.m_points[0].m_localPoint);
        PhVec2 d = pointB - pointA;
        // With coinciding centres there is no direction to normalize, so the x axis serves as the
        // normal.
        PhVec2 normal(1, 0);
        if (PhMath::dot(d, d) > 0) {
            normal = d;
            normal.normalize();
        }
        m_normal = normal;
        PhVec2 cA = pointA + radiusA * normal;
        PhVec2 cB = pointB - radiusB * normal;
        // Surface points are taken along the normal from each centre and averaged. Centres (0, 0)
        // and (3, 0) with radii 1 give (1, 0) and (2, 0), so the contact is (1.5, 0). The other
        // slots stay zero.
        m_points[0] = 0.5 * (cA + cB);
        return;
    }
    case PhManifold::e_faceA: {
        // A direction is only rotated, while the plane point is also translated.
        PhVec2 normal = PhMath::mulMV(xfA.R, manifold.m_localPlaneNormal);
        PhVec2 planePoint = PhMath::mulX(xfA, manifold.m_localPoint);
        m_normal = normal;
        for (int32_t i = 0; i < count; ++i) {
            PhVec2 clipPoint = PhMath::mulX(xfB, manifold.m_points[i].m_localPoint);
            // Moves the clip point to the middle between the surfaces. With both radii 0.1 and the
            // clip point 0.15 above A's plane, A's surface is at 0.1 and B's at 0.05; g is -0.075,
            // which puts the contact at 0.075.
            double g = 0.5 * (radiusA - PhMath::dot(clipPoint - planePoint, normal) - radiusB);
            m_points[i] = clipPoint + g * normal;
        }
        return;
    }
    case PhManifold::e_faceB: {
        PhVec2 normal = PhMath::mulMV(xfB.R, manifold.m_localPlaneNormal);
        PhVec2 planePoint = PhMath::mulX(xfB, manifold.m_localPoint);
        // The reference face is on B, so its outward normal points towards A and is negated for
        // storage. The loop below goes on using the unflipped one, because it measures from B's
        // plane.
        m_normal = -normal;
        for (int32_t i = 0; i < count; ++i) {
            PhVec2 clipPoint = PhMath::mulX(xfA, manifold.m_points[i].m_localPoint);
            double g = 0.5 * (radiusB - PhMath::dot(clipPoint - planePoint, normal) - radiusA);
            m_points[i] = clipPoint + g * normal;
        }
        return;
    }
    default:
        // An unrecognised type leaves the zero normal and points set by reset.
        return;
    }
}

PhVec2 PhWorldManifold::getPoint() const { return 0.5 * (m_points[0] + m_points[1]); }

void PhWorldManifold::describe(rt::ClassBuilder<PhWorldManifold>& c) {
    namespace ba = common::math::boxargs;
    using common::math::PhTransform;
    using common::math::PhVec2;
    using T = PhWorldManifold;
    c.name("physics.collision.PhWorldManifold")
        .method("reset", &T::reset)
        .rawMethod("initialize", [](T& w, const rt::Args& a) {
            w.initialize(ba::held<PhManifold>(a, 0, "PhWorldManifold.initialize"), ba::value<PhTransform>(a, 1),
                         ba::number(a, 2), ba::value<PhTransform>(a, 3), ba::number(a, 4));
            return rt::Dynamic();
        })
        .rawMethod("getPoint", [](T& w, const rt::Args&) { return rt::toDynamic(w.getPoint()); })
        .field("m_normal", &T::m_normal)
        .property("m_points",
                  [](T& w) {
                      // Each read builds a new list, so adding or removing entries in it does not
                      // alter the manifold.
                      auto list = rt::Array::make();
                      for (const PhVec2& p : w.m_points) list->push(rt::toDynamic(p));
                      return rt::Dynamic(list);
                  },
                  [](T& w, const rt::Dynamic& v) {
                      auto list = v.array();
                      if (!list) return;
                      for (size_t i = 0; i < w.m_points.size(); ++i) {
                          // A short list clears the remaining points instead of keeping them;
                          // extra entries are ignored.
                          w.m_points[i] = i < list->items().size() ? rt::fromDynamic<PhVec2>(list->items()[i]) : PhVec2();
                      }
                  });
}

} // namespace physics::collision
