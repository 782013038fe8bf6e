/*
 * Gives shapes their neutral default answers, tests two shapes for overlap, and publishes the
 * common shape interface by name. A derived shape overrides the queries it supports; the by-name
 * wrappers call them through the base class, so the override of the actual shape runs. Results
 * that a query writes through a reference go straight into the object the caller passed.
 */
#include "physics/collision/shapes/PhShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace physics::collision::shapes {

using common::math::PhTransform;
using common::math::PhVec2;

// The base has no geometry to duplicate, so a caller holding a shape of a kind without its own
// copy gets null.
rt::Ref<PhShape> PhShape::copy() const { return nullptr; }

// Only the radius is common to all shapes. Overrides call this first and then copy their own
// geometry; the kind stays as it was.
void PhShape::set(const PhShape& other) { m_radius = other.m_radius; }

bool PhShape::testPoint(const PhTransform&, const PhVec2&) const { return false; }

bool PhShape::rayCast(PhRayCastOutput&, const PhRayCastInput&, const PhTransform&) const { return false; }

// The box is not written, so after this default the caller still sees whatever bounds it held
// before.
void PhShape::computeAABB(PhAABB&, const PhTransform&) const {}

void PhShape::computeMass(PhMassData&, double) const {}

// Reports nothing submerged and leaves the centroid argument unwritten.
double PhShape::computeSubmergedArea(const PhVec2&, double, const PhTransform&, PhVec2&) const { return 0; }

// Overlap is decided by distance: each shape is wrapped in a proxy, and the pair counts as
// overlapping when the distance found is practically zero. Input, cache and output are local, so
// no call depends on an earlier one.
bool PhShape::testOverlap(const PhShape& shape1, const PhTransform& transform1, const PhShape& shape2,
                          const PhTransform& transform2) {
    PhDistanceInput input;
    input.proxyA.set(shape1);
    input.proxyB.set(shape2);
    input.transformA = transform1;
    input.transformB = transform2;
    // Brings each shape's radius into the distance, so the skins count as part of the shapes.
    input.useRadii = true;
    PhSimplexCache cache;
    PhDistanceOutput output;
    PhDistance::distance(output, cache, input);
    // The small margin absorbs rounding, so shapes that just touch are reported as overlapping.
    return output.distance < 10.0 * common::math::PhMath::MIN_VALUE;
}

namespace {

namespace ba = common::math::boxargs;
using common::math::PhVec2Object;

// The class's scratch objects of the distance query, made on first use and kept for the run;
// the overlap test makes its own and leaves these alone.
rt::Ref<PhDistanceInput> s_distanceInput() {
    // A function-local static is built once, on the first call, and each later call returns the
    // same object. Anything written into it by name therefore remains there for the next reader.
    static const rt::Ref<PhDistanceInput> held = std::make_shared<PhDistanceInput>();
    return held;
}
// This proxy is a separate object from the proxyA inside the scratch input, so filling one does
// not fill the other. The same holds for s_proxyB.
rt::Ref<PhDistanceProxy> s_proxyA() {
    static const rt::Ref<PhDistanceProxy> held = std::make_shared<PhDistanceProxy>();
    return held;
}
rt::Ref<PhDistanceProxy> s_proxyB() {
    static const rt::Ref<PhDistanceProxy> held = std::make_shared<PhDistanceProxy>();
    return held;
}
rt::Ref<PhSimplexCache> s_simplexCache() {
    static const rt::Ref<PhSimplexCache> held = std::make_shared<PhSimplexCache>();
    return held;
}
rt::Ref<PhDistanceOutput> s_distanceOutput() {
    static const rt::Ref<PhDistanceOutput> held = std::make_shared<PhDistanceOutput>();
    return held;
}

} // namespace

void PhShape::describe(rt::ClassBuilder<PhShape>& c) {
    c.name("physics.collision.shapes.PhShape")
        // The kind decides how contacts and proxies read the shape: it is the class's, not a script's.
        .property("m_type", [](PhShape& s) { return rt::Dynamic(s.m_type); },
                  [](PhShape& s, const rt::Dynamic&) {
                      // Writing raises an error instead of being ignored, and the message names
                      // the class of the actual shape.
                      rt::readOnlyError(rt::detail::memberName(s.getClass(), "m_type"), "a shape's kind is its class");
                  })
        .field("m_radius", &PhShape::m_radius)
        .method("copy", &PhShape::copy)
        .rawMethod("set",
                   [](PhShape& s, const rt::Args& a) {
                       // A missing argument, or one that is not a shape, leaves the shape
                       // unchanged without an error. The call is virtual, so a polygon given
                       // another polygon takes its outline as well as its radius.
                       if (auto other = a.empty() ? nullptr : a[0].objectAs<PhShape>()) s.set(*other);
                       return rt::Dynamic();
                   })
        .method("getType", &PhShape::getType)
        .rawMethod("testPoint", [](PhShape& s, const rt::Args& a) {
            return rt::Dynamic(s.testPoint(ba::value<PhTransform>(a, 0), ba::value<PhVec2>(a, 1)));
        })
        .rawMethod("rayCast", [](PhShape& s, const rt::Args& a) {
            // Output and input are taken by reference, so the fraction and normal of a hit appear
            // in the caller's own object. The returned flag must be checked first, because a
            // polygon that is missed writes nothing there.
            auto& output = ba::ref<PhRayCastOutput>(a, 0, "PhShape.rayCast");
            const auto& input = ba::ref<PhRayCastInput>(a, 1, "PhShape.rayCast");
            return rt::Dynamic(s.rayCast(output, input, ba::value<PhTransform>(a, 2)));
        })
        // The box is the caller's own, written in place.
        .rawMethod("computeAABB", [](PhShape& s, const rt::Args& a) {
            auto& box = ba::ref<PhAABBObject>(a, 0, "PhShape.computeAABB");
            s.computeAABB(*box.value, ba::value<PhTransform>(a, 1));
            return rt::Dynamic();
        })
        .rawMethod("computeMass", [](PhShape& s, const rt::Args& a) {
            // The mass data object is filled in place, and nothing is returned.
            s.computeMass(ba::ref<PhMassData>(a, 0, "PhShape.computeMass"), ba::number(a, 1));
            return rt::Dynamic();
        })
        // The centroid goes into the vector box given.
        .rawMethod("computeSubmergedArea", [](PhShape& s, const rt::Args& a) {
            // The vector to fill is the fourth argument, after normal, offset and transform. It
            // keeps its old value when a polygon is wholly dry, so read it only when the area
            // returned is not 0.
            auto& centroid = ba::ref<PhVec2Object>(a, 3, "PhShape.computeSubmergedArea");
            return rt::Dynamic(s.computeSubmergedArea(ba::value<PhVec2>(a, 0), ba::number(a, 1),
                                                      ba::value<PhTransform>(a, 2), centroid.value));
        })
        .rawStaticMethod("testOverlap", [](const rt::Args& a) {
            // Arguments alternate, each shape followed by its own transform, which is why the
            // shapes sit at positions 0 and 2.
            const auto& shape1 = ba::ref<PhShape>(a, 0, "PhShape.testOverlap");
            const auto& shape2 = ba::ref<PhShape>(a, 2, "PhShape.testOverlap");
            return rt::Dynamic(testOverlap(shape1, ba::value<PhTransform>(a, 1), shape2, ba::value<PhTransform>(a, 3)));
        })
        .staticProperty("distanceInput", [] { return rt::Dynamic(rt::Ref<rt::Object>(s_distanceInput())); })
        .staticProperty("proxyA", [] { return rt::Dynamic(rt::Ref<rt::Object>(s_proxyA())); })
        .staticProperty("proxyB", [] { return rt::Dynamic(rt::Ref<rt::Object>(s_proxyB())); })
        .staticProperty("simplexCache", [] { return rt::Dynamic(rt::Ref<rt::Object>(s_simplexCache())); })
        .staticProperty("distanceOutput", [] { return rt::Dynamic(rt::Ref<rt::Object>(s_distanceOutput())); })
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
