/*
 * Finds the closest points of two convex vertex sets by running GJK on their difference, B minus
 * A. A call starts from the cached simplex, then alternates between solving the simplex for the
 * point nearest the origin and adding a support vertex, until the origin is enclosed, a vertex
 * repeats or the step limit is reached. The witness points and the cache are written next, and the
 * radii are applied last, so the cache does not depend on them.
 */
#include "physics/collision/PhDistance.h"

#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhSimplex.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

// Running totals over all calls, except ph_gjkMaxIters, which holds the largest step count of a
// single call. The routine's result does not depend on them.
int32_t PhDistance::ph_gjkCalls = 0;
int32_t PhDistance::ph_gjkIters = 0;
int32_t PhDistance::ph_gjkMaxIters = 0;

void PhDistance::distance(PhDistanceOutput& output, PhSimplexCache& cache, const PhDistanceInput& input) {
    ++ph_gjkCalls;
    const PhDistanceProxy& proxyA = input.proxyA;
    const PhDistanceProxy& proxyB = input.proxyB;
    const auto& transformA = input.transformA;
    const auto& transformB = input.transformB;

    // A simplex of its own per call keeps the routine re-entrant.
    PhSimplex simplex;
    simplex.readCache(cache, proxyA, transformA, proxyB, transformB);

    // Vertex index pairs of the simplex as it stood before solving, used below to recognise a
    // repeated support vertex.
    int32_t saveA[3];
    int32_t saveB[3];
    int32_t iter = 0;
    for (;;) {
        // Taken before solving because the solver may drop vertices and lower m_count; the repeat
        // test must still see the dropped ones, or the search could cycle between them.
        const int32_t saveCount = simplex.m_count;
        for (int32_t i = 0; i < saveCount; ++i) {
            saveA[i] = simplex.m_vertices[i].indexA;
            saveB[i] = simplex.m_vertices[i].indexB;
        }
        if (simplex.m_count == 2) {
            simplex.solve2();
        } else if (simplex.m_count == 3) {
            simplex.solve3();
        } else {
            PhSettings::phAssert(simplex.m_count == 1);
        }
        // The origin is inside the triangle: the vertex sets overlap.
        if (simplex.m_count == 3) break;

        PhVec2 d = simplex.getSearchDirection();
        // The next free slot, at most index 2 since a full triangle has already left the loop. It
        // joins the simplex only when m_count is raised below.
        PhSimplexVertex& vertex = simplex.m_vertices[simplex.m_count];
        // The vertex of B minus A farthest along d pairs A's support along -d with B's along d.
        // The proxies store local vertices, so d is first turned into each body's frame by the
        // transposed rotation.
        vertex.indexA = proxyA.getSupport(PhMath::mulTMV(transformA.R, -d));
        vertex.wA = PhMath::mulX(transformA, proxyA.getVertex(vertex.indexA));
        vertex.indexB = proxyB.getSupport(PhMath::mulTMV(transformB.R, d));
        vertex.wB = PhMath::mulX(transformB, proxyB.getVertex(vertex.indexB));
        vertex.w = vertex.wB - vertex.wA;
        ++iter;
        ++ph_gjkIters;

        // No new support point: the search has converged.
        bool duplicate = false;
        for (int32_t i = 0; i < saveCount; ++i) {
            if (vertex.indexA == saveA[i] && vertex.indexB == saveB[i]) {
                duplicate = true;
                break;
            }
        }
        if (duplicate) break;
        ++simplex.m_count;
        // Bounds the work at k_maxIters, 20 support steps, even if new vertices keep turning up.
        if (iter >= k_maxIters) break;
    }
    // iter is still 0 when the cached simplex already enclosed the origin.
    ph_gjkMaxIters = ph_gjkMaxIters > iter ? ph_gjkMaxIters : iter;

    simplex.getWitnessPoints(output.pointA, output.pointB);
    output.distance = PhMath::distance(output.pointA, output.pointB);
    output.iterations = iter;
    simplex.writeCache(cache);

    // Without radii the result stays the distance between the bare vertex sets.
    if (!input.useRadii) return;
    const double rA = proxyA.m_radius;
    const double rB = proxyB.m_radius;
    // Rounded shapes still apart: each point moves onto its own surface. With a distance of 4, rA
    // 0.5 and rB 1, the distance becomes 2.5, pointA moves 0.5 towards B and pointB moves 1
    // towards A.
    if (output.distance > rA + rB && output.distance > PhMath::MIN_VALUE) {
        output.distance -= rA + rB;
        PhVec2 normal = output.pointB - output.pointA;
        normal.normalize();
        output.pointA.add(rA * normal);
        output.pointB.subtract(rB * normal);
        return;
    }
    // The rounded shapes touch or overlap, for instance at distance 1 with radii 0.5 and 1, so
    // both points become the midpoint and the distance is 0.
    PhVec2 p = 0.5 * (output.pointA + output.pointB);
    output.pointA = p;
    output.pointB = p;
    output.distance = 0;
}

namespace {

// The class's shared simplex and save lists, reachable by name. The routine itself works in a
// simplex of its own per call, so it may be re-entered; these hold nothing of any call.
const rt::Ref<PhSimplex>& distanceSharedSimplex() {
    // Created on the first request and then handed out again, so a script gets the same object
    // each time.
    static const rt::Ref<PhSimplex> held = std::make_shared<PhSimplex>();
    return held;
}
const rt::Ref<rt::Array>& distanceSaveList(int which) {
    static const rt::Ref<rt::Array> saveA = rt::Array::make();
    static const rt::Ref<rt::Array> saveB = rt::Array::make();
    return which == 0 ? saveA : saveB;
}

} // namespace

void PhDistance::describe(rt::ClassBuilder<PhDistance>& c) {
    namespace ba = common::math::boxargs;
    c.name("physics.collision.PhDistance")
        .staticField("ph_gjkCalls", &PhDistance::ph_gjkCalls)
        .staticField("ph_gjkIters", &PhDistance::ph_gjkIters)
        .staticField("ph_gjkMaxIters", &PhDistance::ph_gjkMaxIters)
        .staticProperty("s_simplex", [] { return rt::Dynamic(rt::Ref<rt::Object>(distanceSharedSimplex())); })
        .staticProperty("s_saveA", [] { return rt::Dynamic(distanceSaveList(0)); })
        .staticProperty("s_saveB", [] { return rt::Dynamic(distanceSaveList(1)); })
        .rawStaticMethod("distance", [](const rt::Args& a) {
            // Passed along with each argument lookup; the order is output, cache, input, as in the
            // C++ call.
            const char* routine = "PhDistance.distance";
            distance(ba::ref<PhDistanceOutput>(a, 0, routine), ba::ref<PhSimplexCache>(a, 1, routine),
                     ba::ref<PhDistanceInput>(a, 2, routine));
            return rt::Dynamic();
        });
}

} // namespace physics::collision
