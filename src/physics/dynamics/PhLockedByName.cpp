/*
 * Finds the world behind a fixture, body, joint or contact by following its links, taking a hold
 * on each object before reading the next pointer from it, so that a missing link ends the walk
 * with null.
 */
#include "physics/dynamics/PhLockedByName.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::byname {

bool worldLocked(const rt::Object& world) { return static_cast<const PhWorld&>(world).isLocked(); }

rt::Ref<rt::Object> heldWorld(const PhWorld* world) { return rt::lockAs<PhWorld>(world); }

rt::Ref<rt::Object> worldOfBody(const PhBody* body) {
    rt::Ref<PhBody> held = rt::lockAs<PhBody>(body);
    return held ? heldWorld(held->m_world) : nullptr;
}

rt::Ref<rt::Object> worldOfFixture(const PhFixture* fixture) {
    rt::Ref<PhFixture> held = rt::lockAs<PhFixture>(fixture);
    return held ? worldOfBody(held->m_body) : nullptr;
}

rt::Ref<rt::Object> worldOfJoint(const joints::PhJoint* joint) {
    rt::Ref<joints::PhJoint> held = rt::lockAs<joints::PhJoint>(joint);
    if (!held) return nullptr;
    rt::Ref<rt::Object> world = worldOfBody(held->m_bodyA);
    // Body A may already be out of its world while body B is still in one; B's world is then the
    // answer.
    return world ? world : worldOfBody(held->m_bodyB);
}

rt::Ref<rt::Object> worldOfContact(const contacts::PhContact* contact) {
    rt::Ref<contacts::PhContact> held = rt::lockAs<contacts::PhContact>(contact);
    if (!held) return nullptr;
    rt::Ref<rt::Object> world = worldOfFixture(held->m_fixtureA);
    return world ? world : worldOfFixture(held->m_fixtureB);
}

// Counts instead of setting a flag, so pairs can nest: taken at depth 1 it goes to 2 and back to
// 1, not to 0.
void setWorldLocked(rt::Object& world, bool locked) {
    // The cast is unchecked: the owner passed in must be a PhWorld.
    auto& w = static_cast<PhWorld&>(world);
    // Taken and given back in pairs by rt::OwnerLock: one level of the world's lock depth.
    w.m_lockDepth += locked ? 1 : -1;
}

} // namespace physics::dynamics::byname
