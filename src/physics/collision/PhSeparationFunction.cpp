/*
 * Measures how far apart two moving shapes are along an axis chosen once from a distance query.
 * initialize picks the axis and the kind of feature from the cached vertex indices, and evaluate
 * then gives the separation for whatever transforms it receives, so initialize has to come first.
 * The meaning of m_axis depends on m_type: it is a world direction for e_points, and a direction
 * in the local frame of the face's shape for the two face types. The proxies are kept as pointers
 * and read again on each evaluate.
 */
#include "physics/collision/PhSeparationFunction.h"

#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

// Turns the edge a quarter turn clockwise and normalizes it. From (0,0) to (2,0) the edge is
// (2,0), the turned vector (0,-2) and the result (0,-1). The side it points to depends on the
// vertex order, so initialize checks the sign afterwards.
PhVec2 faceNormal(const PhVec2& p1, const PhVec2& p2) {
    PhVec2 e = p2 - p1;
    PhVec2 axis(e.y, -e.x);
    axis.normalize();
    return axis;
}

} // namespace

void PhSeparationFunction::initialize(const PhSimplexCache& cache, const PhDistanceProxy& proxyA,
                                      const PhTransform& transformA, const PhDistanceProxy& proxyB,
                                      const PhTransform& transformB) {
    m_proxyA = &proxyA;
    m_proxyB = &proxyB;
    // Three cached vertices mean overlapping shapes, which leave no separating axis to build.
    PhSettings::phAssert(0 < cache.count && cache.count < 3);
    if (cache.count == 1) {
        m_type = e_points;
        PhVec2 pointA = PhMath::mulX(transformA, proxyA.getVertex(cache.indexA[0]));
        PhVec2 pointB = PhMath::mulX(transformB, proxyB.getVertex(cache.indexB[0]));
        m_axis = pointB - pointA;
        m_axis.normalize();
        return;
    }
    // The same vertex of B paired with two of A means that A supplies an edge. Indices A {0,1} and
    // B {3,3}, for example, give the face of A between vertices 0 and 1 against vertex 3 of B.
    if (cache.indexB[0] == cache.indexB[1]) {
        m_type = e_faceA;
        const PhVec2& a1 = proxyA.getVertex(cache.indexA[0]);
        const PhVec2& a2 = proxyA.getVertex(cache.indexA[1]);
        m_localPoint = 0.5 * (a1 + a2);
        m_axis = faceNormal(a1, a2);
        // The normal is rotated into world space for the side test alone; m_axis stays local so
        // that the face turns with A in later evaluations.
        PhVec2 normal = PhMath::mulMV(transformA.R, m_axis);
        PhVec2 pointA = PhMath::mulX(transformA, m_localPoint);
        PhVec2 pointB = PhMath::mulX(transformB, proxyB.getVertex(cache.indexB[0]));
        // The axis must point from A's face towards B, or evaluate would report separated shapes
        // as negative.
        if (PhMath::dot(pointB - pointA, normal) < 0) m_axis.negativeSelf();
        return;
    }
    // An edge of B against a point of A; two points on each shape are taken the same way.
    m_type = e_faceB;
    const PhVec2& b1 = proxyB.getVertex(cache.indexB[0]);
    const PhVec2& b2 = proxyB.getVertex(cache.indexB[1]);
    m_localPoint = 0.5 * (b1 + b2);
    m_axis = faceNormal(b1, b2);
    PhVec2 normal = PhMath::mulMV(transformB.R, m_axis);
    PhVec2 pointB = PhMath::mulX(transformB, m_localPoint);
    PhVec2 pointA = PhMath::mulX(transformA, proxyA.getVertex(cache.indexA[0]));
    // Here the axis must point from B's face towards A, the reverse of the e_faceA case.
    if (PhMath::dot(pointA - pointB, normal) < 0) m_axis.negativeSelf();
}

double PhSeparationFunction::evaluate(const PhTransform& transformA, const PhTransform& transformB) const {
    switch (m_type) {
    case e_points: {
        // The transposed rotation brings the world axis into each proxy's own frame, where its
        // vertices are stored. B is searched along the opposite direction, so the two support
        // vertices are the ones that face each other.
        PhVec2 axisA = PhMath::mulTMV(transformA.R, m_axis);
        PhVec2 axisB = PhMath::mulTMV(transformB.R, -m_axis);
        PhVec2 pointA = PhMath::mulX(transformA, m_proxyA->getSupportVertex(axisA));
        PhVec2 pointB = PhMath::mulX(transformB, m_proxyB->getSupportVertex(axisB));
        return PhMath::dot(pointB - pointA, m_axis);
    }
    case e_faceA: {
        PhVec2 normal = PhMath::mulMV(transformA.R, m_axis);
        PhVec2 pointA = PhMath::mulX(transformA, m_localPoint);
        PhVec2 axisB = PhMath::mulTMV(transformB.R, -normal);
        PhVec2 pointB = PhMath::mulX(transformB, m_proxyB->getSupportVertex(axisB));
        // The face's midpoint stands for the whole face, because sliding along the face does not
        // change the dot product. With a face at height 1, normal (0,1) and B's deepest vertex at
        // height 1.25, the result is 0.25; at height 0.9 it is -0.1.
        return PhMath::dot(pointB - pointA, normal);
    }
    case e_faceB: {
        PhVec2 normal = PhMath::mulMV(transformB.R, m_axis);
        PhVec2 pointB = PhMath::mulX(transformB, m_localPoint);
        PhVec2 axisA = PhMath::mulTMV(transformA.R, -normal);
        PhVec2 pointA = PhMath::mulX(transformA, m_proxyA->getSupportVertex(axisA));
        return PhMath::dot(pointA - pointB, normal);
    }
    default:
        PhSettings::phAssert(false);
        return 0;
    }
}

namespace {

rt::Dynamic separationProxy(const PhDistanceProxy* proxy) {
    // The const is cast away because the by-name side takes a mutable object. A null proxy reads
    // as an empty value.
    return proxy ? rt::toDynamic(const_cast<PhDistanceProxy*>(proxy)) : rt::Dynamic();
}

} // namespace

void PhSeparationFunction::describe(rt::ClassBuilder<PhSeparationFunction>& c) {
    namespace ba = common::math::boxargs;
    using common::math::PhTransform;
    using T = PhSeparationFunction;
    c.name("physics.collision.PhSeparationFunction")
        // The function points at the proxies it is given, so it keeps them alive.
        .rawMethod("initialize", [](T& f, const rt::Args& a) {
            const char* routine = "PhSeparationFunction.initialize";
            auto& cache = ba::ref<PhSimplexCache>(a, 0, routine);
            auto& proxyA = ba::ref<PhDistanceProxy>(a, 1, routine);
            auto& proxyB = ba::ref<PhDistanceProxy>(a, 3, routine);
            f.initialize(cache, proxyA, ba::value<PhTransform>(a, 2), proxyB, ba::value<PhTransform>(a, 4));
            f.m_heldA = a[1].object();
            f.m_heldB = a[3].object();
            return rt::Dynamic();
        })
        .rawMethod("evaluate", [](T& f, const rt::Args& a) {
            // evaluate dereferences the proxies without a check, so a function that was never
            // initialized is stopped here.
            if (!f.m_proxyA || !f.m_proxyB) throw rt::TextError("PhSeparationFunction.evaluate: no proxies");
            return rt::Dynamic(f.evaluate(ba::value<PhTransform>(a, 0), ba::value<PhTransform>(a, 1)));
        })
        .property("m_proxyA", [](T& f) { return separationProxy(f.m_proxyA); },
                  [](T& f, const rt::Dynamic& v) {
                      auto proxy = v.objectAs<PhDistanceProxy>();
                      // The pointer and its holder change together, so the proxy in use stays
                      // alive. A value that is no proxy clears both, and evaluate by name then
                      // throws.
                      f.m_proxyA = proxy.get();
                      f.m_heldA = proxy;
                  })
        .property("m_proxyB", [](T& f) { return separationProxy(f.m_proxyB); },
                  [](T& f, const rt::Dynamic& v) {
                      auto proxy = v.objectAs<PhDistanceProxy>();
                      f.m_proxyB = proxy.get();
                      f.m_heldB = proxy;
                  })
        .field("m_type", &T::m_type)
        .field("m_localPoint", &T::m_localPoint)
        .field("m_axis", &T::m_axis)
        .staticField("e_points", &T::e_points)
        .staticField("e_faceA", &T::e_faceA)
        .staticField("e_faceB", &T::e_faceB);
}

} // namespace physics::collision
