// PhWorld's spatial queries and ray casts, answered through the broad phase.
#include "physics/dynamics/PhWorld.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/PhSettings.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics {

using collision::PhAABB;
using common::PhSettings;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {
// A world's broad phase holds only its fixtures' proxies. A callback may give the world another
// one, and by name anything may be put in the old one from then on: its user data is checked.
PhFixture* queryFixtureOf(const collision::IBroadPhase& bp, const PhWorld& world, const rt::Dynamic& userData) {
    if (bp.m_owner == &world) return static_cast<PhFixture*>(userData.object().get());
    return userData.objectAs<PhFixture>().get();
}

// A callback (one given by name too) may destroy bodies or fixtures while the query runs: a proxy
// reached after that may have no fixture, or one without shape or body, and is passed over.
bool placedForQuery(const PhFixture* f) { return f && f->m_shape && f->m_body; }
} // namespace

void PhWorld::queryAABB(const QueryCallback& callback, const PhAABB& aabb) {
    // Held for the call: a callback may replace the broad phase and step, or let go of the world.
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    const rt::Ref<collision::IBroadPhase> held = m_contactManager.m_broadPhase;
    auto& bp = *held;
    bp.query(
        [&](collision::PhDynamicTreeNode* proxy) {
            PhFixture* f = queryFixtureOf(bp, *this, bp.getUserData(proxy));
            return f ? callback(f) : true;
        },
        aabb);
}

void PhWorld::queryShape(const QueryCallback& callback, const collision::shapes::PhShape& shape,
                         const PhTransform* transform) {
    PhTransform identity;
    identity.setIdentity();
    const PhTransform& xf = transform ? *transform : identity;
    PhAABB box;
    shape.computeAABB(box, xf);
    // Held for the call: a callback may replace the broad phase and step, or let go of the world.
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    const rt::Ref<collision::IBroadPhase> held = m_contactManager.m_broadPhase;
    auto& bp = *held;
    bp.query(
        [&](collision::PhDynamicTreeNode* proxy) {
            PhFixture* f = queryFixtureOf(bp, *this, bp.getUserData(proxy));
            if (!placedForQuery(f)) return true;
            if (!collision::shapes::PhShape::testOverlap(shape, xf, *f->getShape(), f->getBody()->getTransform())) {
                return true;
            }
            return callback(f);
        },
        box);
}

void PhWorld::queryPoint(const QueryCallback& callback, const PhVec2& point) {
    const double slop = PhSettings::ph_linearSlop;
    const PhAABB box(PhVec2(point.x - slop, point.y - slop), PhVec2(point.x + slop, point.y + slop));
    // Held for the call: a callback may replace the broad phase and step, or let go of the world.
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    const rt::Ref<collision::IBroadPhase> held = m_contactManager.m_broadPhase;
    auto& bp = *held;
    bp.query(
        [&](collision::PhDynamicTreeNode* proxy) {
            PhFixture* f = queryFixtureOf(bp, *this, bp.getUserData(proxy));
            if (!placedForQuery(f) || !f->testPoint(point)) return true;
            return callback(f);
        },
        box);
}

void PhWorld::rayCast(const RayCastCallback& callback, const PhVec2& point1, const PhVec2& point2) {
    collision::PhRayCastOutput output;
    const collision::PhRayCastInput input(point1, point2, 1);
    // Held for the call: a callback may replace the broad phase and step, or let go of the world.
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    const rt::Ref<collision::IBroadPhase> held = m_contactManager.m_broadPhase;
    auto& bp = *held;
    bp.rayCast(
        [&](const collision::PhRayCastInput& subInput, collision::PhDynamicTreeNode* proxy) {
            PhFixture* f = queryFixtureOf(bp, *this, bp.getUserData(proxy));
            if (!placedForQuery(f) || !f->rayCast(output, subInput)) return subInput.maxFraction;
            const double fr = output.fraction;
            const PhVec2 point((1 - fr) * point1.x + fr * point2.x, (1 - fr) * point1.y + fr * point2.y);
            return callback(f, point, output.normal, fr);
        },
        input);
}

PhFixture* PhWorld::rayCastOne(const PhVec2& point1, const PhVec2& point2) {
    PhFixture* result = nullptr;
    rayCast(
        [&](PhFixture* f, const PhVec2&, const PhVec2&, double fraction) {
            result = f;
            return fraction;
        },
        point1, point2);
    return result;
}

std::vector<PhFixture*> PhWorld::rayCastAll(const PhVec2& point1, const PhVec2& point2) {
    std::vector<PhFixture*> result;
    rayCast(
        [&](PhFixture* f, const PhVec2&, const PhVec2&, double) {
            result.push_back(f);
            return 1.0;
        },
        point1, point2);
    return result;
}

} // namespace physics::dynamics
