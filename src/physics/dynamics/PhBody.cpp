/*
 * Rigid body state and the operations that change it: placement, velocity, mass, sleep, activity
 * and the list of attached fixtures. A body's origin transform (m_xf) and its sweep (centre of
 * mass and angle at the start and end of a motion) describe the same pose, so code that writes one
 * brings the other into line. Changes to the fixture list go together with contacts, broad phase
 * proxies and mass data, and contacts end before a fixture changes body. Ending contacts calls out
 * to listeners that may destroy bodies or fixtures, so those paths hold strong references, test
 * m_world again afterwards and raise collected errors last. The closing part registers the class
 * for access by name and lists what may be used while the world is in its step.
 */
#include "physics/dynamics/PhBody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/common/math/PhSweepObject.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhEdgesByName.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace physics::dynamics {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

// Scratch transform shared by every body: synchronizeFixtures overwrites it on each call, so its
// contents mean nothing between calls and two threads must not synchronize bodies at once.
PhTransform PhBody::s_xf1;

// Copies the definition's values, so the definition need not outlive the call. The transform is
// filled before the sweep because the sweep's centre is computed from it. No fixture exists yet,
// so the local centre is zero and the world centre equals def.position.
PhBody::PhBody(const PhBodyDef& def, PhWorld* world) {
    if (def.bullet) m_flags |= e_bulletFlag;
    if (def.fixedRotation) m_flags |= e_fixedRotationFlag;
    if (def.allowSleep) m_flags |= e_allowSleepFlag;
    if (def.awake) m_flags |= e_awakeFlag;
    if (def.active) m_flags |= e_activeFlag;
    if (def.ignoreGravity) m_flags |= e_ignoreGravityFlag;
    m_world = world;
    m_xf.position = def.position;
    m_xf.R.set(def.angle);
    m_sweep.localCenter.setZero();
    m_sweep.t0 = 1.0;
    // Start and end of the sweep are made equal, for the angle here and the centre below, so a new
    // body has no motion left to cover.
    m_sweep.a0 = m_sweep.a = def.angle;
    m_sweep.c = PhMath::mulX(m_xf, m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
    m_linearVelocity = def.linearVelocity;
    m_angularVelocity = def.angularVelocity;
    m_linearDamping = def.linearDamping;
    m_angularDamping = def.angularDamping;
    m_type = def.type;
    // A dynamic body starts with unit mass so that forces act on it even before it has a fixture
    // with density. Static and kinematic bodies get an inverse mass of 0, which makes an impulse
    // add nothing to their velocity. resetMassData replaces these values later.
    m_mass = m_invMass = (m_type == ph_dynamicBody) ? 1.0 : 0.0;
    m_inertiaScale = def.inertiaScale;
    m_userData = def.userData;
    groupID = def.groupID;
}

// Detaches the body from its controllers. The loop reads the list head afresh each time, so it
// relies on removeEdge taking the edge out of this body's list.
PhBody::~PhBody() {
    while (controllers::PhControllerEdge* e = m_controllerList) {
        // An edge with no controller has nobody to remove it, so the head just moves past it;
        // without this the loop would call through a null pointer.
        if (!e->controller) {
            m_controllerList = e->nextController;
            continue;
        }
        e->controller->removeEdge(e);
    }
}

// Joins the end of e1 to the start of e2 and gives both edges the same corner data. angle1 is the
// direction angle of e1, and the result is that of e2, so a caller building a chain can pass each
// result into the next call. Both references must be non-null, as they are dereferenced at once.
double PhBody::connectEdges(const rt::Ref<collision::shapes::PhEdgeShape>& e1,
                            const rt::Ref<collision::shapes::PhEdgeShape>& e2, double angle1) {
    auto& s1 = *e1;
    auto& s2 = *e2;
    const PhVec2 d2 = s2.getDirectionVector();
    const double angle2 = std::atan2(d2.y, d2.x);
    // Half the turn between the edges sets how far the core vertex slides along e2. For angle1 = 0
    // and a second direction of (0, 1), angle2 is pi/2 and the offset is tan(pi/4) = 1. Parallel
    // edges give 0, which leaves just the step against the normal.
    const double coreOffset = std::tan((angle2 - angle1) * 0.5);
    PhVec2 core = PhMath::mulFV(coreOffset, d2) - s2.getNormalVector();
    // The offset so far is in units of the slop: scaling by ph_toiSlop and adding the shared
    // vertex puts the core point close to the corner, on the side opposite the normal.
    core = PhMath::mulFV(PhSettings::ph_toiSlop, core) + s2.getVertex1();
    // The sum of the two directions, normalized, points midway between them: (1, 0) and (0, 1)
    // give about (0.707, 0.707).
    PhVec2 cornerDir = s1.getDirectionVector() + d2;
    cornerDir.normalize();
    // The corner counts as convex when the first edge runs towards the side the second edge's
    // normal faces. With a first direction of (1, 0) and a second normal of (1, 0) the product is
    // 1, so it is convex; a straight join gives 0 and is not.
    const bool convex = PhMath::dot(s1.getDirectionVector(), s2.getNormalVector()) > 0;
    s1.setNextEdge(e2, core, cornerDir, convex);
    s2.setPrevEdge(e1, core, cornerDir, convex);
    return angle2;
}

// Builds a fixture from the definition, links it to this body and hands it to the world. Returns
// null without changing anything if the body has no world, the world is locked or the body is
// being destroyed. A missing shape is an error and throws.
rt::Ref<PhFixture> PhBody::createFixture(const PhFixtureDef& def) {
    // A body being destroyed has passed its fixture loop, or is in it.
    if (!m_world || m_world->isLocked() || m_dying) return nullptr;
    if (!def.shape) throw rt::TextError("PhBody.createFixture: the definition has no shape");
    auto fixture = std::make_shared<PhFixture>();
    fixture->create(this, m_xf, def);
    // Only an active body's fixtures have proxies. For an inactive body setActive(true) creates
    // them later, walking the same fixture list.
    if (m_flags & e_activeFlag) fixture->createProxy(*m_world->m_contactManager.m_broadPhase, m_xf);
    linkFixture(fixture.get());
    m_world->adoptFixture(fixture);
    // A fixture without positive density adds no mass, so the present mass data, including any
    // given through setMassData, stays as it is.
    if (fixture->m_density > 0) resetMassData();
    // Tells the world that a fixture has come since its last pair search; moveFixtures sets the
    // same flag for fixtures that change body.
    m_world->m_flags |= PhWorld::e_newFixture;
    return fixture;
}

// Shortcut for a fixture that needs just a shape and a density; the other settings keep the
// defaults of PhFixtureDef. Refusals and errors are those of createFixture.
rt::Ref<PhFixture> PhBody::createFixture2(const rt::Ref<collision::shapes::PhShape>& shape, double density) {
    PhFixtureDef def;
    def.shape = shape;
    def.density = density;
    return createFixture(def);
}

// Puts the fixture at the head, so the list runs from newest to oldest. It overwrites f->m_next,
// so a caller moving a fixture must first have taken it out of its old list. The links are raw
// pointers and keep nothing alive.
void PhBody::linkFixture(PhFixture* f) {
    f->m_next = m_fixtureList;
    m_fixtureList = f;
    m_fixtureCount = rt::addInt(m_fixtureCount, 1);
    f->m_body = this;
}

// A strong reference that keeps the world alive across calls that may drop the last other one. It
// is null if there is no world or if the world is not owned by a shared pointer; weak_from_this
// gives an empty result there instead of throwing.
rt::Ref<rt::Object> PhBody::holdWorld() const { return m_world ? m_world->weak_from_this().lock() : nullptr; }

// Takes the fixture out of the body, then ends its contacts, removes its proxy and passes it to
// the world for retirement. It does nothing for a fixture of another body, in a locked world or on
// a dying body.
void PhBody::DestroyFixture(PhFixture* fixture) {
    // A dying body's own loop destroys its fixtures.
    if (!m_world || m_world->isLocked() || m_dying || !fixture || fixture->m_body != this) return;
    // A pointer to the link, not to the fixture, lets the head and a middle element be unlinked by
    // the same assignment.
    PhFixture** link = &m_fixtureList;
    while (*link && *link != fixture) link = &(*link)->m_next;
    if (!*link) return; // not in this body's list: refuse rather than corrupt the count
    // The end-of-contact calls may let go of the world, this body or the fixture, or destroy the
    // body; the fixture goes whole all the same, and then the first error they raised.
    const rt::Ref<rt::Object> world = holdWorld();
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    const rt::Ref<rt::Object> held = fixture->weak_from_this().lock();
    // Kept apart from m_world, which a listener can clear by destroying the body; the steps after
    // the contacts still need the world.
    PhWorld* w = m_world;
    PhCallOutErrors::Scope scope(w->m_contactManager.m_errors);
    *link = fixture->m_next;
    // Runs after the fixture has left the list, so a listener that walks the body's fixtures no
    // longer meets it. The fixture still names its body until the contacts are gone.
    destroyContacts([fixture](const PhFixture* f) { return f == fixture; });
    if (fixture->m_proxy) {
        // A listener may have deactivated the body (which misses this fixture, out of the list) or
        // given the world another broad phase, which keeps the old one and its proxies until the step.
        collision::IBroadPhase& broadPhase = *w->m_contactManager.m_broadPhase;
        if (fixture->m_proxyTree == &broadPhase) {
            fixture->destroyProxy(broadPhase);
        } else {
            // The proxy belongs to a different broad phase from the current one, so it must not be
            // handed to this one; the fixture just forgets it.
            fixture->m_proxy = nullptr;
            fixture->m_proxyTree = nullptr;
        }
    }
    fixture->destroy();
    fixture->m_body = nullptr;
    fixture->m_next = nullptr;
    // A listener that destroyed the body counted its fixtures out already.
    if (m_world) m_fixtureCount = rt::addInt(m_fixtureCount, -1);
    w->retireFixture(fixture);
    // Runs once the fixture is out of the list, so its mass no longer counts. This also replaces
    // any values given through setMassData.
    resetMassData();
    scope.finish();
}

// Ends each contact in which the predicate accepts either fixture. The loop finishes when no match
// is left or when a listener has taken the body out of its world. It relies on destroy unlinking
// the contact from this body's list, since the search would otherwise find the same edge again.
template <class Picks>
void PhBody::destroyContacts(Picks picks) {
    // From the head each time: an end-of-contact call may destroy further contacts, or this body.
    for (;;) {
        contacts::PhContactEdge* e = m_contactList;
        while (e && !picks(e->contact->getFixtureA()) && !picks(e->contact->getFixtureB())) e = e->next;
        if (!e || !m_world) return;
        // The caller raises what a listener or destruction function raised once it is whole.
        PhContactManager& manager = m_world->m_contactManager;
        // The contact is copied out of the edge, as the edge may not outlive the call.
        contacts::PhContact* c = e->contact;
        manager.m_errors.keepFrom([&manager, c] { manager.destroy(c); });
    }
}

// Moves the listed fixtures from this body to another in the same world. Shapes keep their local
// coordinates and are placed by the new body's transform from then on. Mass data is left alone:
// callers recompute it afterwards.
void PhBody::moveFixtures(PhBody& to, const std::vector<rt::Ref<PhFixture>>& moving) {
    auto moves = [&moving](const PhFixture* f) {
        for (const auto& m : moving) {
            if (m.get() == f) return true;
        }
        return false;
    };
    // A fixture's contacts name its body in their edges: they end before it moves, and the next
    // step pairs it again on its new body.
    destroyContacts(moves);
    // Listeners ran just above and may have destroyed either body. The fixtures then stay where
    // they are, so callers must test the worlds again too.
    if (!m_world || to.m_world != m_world) return;
    auto& broadPhase = *m_world->m_contactManager.m_broadPhase;
    PhFixture** link = &m_fixtureList;
    // The link advances only past a fixture that stays; after a removal it already refers to the
    // next one. With A, B, C in the list and A and C moving, this body keeps B, and the other gets
    // A and then C at its head, so C comes before A.
    while (PhFixture* f = *link) {
        if (!moves(f)) {
            link = &f->m_next;
            continue;
        }
        *link = f->m_next;
        m_fixtureCount = rt::addInt(m_fixtureCount, -1);
        to.linkFixture(f);
        // The proxy is kept and marked as touched so that the broad phase looks at its pairs
        // again. A proxy from an earlier broad phase is left out, as it is not this one's to
        // touch.
        if (f->m_proxy && f->m_proxyTree == &broadPhase) f->m_proxy = broadPhase.touchProxy(f->m_proxy, f->m_aabb);
    }
    m_world->m_flags |= PhWorld::e_newFixture;
}

// Moves the centre of mass within the body while the origin transform stays put. Both ends of the
// sweep go to the new centre, which discards any motion still held between them.
void PhBody::placeCenter(const PhVec2& localCenter) {
    const PhVec2 oldCenter = m_sweep.c;
    m_sweep.localCenter = localCenter;
    m_sweep.c0 = PhMath::mulX(m_xf, m_sweep.localCenter);
    m_sweep.c = m_sweep.c0;
    // Keep the velocity of the body's points as the centre moves.
    m_linearVelocity.x += m_angularVelocity * -(m_sweep.c.y - oldCenter.y);
    // The change is the angular velocity crossed with the shift of the centre. At 2 radians per
    // second, a centre that moves by (1, 0) gains a velocity of (0, 2).
    m_linearVelocity.y += m_angularVelocity * (m_sweep.c.x - oldCenter.x);
}

// Rebuilds mass, centre and rotational inertia from the fixtures. Static and kinematic bodies end
// with all four mass values at 0. A dynamic body with no mass from its fixtures gets mass 1, so
// its inverse mass is never a division by zero.
void PhBody::resetMassData() {
    m_mass = m_invMass = m_I = m_invI = 0;
    m_sweep.localCenter.setZero();
    if (m_type == ph_staticBody || m_type == ph_kinematicBody) return;
    PhVec2 center;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
        if (f->m_density == 0) continue;
        auto md = f->getMassData();
        m_mass += md->mass;
        // Centres are summed weighted by mass and divided by the total below. Mass 1 at x = 0 and
        // mass 3 at x = 2 give a sum of 6, and 6 / 4 puts the centre at 1.5.
        center.x += md->center.x * md->mass;
        center.y += md->center.y * md->mass;
        m_I += md->I;
    }
    if (m_mass > 0) {
        m_invMass = 1 / m_mass;
        center.multiply(m_invMass);
    } else {
        m_mass = m_invMass = 1.0;
    }
    if (m_I > 0 && (m_flags & e_fixedRotationFlag) == 0) {
        // The fixtures' inertias are taken about the body origin; subtracting mass times squared
        // distance moves the sum to the centre of mass (parallel axis theorem). For the masses
        // above, treated as points, 12 - 4 * 2.25 = 3. The scale applies after the shift, so it
        // acts on the inertia about the centre.
        m_I -= m_mass * (center.x * center.x + center.y * center.y);
        m_I *= m_inertiaScale;
        PhSettings::phAssert(m_I > 0);
        m_invI = 1 / m_I;
    } else {
        // Zero inverse inertia means no torque or off-centre impulse can turn the body, which is
        // how fixed rotation takes effect.
        m_I = m_invI = 0;
    }
    placeCenter(center);
}

// Fills the caller's record. The inertia written here is about the centre of mass, while
// setMassData reads its input as being about the body origin; the two agree when the local centre
// is zero.
void PhBody::getMassData(collision::shapes::PhMassData& data) const {
    data.mass = m_mass;
    data.I = m_I;
    data.center = m_sweep.localCenter;
}

// Overrides the mass computed from the fixtures, for dynamic bodies only. The values last until
// the next resetMassData, which follows, for example, a new fixture with density, a destroyed
// fixture or a change of type or fixed rotation.
void PhBody::setMassData(const collision::shapes::PhMassData& data) {
    if (m_world) PhSettings::phAssert(!m_world->isLocked());
    if (m_type != ph_dynamicBody) return;
    m_invMass = m_I = m_invI = 0;
    m_mass = data.mass;
    // A zero or negative mass becomes 1, so the division below is defined.
    if (m_mass <= 0) m_mass = 1.0;
    m_invMass = 1 / m_mass;
    if (data.I > 0 && (m_flags & e_fixedRotationFlag) == 0) {
        // data.I is taken about the body origin and moved to the centre: with mass 2, centre (1,
        // 0) and I = 5, the body stores 5 - 2 * 1 = 3.
        m_I = data.I - m_mass * (data.center.x * data.center.x + data.center.y * data.center.y);
        m_invI = 1 / m_I;
    }
    placeCenter(data.center);
}

// Changes the type and what depends on it. The mass is recomputed after m_type is set, because
// resetMassData reads it. Forces gathered under the old type are dropped, and the body wakes
// whatever the new type is.
void PhBody::setType(int32_t type) {
    if (type == m_type) return;
    m_type = type;
    resetMassData();
    if (m_type == ph_staticBody) {
        m_linearVelocity.setZero();
        m_angularVelocity = 0;
    }
    setAwake(true);
    m_force.setZero();
    m_torque = 0;
    // shouldCollide depends on the type, so existing contacts are flagged to have their filtering
    // decided again.
    for (auto* e = m_contactList; e; e = e->next) e->contact->flagForFiltering();
}

// Both directions restart the sleep timer. Falling asleep also clears velocities and gathered
// forces, so a body woken later starts from rest; calling it with true on an awake body only
// resets the timer.
void PhBody::setAwake(bool flag) {
    m_sleepTime = 0;
    if (flag) {
        m_flags |= e_awakeFlag;
        return;
    }
    m_flags &= ~e_awakeFlag;
    m_linearVelocity.setZero();
    m_angularVelocity = 0;
    m_force.setZero();
    m_torque = 0;
}

// Forbidding sleep wakes the body at once, since it could otherwise stay asleep against the new
// setting.
void PhBody::setSleepingAllowed(bool flag) {
    setFlag(e_allowSleepFlag, flag);
    if (!flag) setAwake(true);
}

// The mass data is rebuilt because the flag decides whether the inertia is kept or zeroed.
void PhBody::setFixedRotation(bool flag) {
    setFlag(e_fixedRotationFlag, flag);
    resetMassData();
}

// Creates or removes the proxies of all fixtures, so that proxies exist exactly while the active
// bit is set. Asking for the present state does nothing, which keeps fixtures from getting a
// second proxy.
void PhBody::setActive(bool flag) {
    // A dying body's fixtures are in its destruction.
    if (flag == isActive() || !m_world || m_dying) return;
    auto& broadPhase = *m_world->m_contactManager.m_broadPhase;
    if (flag) {
        m_flags |= e_activeFlag;
        for (PhFixture* f = m_fixtureList; f; f = f->m_next) f->createProxy(broadPhase, m_xf);
        return;
    }
    m_flags &= ~e_activeFlag;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) f->destroyProxy(broadPhase);
    // Every contact ends, whatever a listener raises: none may stay on a fixture without a proxy.
    const rt::Ref<rt::Object> world = holdWorld();
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    PhWorld* w = m_world;
    PhCallOutErrors::Scope scope(w->m_contactManager.m_errors);
    // Every contact is picked, as the whole body leaves collision. The references taken above keep
    // the world and the body alive through the listener calls.
    destroyContacts([](const PhFixture*) { return true; });
    scope.finish();
}

// At least one of the two bodies must be dynamic. After that, a single joint between them that
// does not allow connected bodies to collide is enough to refuse, whatever other joints they
// share.
bool PhBody::shouldCollide(const PhBody& other) const {
    if (m_type != ph_dynamicBody && other.m_type != ph_dynamicBody) return false;
    for (auto* jn = m_jointList; jn; jn = jn->next) {
        if (jn->other == &other && !jn->joint->m_collideConnected) return false;
    }
    return true;
}

rt::Ref<PhBodyDef> PhBody::getDefinition() const {
    auto bd = std::make_shared<PhBodyDef>();
    bd->type = m_type;
    bd->allowSleep = isSleepingAllowed();
    bd->fixedRotation = isFixedRotation();
    bd->bullet = isBullet();
    bd->awake = isAwake();
    bd->angle = getAngle();
    bd->angularDamping = m_angularDamping;
    bd->angularVelocity = m_angularVelocity;
    bd->linearDamping = m_linearDamping;
    bd->linearVelocity = m_linearVelocity;
    bd->position = m_xf.position;
    bd->userData = m_userData;
    return bd;
}

// Moves the fixtures the callback picks onto a new body with the same position and angle, so they
// keep their place in the world, and divides the motion to match. Returns null if this body has no
// world or is dying, or if the world makes no new body.
rt::Ref<PhBody> PhBody::split(const std::function<bool(PhFixture*)>& callback) {
    // Read before anything changes, because resetMassData adjusts the linear velocity when the
    // centre moves.
    const PhVec2 v = m_linearVelocity;
    const double w = m_angularVelocity;
    if (!m_world || m_dying) return nullptr;
    const rt::Ref<rt::Object> world = holdWorld();
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    auto body2 = m_world->createBody(*getDefinition());
    if (!body2) return nullptr;
    PhCallOutErrors& errors = m_world->m_contactManager.m_errors;
    PhCallOutErrors::Scope scope(errors);
    // The callback may destroy fixtures, this body or the new one: it is asked about each fixture
    // the body had, while it still has it, and a fixture it cannot answer for stays.
    std::vector<rt::Ref<PhFixture>> all;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) all.push_back(f->selfRef<PhFixture>());
    std::vector<rt::Ref<PhFixture>> chosen;
    for (const auto& f : all) {
        // An earlier callback may have destroyed this fixture or moved it elsewhere; the reference
        // keeps it readable, but it is no longer this body's to give.
        if (f->m_body != this) continue;
        bool moves = false;
        errors.keepFrom([&] { moves = callback(f.get()); });
        if (moves) chosen.push_back(f);
    }
    moveFixtures(*body2, chosen);
    // One of the bodies has left the world during the calls, so mass and proxies are not touched.
    // The new body is still returned, and collected errors are raised first.
    if (!m_world || body2->m_world != m_world) {
        scope.finish();
        return body2;
    }
    resetMassData();
    body2->resetMassData();
    // This body's live centre, so that this body keeps the velocity v.
    const PhVec2& center = m_sweep.c;
    // Each point of a turning body moves at v plus the angular velocity crossed with its offset.
    // With w = 2 and the new centre 3 to the right of this one, the new body gets v + (0, 6).
    body2->m_linearVelocity = v + PhMath::crossFV(w, body2->m_sweep.c - center);
    body2->m_angularVelocity = w;
    m_linearVelocity = v + PhMath::crossFV(w, m_sweep.c - center);
    m_angularVelocity = w;
    synchronizeFixtures();
    body2->synchronizeFixtures();
    scope.finish();
    return body2;
}

// Moves all fixtures of the other body onto this one. The other body stays in the world, and its
// velocity has no part in the result: this body's own velocity changes only through the shift of
// its centre. Listeners may destroy either body, so mass and proxies are updated only if both are
// still in the world.
void PhBody::merge(PhBody& other) {
    // Only fixtures of another body of the same world can move: their proxies live in its broad phase.
    // Inside a step the contacts it ends may be the ones the step is walking.
    if (&other == this || !m_world || other.m_world != m_world || m_world->isLocked() || m_dying || other.m_dying) {
        return;
    }
    const rt::Ref<rt::Object> world = holdWorld();
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    const rt::Ref<rt::Object> heldOther = other.weak_from_this().lock();
    PhCallOutErrors::Scope scope(m_world->m_contactManager.m_errors);
    std::vector<rt::Ref<PhFixture>> all;
    // A separate list with strong references, because moving a fixture rewrites its m_next and a
    // listener may destroy some on the way.
    for (PhFixture* f = other.m_fixtureList; f; f = f->m_next) all.push_back(f->selfRef<PhFixture>());
    other.moveFixtures(*this, all);
    if (m_world && other.m_world == m_world) {
        other.m_fixtureCount = 0;
        resetMassData();
        synchronizeFixtures();
    }
    scope.finish();
}

// Writes to the fixtures attached now; one created later takes its friction from its own
// definition. setBounciness works the same way for restitution.
void PhBody::setFriction(double friction) {
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) f->m_friction = friction;
}

void PhBody::setBounciness(double restitution) {
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) f->m_restitution = restitution;
}

// ---- motion and coordinates ----

void PhBody::setPositionAndAngle(const PhVec2& position, double angle) {
    if (!m_world || m_world->isLocked()) return;
    // The pair search calls out: the world and this body live until it is done.
    const rt::Ref<rt::Object> world = holdWorld();
    const rt::Ref<rt::Object> self = weak_from_this().lock();
    m_xf.R.set(angle);
    m_xf.position = position;
    m_sweep.c = PhMath::mulX(m_xf, m_sweep.localCenter);
    // Equal start and end leave no motion in the sweep, so the jump is not taken for travel at
    // high speed.
    m_sweep.c0 = m_sweep.c;
    m_sweep.a0 = m_sweep.a = angle;
    auto& broadPhase = *m_world->m_contactManager.m_broadPhase;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) f->synchronize(broadPhase, m_xf, m_xf);
    m_world->m_contactManager.findNewContacts();
}

// Cheaper placement that keeps the angle and starts no pair search, so new contacts wait for a
// later one. Velocities are unchanged.
void PhBody::setPositionFast(const PhVec2& position) {
    if (!m_world || m_world->isLocked()) return;
    m_xf.position = position;
    m_sweep.c = PhMath::mulX(m_xf, m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
    // The step moves the proxies of awake moving bodies only; a static or sleeping body's proxies
    // must follow here, or others would keep colliding with where it used to be.
    if (m_type != ph_staticBody && isAwake()) return;
    auto& broadPhase = *m_world->m_contactManager.m_broadPhase;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) f->synchronize(broadPhase, m_xf, m_xf);
}

void PhBody::setTransform(const PhTransform& xf) { setPositionAndAngle(xf.position, xf.getAngle()); }

void PhBody::setPosition(const PhVec2& position) { setPositionAndAngle(position, getAngle()); }

// Passes a copy of the position, because the callee writes the same member it would otherwise be
// reading by reference.
void PhBody::setAngle(double angle) { setPositionAndAngle(PhVec2(m_xf.position), angle); }

// Ignored for static bodies. It does not wake a sleeping body, unlike the force and impulse calls,
// so a caller that wants motion must also call setAwake(true).
void PhBody::setLinearVelocity(const PhVec2& v) {
    if (m_type == ph_staticBody) return;
    m_linearVelocity = v;
}

void PhBody::setAngularVelocity(double w) {
    if (m_type == ph_staticBody) return;
    m_angularVelocity = w;
}

// Adds to the force and torque gathered so far and leaves the velocity alone. Both the force and
// the point are in world coordinates. Only dynamic bodies respond, and a sleeping one is woken
// first, as going to sleep clears these sums.
void PhBody::applyForce(const PhVec2& force, const PhVec2& point) {
    if (m_type != ph_dynamicBody) return;
    if (!isAwake()) setAwake(true);
    m_force.add(force);
    // Torque is the cross product of the arm from the centre of mass and the force: an arm of (2,
    // 0) and a force of (0, 3) add 6. A force through the centre adds none.
    m_torque += (point.x - m_sweep.c.x) * force.y - (point.y - m_sweep.c.y) * force.x;
}

void PhBody::applyTorque(double torque) {
    if (m_type != ph_dynamicBody) return;
    if (!isAwake()) setAwake(true);
    m_torque += torque;
}

// Changes the velocity immediately instead of gathering a force. With inverse mass 0.5, an impulse
// of (4, 0) through the centre adds (2, 0). Fixed rotation has zero inverse inertia, so the
// angular part then vanishes.
void PhBody::applyImpulse(const PhVec2& impulse, const PhVec2& point) {
    if (m_type != ph_dynamicBody) return;
    if (!isAwake()) setAwake(true);
    m_linearVelocity.x += m_invMass * impulse.x;
    m_linearVelocity.y += m_invMass * impulse.y;
    m_angularVelocity +=
        m_invI * ((point.x - m_sweep.c.x) * impulse.y - (point.y - m_sweep.c.y) * impulse.x);
}

// Points are rotated and then shifted by the body origin; vectors, below, are only rotated. The
// local versions undo this with the transposed rotation, which is its inverse.
PhVec2 PhBody::getWorldPoint(const PhVec2& p) const { return PhMath::mulX(m_xf, p); }

PhVec2 PhBody::getWorldVector(const PhVec2& v) const { return PhMath::mulMV(m_xf.R, v); }

PhVec2 PhBody::getLocalPoint(const PhVec2& p) const { return PhMath::mulXT(m_xf, p); }

PhVec2 PhBody::getLocalVector(const PhVec2& v) const { return PhMath::mulTMV(m_xf.R, v); }

// Velocity of the body's material at a world point: the centre's velocity plus the spin crossed
// with the offset. At rest but turning at 2, a point 3 to the right of the centre moves at (0, 6).
PhVec2 PhBody::getLinearVelocityFromWorldPoint(const PhVec2& p) const {
    return PhVec2(m_linearVelocity.x - m_angularVelocity * (p.y - m_sweep.c.y),
                  m_linearVelocity.y + m_angularVelocity * (p.x - m_sweep.c.x));
}

PhVec2 PhBody::getLinearVelocityFromLocalPoint(const PhVec2& p) const {
    return getLinearVelocityFromWorldPoint(getWorldPoint(p));
}

// Updates the proxies to cover the motion from the start of the sweep to the current transform, so
// that pairs met on the way are found. m_xf must already match the end of the sweep.
void PhBody::synchronizeFixtures() {
    PhTransform& xf1 = s_xf1;
    xf1.R.set(m_sweep.a0);
    // The sweep stores the centre of mass but a transform needs the origin, so the rotated local
    // centre is subtracted. With c0 = (5, 0), local centre (1, 0) and angle 0 the origin is (4,
    // 0).
    xf1.position = m_sweep.c0 - PhMath::mulMV(xf1.R, m_sweep.localCenter);
    if (!m_world) return;
    auto& broadPhase = *m_world->m_contactManager.m_broadPhase;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) f->synchronize(broadPhase, xf1, m_xf);
}

// Moves the start of the sweep to time t and then makes the end equal to it, so the motion beyond
// t is dropped. The transform is refreshed last because it follows from the centre and angle.
// Proxies are not updated here.
void PhBody::advance(double t) {
    m_sweep.advance(t);
    m_sweep.c = m_sweep.c0;
    m_sweep.a = m_sweep.a0;
    synchronizeTransform();
}

namespace {

// Turns the silent null that createFixture returns for a body without a world into an error that
// names the routine, for callers by name.
PhBody& bodyInWorld(PhBody& b, const char* routine) {
    if (!b.m_world) throw rt::TextError(std::string(routine) + ": the body has no world");
    return b;
}

// A template so that the branch is dropped at compile time when jointEdgesByName is false for E;
// the joint list is then not registered here under either name.
template <class E>
void registerJointList(rt::ClassBuilder<PhBody>& c) {
    if constexpr (byname::jointEdgesByName<E>) {
        c.property(
             "m_jointList", [](PhBody& b) { return byname::edge(b.m_jointList); },
             byname::refusedWrite("PhBody.m_jointList"))
            .rawMethod("getJointList", [](PhBody& b, const rt::Args&) { return byname::edge(b.getJointList()); })
            .runsLocked({"getJointList"});
    }
}

} // namespace

// Registers the members for access by name. Raw methods are used where arguments need checking or
// converting before the C++ call, such as a null that would otherwise be dereferenced. Names
// passed to runsLocked may be used while the world is in its step.
void PhBody::describe(rt::ClassBuilder<PhBody>& c) {
    using namespace byname;
    using collision::shapes::PhEdgeShape;
    using collision::shapes::PhMassData;
    using contacts::PhContactEdge;
    using controllers::PhControllerEdge;
    c.name("physics.dynamics.PhBody")
        .owner([](PhBody& b) { return heldWorld(b.m_world); })
        .staticField("s_xf1", &PhBody::s_xf1)
        .staticField("e_islandFlag", &PhBody::e_islandFlag)
        .staticField("e_awakeFlag", &PhBody::e_awakeFlag)
        .staticField("e_allowSleepFlag", &PhBody::e_allowSleepFlag)
        .staticField("e_bulletFlag", &PhBody::e_bulletFlag)
        .staticField("e_fixedRotationFlag", &PhBody::e_fixedRotationFlag)
        .staticField("e_activeFlag", &PhBody::e_activeFlag)
        .staticField("e_ignoreGravityFlag", &PhBody::e_ignoreGravityFlag)
        .staticField("e_alwaysActiveFlag", &PhBody::e_alwaysActiveFlag)
        .staticField("e_pausedFlag", &PhBody::e_pausedFlag)
        .staticField("ph_staticBody", &PhBody::ph_staticBody)
        .staticField("ph_kinematicBody", &PhBody::ph_kinematicBody)
        .staticField("ph_dynamicBody", &PhBody::ph_dynamicBody)
        // The active bit says whether the fixtures have proxies: only setActive changes it.
        .property("m_flags", [](PhBody& b) { return rt::Dynamic(b.m_flags); },
                  [](PhBody& b, const rt::Dynamic& v) {
                      // Takes all bits from the given value except the active one, which keeps its
                      // present state: writing 0 to an active body leaves just e_activeFlag set.
                      b.m_flags = (rt::fromDynamic<int32_t>(v) & ~e_activeFlag) | (b.m_flags & e_activeFlag);
                  })
        .field("m_type", &PhBody::m_type)
        .field("m_islandIndex", &PhBody::m_islandIndex)
        .field("m_xf", &PhBody::m_xf)
        .field("m_sweep", &PhBody::m_sweep)
        .field("m_linearVelocity", &PhBody::m_linearVelocity)
        .field("m_angularVelocity", &PhBody::m_angularVelocity)
        .field("m_force", &PhBody::m_force)
        .field("m_torque", &PhBody::m_torque)
        .field("m_world", &PhBody::m_world)
        .field("m_prev", &PhBody::m_prev)
        .field("m_next", &PhBody::m_next)
        .field("m_fixtureList", &PhBody::m_fixtureList)
        .field("m_fixtureCount", &PhBody::m_fixtureCount)
        // The heads of the body's edge lists are links the engine keeps: read by name, never written.
        .property("m_controllerList", [](PhBody& b) { return edge(b.m_controllerList); },
                  refusedWrite("PhBody.m_controllerList"))
        .field("m_controllerCount", &PhBody::m_controllerCount)
        .property("m_contactList", [](PhBody& b) { return edge(b.m_contactList); },
                  refusedWrite("PhBody.m_contactList"))
        .field("m_mass", &PhBody::m_mass)
        .field("m_invMass", &PhBody::m_invMass)
        .field("m_I", &PhBody::m_I)
        .field("m_invI", &PhBody::m_invI)
        .field("m_inertiaScale", &PhBody::m_inertiaScale)
        .field("m_linearDamping", &PhBody::m_linearDamping)
        .field("m_angularDamping", &PhBody::m_angularDamping)
        .field("m_sleepTime", &PhBody::m_sleepTime)
        .field("m_userData", &PhBody::m_userData)
        .field("groupID", &PhBody::groupID)
        .field("origin", &PhBody::origin)
        .field("size", &PhBody::size)
        .rawMethod("connectEdges",
                   [](PhBody&, const rt::Args& a) {
                       auto s1 = value<rt::Ref<PhEdgeShape>>(a, 0);
                       auto s2 = value<rt::Ref<PhEdgeShape>>(a, 1);
                       // Reports the first missing edge by its position counted from 1.
                       if (!s1 || !s2) rt::argumentError("PhBody.connectEdges", s1 ? 2 : 1);
                       return rt::Dynamic(connectEdges(s1, s2, number(a, 2)));
                   })
        // A body with no world (made by name, destroyed, or whose world is gone) takes no fixture.
        .rawMethod("createFixture",
                   [](PhBody& b, const rt::Args& a) {
                       const PhFixtureDef& def = required<PhFixtureDef>(a, 0, "PhBody.createFixture");
                       return rt::toDynamic(bodyInWorld(b, "PhBody.createFixture").createFixture(def));
                   })
        .rawMethod("createFixture2",
                   [](PhBody& b, const rt::Args& a) {
                       auto shape = value<rt::Ref<collision::shapes::PhShape>>(a, 0);
                       if (!shape) rt::argumentError("PhBody.createFixture2", 1);
                       return rt::toDynamic(bodyInWorld(b, "PhBody.createFixture2").createFixture2(shape, number(a, 1)));
                   })
        .method("DestroyFixture", &PhBody::DestroyFixture)
        .method("setPositionAndAngle", &PhBody::setPositionAndAngle)
        .method("setPositionFast", &PhBody::setPositionFast)
        .method("setTransform", &PhBody::setTransform)
        .method("getTransform", &PhBody::getTransform)
        .method("getPosition", &PhBody::getPosition)
        .method("setPosition", &PhBody::setPosition)
        .method("getAngle", &PhBody::getAngle)
        .method("setAngle", &PhBody::setAngle)
        .method("getWorldCenter", &PhBody::getWorldCenter)
        .method("getLocalCenter", &PhBody::getLocalCenter)
        .method("setLinearVelocity", &PhBody::setLinearVelocity)
        .method("getLinearVelocity", &PhBody::getLinearVelocity)
        .method("setAngularVelocity", &PhBody::setAngularVelocity)
        .method("getAngularVelocity", &PhBody::getAngularVelocity)
        .method("getDefinition", &PhBody::getDefinition)
        .method("applyForce", &PhBody::applyForce)
        .method("applyTorque", &PhBody::applyTorque)
        .method("applyImpulse", &PhBody::applyImpulse)
        // The function is asked about every fixture first: it may destroy the body or its fixtures,
        // or step the world, which it must not do while the list is being relinked.
        .rawMethod("split",
                   [](PhBody& b, const rt::Args& a) {
                       auto ask = queryCallbackFor<PhFixture>(function(a, 0));
                       std::vector<rt::Ref<PhFixture>> fixtures;
                       for (PhFixture* f = b.m_fixtureList; f; f = f->m_next) fixtures.push_back(f->selfRef<PhFixture>());
                       // Plain pointers serve here only to be compared; the fixtures vector keeps
                       // the objects alive, so no new fixture can take the address of a chosen one
                       // before the split is done.
                       std::vector<const PhFixture*> chosen;
                       for (const auto& f : fixtures) {
                           if (ask(f.get())) chosen.push_back(f.get());
                       }
                       // The answers are already fixed, so the callback given to split is a lookup
                       // that runs no outside code. A fixture destroyed while the questions were
                       // asked is no longer in the body's list and is not offered.
                       return rt::toDynamic(b.split([&chosen](PhFixture* f) {
                           return std::find(chosen.begin(), chosen.end(), f) != chosen.end();
                       }));
                   })
        .rawMethod("merge",
                   [](PhBody& b, const rt::Args& a) {
                       b.merge(required<PhBody>(a, 0, "PhBody.merge"));
                       return rt::Dynamic();
                   })
        .method("getMass", &PhBody::getMass)
        .method("getInertia", &PhBody::getInertia)
        .rawMethod("getMassData",
                   [](PhBody& b, const rt::Args& a) {
                       b.getMassData(required<PhMassData>(a, 0, "PhBody.getMassData"));
                       return rt::Dynamic();
                   })
        .rawMethod("setMassData",
                   [](PhBody& b, const rt::Args& a) {
                       b.setMassData(required<PhMassData>(a, 0, "PhBody.setMassData"));
                       return rt::Dynamic();
                   })
        .method("resetMassData", &PhBody::resetMassData)
        .method("getWorldPoint", &PhBody::getWorldPoint)
        .method("getWorldVector", &PhBody::getWorldVector)
        .method("getLocalPoint", &PhBody::getLocalPoint)
        .method("getLocalVector", &PhBody::getLocalVector)
        .method("getLinearVelocityFromWorldPoint", &PhBody::getLinearVelocityFromWorldPoint)
        .method("getLinearVelocityFromLocalPoint", &PhBody::getLinearVelocityFromLocalPoint)
        .method("getLinearDamping", &PhBody::getLinearDamping)
        .method("setLinearDamping", &PhBody::setLinearDamping)
        .method("getAngularDamping", &PhBody::getAngularDamping)
        .method("setAngularDamping", &PhBody::setAngularDamping)
        .method("setType", &PhBody::setType)
        .method("getType", &PhBody::getType)
        .method("setBullet", &PhBody::setBullet)
        .method("isBullet", &PhBody::isBullet)
        .method("setSleepingAllowed", &PhBody::setSleepingAllowed)
        .method("setAwake", &PhBody::setAwake)
        .method("isAwake", &PhBody::isAwake)
        .method("setFixedRotation", &PhBody::setFixedRotation)
        .method("isFixedRotation", &PhBody::isFixedRotation)
        // Its proxies and contacts go or come: not while the world walks them in its step.
        .rawMethod("setActive",
                   [](PhBody& b, const rt::Args& a) {
                       b.setActive(flag(a, 0));
                       return rt::Dynamic();
                   })
        .method("isActive", &PhBody::isActive)
        .method("isSleepingAllowed", &PhBody::isSleepingAllowed)
        .method("getFixtureList", &PhBody::getFixtureList)
        .rawMethod("getControllerList", [](PhBody& b, const rt::Args&) { return edge(b.getControllerList()); })
        .rawMethod("getContactList", [](PhBody& b, const rt::Args&) { return edge(b.getContactList()); })
        .method("getNext", &PhBody::getNext)
        .method("getUserData", &PhBody::getUserData)
        .method("setUserData", &PhBody::setUserData)
        .method("getWorld", &PhBody::getWorld)
        .method("setFriction", &PhBody::setFriction)
        .method("setBounciness", &PhBody::setBounciness)
        .method("setPaused", &PhBody::setPaused)
        .method("isPaused", &PhBody::isPaused)
        .method("setIgnoreGravity", &PhBody::setIgnoreGravity)
        .method("isIgnoringGravity", &PhBody::isIgnoringGravity)
        .method("setAlwaysActive", &PhBody::setAlwaysActive)
        .method("isAlwaysActive", &PhBody::isAlwaysActive)
        .method("synchronizeFixtures", &PhBody::synchronizeFixtures)
        .method("synchronizeTransform", &PhBody::synchronizeTransform)
        .rawMethod("shouldCollide",
                   [](PhBody& b, const rt::Args& a) {
                       return rt::Dynamic(b.shouldCollide(required<PhBody>(a, 0, "PhBody.shouldCollide")));
                   })
        .method("advance", &PhBody::advance);
    // Registered apart from the chain above because the joint list depends on a compile-time
    // condition.
    registerJointList<joints::PhJointEdge>(c);
    // Inside a step: reads, and what a contact listener does to a body.
    c.runsLocked({"getTransform", "getPosition", "getAngle", "getWorldCenter", "getLocalCenter", "getLinearVelocity",
                  "getAngularVelocity", "getDefinition", "getMass", "getInertia", "getMassData", "getWorldPoint",
                  "getWorldVector", "getLocalPoint", "getLocalVector", "getLinearVelocityFromWorldPoint",
                  "getLinearVelocityFromLocalPoint", "getLinearDamping", "getAngularDamping", "getType", "isBullet",
                  "isAwake", "isFixedRotation", "isActive", "isSleepingAllowed", "getFixtureList",
                  "getControllerList", "getContactList", "getNext", "getUserData", "getWorld", "isPaused",
                  "isIgnoringGravity", "isAlwaysActive", "shouldCollide", "connectEdges", "applyForce", "applyTorque",
                  "applyImpulse", "setLinearVelocity", "setAngularVelocity", "setAwake", "setUserData",
                  "m_linearVelocity", "m_angularVelocity", "m_force", "m_torque", "m_userData"});
    // Settings the step reads when it next comes to them: flags and values, nothing it walks.
    c.runsLocked({"setBullet", "setSleepingAllowed", "setFixedRotation", "setPaused", "setIgnoreGravity",
                  "setAlwaysActive", "setFriction", "setBounciness", "setLinearDamping", "setAngularDamping",
                  "groupID"});
}

} // namespace physics::dynamics
