/*
 * Keeps the working simplex of the GJK distance algorithm, whose vertices are differences between
 * a point of B and a point of A. A run begins with readCache, which rebuilds the simplex from an
 * earlier query or starts it from one vertex. The solve step then reduces it to the part nearest
 * the origin and sets the weights, which the closest point and the witness points are computed
 * from. The search direction tells where to look for the next vertex, and writeCache stores the
 * indices for a later run. m_count decides which slots are valid, and the survivors always fill
 * the first ones.
 */
#include "physics/collision/PhSimplex.h"

#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

void PhSimplex::readCache(const PhSimplexCache& cache, const PhDistanceProxy& proxyA, const PhTransform& transformA,
                          const PhDistanceProxy& proxyB, const PhTransform& transformB) {
    PhSettings::phAssert(0 <= cache.count && cache.count <= 3);
    m_count = cache.count;
    for (int32_t i = 0; i < m_count; ++i) {
        PhSimplexVertex& v = m_vertices[i];
        v.indexA = cache.indexA[i];
        v.indexB = cache.indexB[i];
        v.wA = PhMath::mulX(transformA, proxyA.getVertex(v.indexA));
        v.wB = PhMath::mulX(transformB, proxyB.getVertex(v.indexB));
        v.w = v.wB - v.wA;
        // The weights have no meaning until solve2 or solve3 has run.
        v.a = 0;
    }
    if (m_count > 1) {
        double metric1 = cache.metric;
        double metric2 = getMetric();
        // The cached simplex is dropped when its size has changed too much since it was stored. A
        // segment cached with length 2 is kept between 1 and 4, while 0.9 or 4.1 starts afresh.
        // The last test rejects a collapsed simplex, which gives no usable direction.
        if (metric2 < 0.5 * metric1 || 2.0 * metric1 < metric2 || metric2 < PhMath::MIN_VALUE) m_count = 0;
    }
    // Reached for an empty cache as well as a rejected one. Vertex 0 of each proxy is an arbitrary
    // start that GJK improves on.
    if (m_count == 0) {
        PhSimplexVertex& v = m_vertices[0];
        v.indexA = 0;
        v.indexB = 0;
        v.wA = PhMath::mulX(transformA, proxyA.getVertex(0));
        v.wB = PhMath::mulX(transformB, proxyB.getVertex(0));
        v.w = v.wB - v.wA;
        m_count = 1;
    }
}

void PhSimplex::writeCache(PhSimplexCache& cache) const {
    // The metric is stored so that readCache can compare it with the size under new transforms.
    cache.metric = getMetric();
    cache.count = m_count;
    for (int32_t i = 0; i < m_count; ++i) {
        cache.indexA[i] = m_vertices[i].indexA;
        cache.indexB[i] = m_vertices[i].indexB;
    }
}

PhVec2 PhSimplex::getSearchDirection() const {
    if (m_count == 1) return -m_vertices[0].w;
    PhSettings::phAssert(m_count == 2);
    PhVec2 e12 = m_vertices[1].w - m_vertices[0].w;
    // The sign tells on which side of the segment the origin lies, and the perpendicular on that
    // side is returned, not normalized. For w1 = (-1,-1) and w2 = (1,-1), the edge is (2,0), the
    // cross product 2 and the direction (0,2), up towards the origin.
    double sgn = PhMath::crossVV(e12, -m_vertices[0].w);
    return sgn > 0 ? PhVec2(-e12.y, e12.x) : PhVec2(e12.y, -e12.x);
}

PhVec2 PhSimplex::getClosestPoint() const {
    // A single vertex is used without its weight.
    if (m_count == 1) return m_vertices[0].w;
    PhSettings::phAssert(m_count == 2);
    return m_vertices[0].a * m_vertices[0].w + m_vertices[1].a * m_vertices[1].w;
}

void PhSimplex::getWitnessPoints(PhVec2& pA, PhVec2& pB) const {
    const PhSimplexVertex& v1 = m_vertices[0];
    const PhSimplexVertex& v2 = m_vertices[1];
    const PhSimplexVertex& v3 = m_vertices[2];
    switch (m_count) {
    case 1:
        pA = v1.wA;
        pB = v1.wB;
        return;
    case 2:
        pA = v1.a * v1.wA + v2.a * v2.wA;
        pB = v1.a * v1.wB + v2.a * v2.wB;
        return;
    case 3:
        pA = v1.a * v1.wA + v2.a * v2.wA + v3.a * v3.wA;
        // A triangle is kept when it encloses the origin, so the weighted difference between the
        // shapes is zero and both witness points coincide. Copying keeps rounding from separating
        // them.
        pB = pA;
        return;
    default:
        PhSettings::phAssert(false);
    }
}

double PhSimplex::getMetric() const {
    switch (m_count) {
    case 1:
        return 0;
    case 2:
        return (m_vertices[0].w - m_vertices[1].w).length();
    case 3:
        // Twice the signed area of the triangle, so the sign depends on the winding.
        return PhMath::crossVV(m_vertices[1].w - m_vertices[0].w, m_vertices[2].w - m_vertices[0].w);
    default:
        PhSettings::phAssert(false);
        return 0;
    }
}

// Projects the origin onto the segment. For w1 = (-1,1) and w2 = (3,1), d12_1 is 12 and d12_2 is
// 4, giving weights 0.75 and 0.25 and the closest point (0,1).
void PhSimplex::solve2() {
    const PhVec2 w1 = m_vertices[0].w;
    const PhVec2 w2 = m_vertices[1].w;
    PhVec2 e12 = w2 - w1;
    double d12_2 = -PhMath::dot(w1, e12);
    // The origin lies behind w1. Coincident vertices also end here, since a zero edge makes d12_2
    // zero, and so the division below never sees a zero sum.
    if (d12_2 <= 0) {
        m_vertices[0].a = 1;
        m_count = 1;
        return;
    }
    double d12_1 = PhMath::dot(w2, e12);
    if (d12_1 <= 0) {
        m_vertices[1].a = 1;
        m_count = 1;
        // The survivor moves to slot 0, the one that single-vertex code reads.
        m_vertices[0].set(m_vertices[1]);
        return;
    }
    double inv = 1.0 / (d12_1 + d12_2);
    m_vertices[0].a = d12_1 * inv;
    m_vertices[1].a = d12_2 * inv;
    m_count = 2;
}

// Finds which region of the triangle the origin falls in: a corner, an edge or the interior. The
// d12, d13 and d23 pairs place it along each edge as in solve2, and the d123 values tell whether
// it is inside or beyond the edge opposite each vertex.
void PhSimplex::solve3() {
    const PhVec2 w1 = m_vertices[0].w;
    const PhVec2 w2 = m_vertices[1].w;
    const PhVec2 w3 = m_vertices[2].w;
    PhVec2 e12 = w2 - w1;
    double d12_1 = PhMath::dot(w2, e12);
    double d12_2 = -PhMath::dot(w1, e12);
    PhVec2 e13 = w3 - w1;
    double d13_1 = PhMath::dot(w3, e13);
    double d13_2 = -PhMath::dot(w1, e13);
    PhVec2 e23 = w3 - w2;
    double d23_1 = PhMath::dot(w3, e23);
    double d23_2 = -PhMath::dot(w2, e23);
    double area123 = PhMath::crossVV(e12, e13);
    // Multiplying by the area cancels the winding, so an inside origin gives positive values for
    // clockwise and counter-clockwise triangles alike.
    double d123_1 = area123 * PhMath::crossVV(w2, w3);
    double d123_2 = area123 * PhMath::crossVV(w3, w1);
    double d123_3 = area123 * PhMath::crossVV(w1, w2);

    PhSimplexVertex& v1 = m_vertices[0];
    PhSimplexVertex& v2 = m_vertices[1];
    PhSimplexVertex& v3 = m_vertices[2];
    if (d12_2 <= 0 && d13_2 <= 0) {
        v1.a = 1;
        m_count = 1;
    } else if (d12_1 > 0 && d12_2 > 0 && d123_3 <= 0) {
        double inv = 1.0 / (d12_1 + d12_2);
        v1.a = d12_1 * inv;
        v2.a = d12_2 * inv;
        m_count = 2;
    } else if (d13_1 > 0 && d13_2 > 0 && d123_2 <= 0) {
        double inv = 1.0 / (d13_1 + d13_2);
        v1.a = d13_1 * inv;
        v3.a = d13_2 * inv;
        m_count = 2;
        // Edge 1-3 survives, so vertex 3 takes the slot of the dropped vertex 2.
        v2.set(v3);
    } else if (d12_1 <= 0 && d23_2 <= 0) {
        v2.a = 1;
        m_count = 1;
        v1.set(v2);
    } else if (d13_1 <= 0 && d23_1 <= 0) {
        v3.a = 1;
        m_count = 1;
        v1.set(v3);
    } else if (d23_1 > 0 && d23_2 > 0 && d123_1 <= 0) {
        double inv = 1.0 / (d23_1 + d23_2);
        v2.a = d23_1 * inv;
        v3.a = d23_2 * inv;
        m_count = 2;
        // Vertex 3 replaces the dropped vertex 1, which leaves the edge in the order 3, 2.
        v1.set(v3);
    } else {
        // For (-1,-1), (1,-1) and (0,1) the three values are 4, 4 and 8, so the weights are 0.25,
        // 0.25 and 0.5, and the weighted sum is the origin.
        double inv = 1.0 / (d123_1 + d123_2 + d123_3);
        v1.a = d123_1 * inv;
        v2.a = d123_2 * inv;
        v3.a = d123_3 * inv;
        m_count = 3;
    }
}

void PhSimplex::describe(rt::ClassBuilder<PhSimplex>& c) {
    namespace ba = common::math::boxargs;
    using common::math::PhTransform;
    using common::math::PhVec2Object;
    using T = PhSimplex;
    c.name("physics.collision.PhSimplex")
        .rawMethod("readCache", [](T& s, const rt::Args& a) {
            const char* routine = "PhSimplex.readCache";
            // The simplex keeps indices and computed points but no pointer to the proxies, so
            // nothing has to be held after the call.
            s.readCache(ba::ref<PhSimplexCache>(a, 0, routine), ba::ref<PhDistanceProxy>(a, 1, routine),
                        ba::value<PhTransform>(a, 2), ba::ref<PhDistanceProxy>(a, 3, routine), ba::value<PhTransform>(a, 4));
            return rt::Dynamic();
        })
        .rawMethod("writeCache", [](T& s, const rt::Args& a) {
            s.writeCache(ba::ref<PhSimplexCache>(a, 0, "PhSimplex.writeCache"));
            return rt::Dynamic();
        })
        .rawMethod("getSearchDirection", [](T& s, const rt::Args&) { return rt::toDynamic(s.getSearchDirection()); })
        .rawMethod("getClosestPoint", [](T& s, const rt::Args&) { return rt::toDynamic(s.getClosestPoint()); })
        .rawMethod("getWitnessPoints", [](T& s, const rt::Args& a) {
            auto& pA = ba::out<PhVec2Object>(a, 0, "PhSimplex.getWitnessPoints");
            auto& pB = ba::out<PhVec2Object>(a, 1, "PhSimplex.getWitnessPoints");
            // The results are written into the two vector objects the caller passed in.
            s.getWitnessPoints(pA.value, pB.value);
            return rt::Dynamic();
        })
        .method("getMetric", &T::getMetric)
        .method("solve2", &T::solve2)
        .method("solve3", &T::solve3)
        .property("m_v1", [](T& s) { return ba::member(s, s.m_v1()); },
                  [](T& s, const rt::Dynamic& v) { ba::assign(s.m_v1(), v); })
        .property("m_v2", [](T& s) { return ba::member(s, s.m_v2()); },
                  [](T& s, const rt::Dynamic& v) { ba::assign(s.m_v2(), v); })
        .property("m_v3", [](T& s) { return ba::member(s, s.m_v3()); },
                  [](T& s, const rt::Dynamic& v) { ba::assign(s.m_v3(), v); })
        // Always the three vertices, in order.
        .property("m_vertices", [](T& s) {
            auto list = rt::Array::make();
            // This property has no setter; single vertices are written through m_v1, m_v2 and
            // m_v3.
            for (PhSimplexVertex& v : s.m_vertices) list->push(ba::member(s, v));
            return rt::Dynamic(list);
        })
        .countField("m_count", &T::m_count, 3);
}

} // namespace physics::collision
