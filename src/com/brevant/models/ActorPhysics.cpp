/*
 * Gives an actor its body in the physics world and keeps the two in step. constructBody makes the
 * body, either from a copy of the type's definition or from plain shapes through initBody. From
 * then on rebuildFixtures swaps the fixtures when the animation changes, scaleBody resizes them,
 * and releaseBody takes the body out of its world. These share body, bodyDef, the mass record md
 * and bodyScale, the scale the fixtures now have. Pixel measures are converted to physics units on
 * the way in. Steps that can run listeners hold the body and its world in local references, as a
 * listener may let go of either.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <typeinfo>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "com/brevant/models/Region.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace com::brevant::models {

using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhMassData;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::common::math::PhVec2;
using physics::common::math::PhVec2Object;
using physics::dynamics::PhBody;
using physics::dynamics::PhBodyDef;
using physics::dynamics::PhFixture;
using physics::dynamics::PhFixtureDef;
using physics::dynamics::PhWorld;
using physics::dynamics::contacts::PhContact;

namespace {

double units(double pixels) { return Engine::toPhysicalUnits(pixels); }

// Null when there is no engine or its world is of another kind. The pointer is not an owning one:
// code that can run listeners takes heldWorldOf instead.
PhWorld* worldOf(const Engine* engine) {
    return engine ? dynamic_cast<PhWorld*>(engine->world.get()) : nullptr;
}

// Needs an actor already owned by a shared pointer, so it cannot be used while the actor is being
// constructed.
rt::Dynamic selfValue(Actor& a) { return rt::Dynamic(a.shared_from_this()); }

}  // namespace

// Gives an owning reference, so the world outlives a listener that drops it. Null for a null body,
// a body outside a world, or a world no shared pointer owns any more.
rt::Ref<PhWorld> Actor::heldWorldOf(const PhBody* b) {
    PhWorld* w = b ? b->getWorld() : nullptr;
    return w ? std::static_pointer_cast<PhWorld>(w->weak_from_this().lock()) : nullptr;
}

// --- creating the body ---

void Actor::initBody(int group, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                     const rt::Dynamic& shapes) {
    PhWorld* world = worldOf(engine);
    if (!world) return;
    auto def = std::make_shared<PhBodyDef>();
    def->groupID = group;
    // The view's position is in pixels; without a view the body starts at the origin.
    def->position = PhVec2(units(view ? view->x : 0), units(view ? view->y : 0));
    def->angle = 0;
    def->fixedRotation = !canRotate;
    def->allowSleep = false;
    // Stationary wins when both flags are set.
    def->type = isStationary ? PhBody::ph_staticBody : isKinematic ? PhBody::ph_kinematicBody : PhBody::ph_dynamicBody;
    def->userData = selfValue(*this);
    body = world->createBody(*def);
    // Stored even if no body came back, so releaseBody can still clear the actor from the
    // definition's user data.
    bodyDef = def;
    if (!body) return;
    // A list gives one fixture per shape and ignores isSensor; a single value goes on to the code
    // below, which honours it.
    if (auto list = shapes.array()) {
        // The pieces of a tile or terrain collision: every one is solid terrain, whatever the group says.
        for (const auto& item : *list) {
            PhFixtureDef fd;
            fd.shape = item.objectAs<PhShape>();
            // Entries that are not shapes are passed over, so a list without any leaves the body
            // with no fixtures.
            if (!fd.shape) continue;
            fd.friction = 1.0;
            fd.restitution = 0;
            fd.density = 0.1;
            fd.isSensor = false;
            fd.groupID = GameModel::TERRAIN_ID;
            fd.userData = def->userData;
            body->createFixture(fd);
        }
        return;
    }
    PhFixtureDef fd;
    fd.shape = shapes.objectAs<PhShape>();
    // Anything that is not a shape ends up as a box of the actor's cached size.
    if (!fd.shape) fd.shape = createBox(cacheWidth, cacheHeight);
    fd.friction = 1.0;
    fd.density = 0.1;
    fd.restitution = 0;
    fd.isSensor = isSensor;
    // The actor's own group sits on the body, through the definition; the fixture carries
    // INHERIT_ID in its place.
    fd.groupID = GameModel::INHERIT_ID;
    fd.userData = def->userData;
    body->createFixture(fd);
}

// Changes and keeps the definition it is given, so the caller must pass one that no other actor
// uses, as constructBody does with its copy. No fixtures are made here.
void Actor::initFromBody(const rt::Ref<PhBodyDef>& def) {
    PhWorld* world = worldOf(engine);
    if (!def || !world) return;
    def->allowSleep = false;
    def->userData = selfValue(*this);
    bodyDef = def;
    body = world->createBody(*def);
}

rt::Ref<PhShape> Actor::createBox(double width, double height) {
    // asBox takes half sizes: a box of 64 by 32 pixels is passed as 32 by 16, each converted to
    // physics units.
    return PhPolygonShape::asBox(units(width * 0.5), units(height * 0.5));
}

void Actor::constructBody(const Args& a, bool asRegion) {
    PhWorld* world = worldOf(engine);
    if (!world) return;
    // The type's definition is shared by every actor of the type: each body gets its own copy, so no
    // actor's user data or group is left in the type (which would keep that actor alive for the run).
    rt::Ref<PhBodyDef> def = a.bodyDef ? std::make_shared<PhBodyDef>(*a.bodyDef) : nullptr;
    if (def) {
        // This is a static switch rather than one of this body's settings: one bullet actor turns
        // it on, and nothing here turns it off again.
        if (def->bullet) PhWorld::setContinuousPhysics(true);
        def->groupID = groupID;
        initFromBody(def);
        if (!body) return;
        // A starting fixture for the body to have until rebuildFixtures destroys it and puts the
        // animation's own in its place.
        body->createFixture2(PhPolygonShape::asBox(1, 1), 0.1);
        md = std::make_shared<PhMassData>();
        md->mass = def->mass;
        md->I = def->aMass;
        // Comes after the fixture is made, since adding a fixture with density can recompute the
        // mass and would overwrite the definition's values. rebuildFixtures applies md last for
        // the same reason.
        body->setMassData(*md);
        bodyScale = platform::geom::Point(1, 1);
    } else {
        rt::Dynamic shape = a.shape;
        // A null or a number stands for no shape: the box then comes from the sizes in the
        // arguments, not from the cached size initBody would use.
        if (shape.isNull() || shape.isNumber()) shape = rt::Dynamic(rt::Ref<rt::Object>(createBox(a.width, a.height)));
        bool sensor = a.isSensor || asRegion;
        // Regions and terrain regions keep a fixed rotation whatever the arguments ask for;
        // bodyEdge works out their edges from an unrotated size.
        bool canRotate = a.canRotate && !asRegion && !isTerrainRegion;
        initBody(groupID, sensor, a.isStationary, a.isKinematic, canRotate, shape);
    }
    // These coordinates go to the body without conversion and replace the position initBody took
    // from the view.
    if (body && !a.sprite) body->setPosition(PhVec2(a.x, a.y));
}

// Turns the body's position into the pixel position of the actor's left or top edge; the body must
// exist. Regions subtract half the cached size. Others subtract the half size and the current
// offset: with a position worth 200 pixels, a half width of 16 and an offset of 4, the result is
// 180.
double Actor::bodyEdge(bool horizontal) const {
    const PhVec2& p = body->getPosition();
    double v = horizontal ? p.x : p.y;
    if (isRegion || isTerrainRegion) return Engine::toPixelUnits(v) - (horizontal ? cacheWidth : cacheHeight) * 0.5;
    return v * Engine::physicsScale - (horizontal ? halfWidth() + currOffset.x : halfHeight() + currOffset.y);
}

// Moves the body along one axis and leaves the other as it was. The pixels are those of the body's
// own position, not of the edge bodyEdge returns. The body must exist, and resetSpeed clears the
// speed on both axes.
void Actor::placeBody(bool horizontal, double pixels, bool resetSpeed) {
    PhVec2 p = body->getPosition();
    (horizontal ? p.x : p.y) = units(pixels);
    body->setPosition(p);
    if (resetSpeed) body->setLinearVelocity(PhVec2(0, 0));
}

void Actor::releaseBody() {
    // The definition holds this actor as its user data.
    if (bodyDef) bodyDef->userData = rt::Dynamic();
    // A script's error from the world's functions ends the release all the same, then is raised.
    std::exception_ptr failed;
    // The local reference keeps the body alive while listeners run, even if one of them clears the
    // member.
    if (auto held = body) {
        auto world = heldWorldOf(held.get());
        // Destroying the body ends its touching contacts through the listener first. A body
        // whose contact raised stays in its world: asked again while each try ends a contact.
        while (world && held->getWorld() == world.get() && !world->isLocked() && !held->m_dying) {
            // The head of the contact list shows whether a failed try got anywhere. If it changed,
            // a contact has ended and another try is worthwhile; if not, the loop stops rather
            // than repeat the same error for good.
            const auto* first = held->getContactList();
            try {
                world->destroyBody(held.get());
            } catch (const rt::TextError&) {
                // The first error is the one raised at the end; later ones are dropped.
                if (!failed) failed = std::current_exception();
                if (held->getContactList() != first) continue;
            }
            break;
        }
    }
    // The tables are emptied after the body has gone, so entries that listeners add or read during
    // the release do not outlast it.
    body = nullptr;
    if (contacts) contacts->clear();
    if (regionContacts) regionContacts->clear();
    if (collisions) collisions->clear();
    if (failed) std::rethrow_exception(failed);
}

// Returns true for a circle, after setting the size to its diameter but without making a fixture,
// so the caller has to add it. For polygons it makes the fixtures itself, sets the size from their
// joint bounds and returns false. With no body or no usable first shape it returns false and
// leaves width and height alone.
bool Actor::addAreaFixtures(const rt::Dynamic& shapes, bool sensor, int group, double& width, double& height) {
    auto list = shapes.array();
    // The first entry decides how the whole list is treated.
    rt::Ref<PhShape> first = list && !list->empty() ? list->get(0).objectAs<PhShape>() : nullptr;
    if (!body) return false;
    body->setSleepingAllowed(true);
    body->setAwake(false);
    body->setIgnoreGravity(true);
    if (auto circle = std::dynamic_pointer_cast<PhCircleShape>(first)) {
        width = height = Engine::toPixelUnits(circle->m_radius * 2);
        return true;
    }
    if (!std::dynamic_pointer_cast<PhPolygonShape>(first)) return false;
    physics::common::math::PhTransform identity;
    identity.setIdentity();
    physics::collision::PhAABB box, piece;
    // The bounds start from the first shape, since an empty box would pull the origin into the
    // result. The loop adds that shape again, which changes nothing. With the identity transform
    // they are relative to the body, wherever it stands.
    first->computeAABB(box, identity);
    for (const auto& item : *list) {
        auto shape = item.objectAs<PhShape>();
        if (!shape) continue;
        PhFixtureDef fd;
        fd.shape = shape;
        fd.isSensor = sensor;
        fd.friction = 1.0;
        fd.restitution = 0;
        fd.density = 0.1;
        fd.userData = selfValue(*this);
        fd.groupID = group;
        body->createFixture(fd);
        shape->computeAABB(piece, identity);
        // combine writes into box, so the bounds so far are read from a copy.
        physics::collision::PhAABB sofar = box;
        box.combine(sofar, piece);
    }
    // Rounds to the nearest whole pixel, which takes out conversion error: 63.98 and 64.3 both
    // give 64.
    width = std::floor(Engine::toPixelUnits(box.upperBound.x - box.lowerBound.x) + 0.5);
    height = std::floor(Engine::toPixelUnits(box.upperBound.y - box.lowerBound.y) + 0.5);
    return false;
}

// --- recycling ---

namespace {

// The contacts of a body, held: a listener told of one may end others or let go of the body.
std::vector<rt::Ref<PhContact>> contactsOf(const PhBody& b) {
    std::vector<rt::Ref<PhContact>> out;
    for (auto* edge = b.getContactList(); edge; edge = edge->next)
        if (edge->contact) out.push_back(std::static_pointer_cast<PhContact>(edge->contact->shared_from_this()));
    return out;
}

// Asked before each contact of a snapshot is ended, since ending an earlier one may have ended
// this one too. Comparing pointers is enough because the snapshot holds the contacts, so no new
// contact can reuse an address.
bool stillOn(const PhBody& b, const PhContact* contact) {
    for (auto* edge = b.getContactList(); edge; edge = edge->next)
        if (edge->contact == contact) return true;
    return false;
}

}  // namespace

void Actor::endBodyContacts() {
    const auto held = body;
    const auto world = heldWorldOf(held.get());
    if (physicsMode != 0 || !world) return;
    // The manager reads and holds the listener for each call, as one told may replace it; an
    // error from it is raised once every contact has been told.
    physics::dynamics::PhCallOutErrors::Scope errors(world->m_contactManager.m_errors);
    for (const auto& contact : contactsOf(*held))
        if (stillOn(*held, contact.get())) world->m_contactManager.endContact(contact.get());
    // Raises what was collected, so it has to come after the loop.
    errors.finish();
}

// Both run the world's functions (contacts end or begin): the body and its world are held.
void Actor::parkBody() {
    auto held = body;
    auto world = heldWorldOf(held.get());
    // While the world is locked in a step the call is dropped, not queued: the body stays active
    // until parkBody is called again. reviveBody keeps the same rule.
    if (physicsMode != 0 || !world || world->isLocked()) return;
    held->setActive(false);
    held->setAwake(false);
}

void Actor::reviveBody() {
    auto held = body;
    auto world = heldWorldOf(held.get());
    if (physicsMode != 0 || !world || world->isLocked()) return;
    held->setActive(true);
    held->setAwake(true);
}

// --- animation shapes ---

void Actor::fileAnimationFixtures(const std::string& animName, const rt::Ref<rt::Array>& fixtures) {
    // Replaces any list filed under the same name. fixturesDiffer and rebuildFixtures look the
    // lists up by this name.
    if (shapeMap && fixtures) shapeMap->set(animName, rt::Dynamic(fixtures));
}

namespace {

// Null for a missing list, an index past the end or an entry of another type. The index must not
// be negative.
rt::Ref<PhFixtureDef> fixtureDefAt(const rt::Ref<rt::Array>& list, int i) {
    return list && i < list->length() ? list->get(i).objectAs<PhFixtureDef>() : nullptr;
}

// Compares coordinates exactly and in order, so the same polygon listed from another corner counts
// as different. Two null shapes count as the same.
bool sameShape(const PhShape* a, const PhShape* b) {
    if (!a || !b) return a == b;
    // Equal types here are what make the static casts below valid.
    if (typeid(*a) != typeid(*b)) return false;
    if (auto* pa = dynamic_cast<const PhPolygonShape*>(a)) {
        auto* pb = static_cast<const PhPolygonShape*>(b);
        if (pa->getVertexCount() != pb->getVertexCount()) return false;
        for (int i = 0; i < pa->getVertexCount(); ++i)
            if (pa->getVertices()[i].x != pb->getVertices()[i].x || pa->getVertices()[i].y != pb->getVertices()[i].y)
                return false;
        return true;
    }
    if (auto* ca = dynamic_cast<const PhCircleShape*>(a)) {
        auto* cb = static_cast<const PhCircleShape*>(b);
        return ca->m_radius == cb->m_radius && ca->m_p.x == cb->m_p.x && ca->m_p.y == cb->m_p.y;
    }
    return true;
}

// A copy of a shape moved by an offset in metres; kinds other than polygons and circles are kept as they are.
rt::Ref<PhShape> movedShape(const rt::Ref<PhShape>& shape, const PhVec2& by) {
    // The shape belongs to the animation's filed list, which is used again at each change. Moving
    // it in place would add the offset once more on every rebuild.
    if (auto poly = std::dynamic_pointer_cast<PhPolygonShape>(shape)) {
        std::vector<PhVec2> points(poly->getVertices().begin(), poly->getVertices().begin() + poly->getVertexCount());
        for (auto& p : points) p = p + by;
        return PhPolygonShape::asArray(points, static_cast<double>(points.size()));
    }
    if (auto circle = std::dynamic_pointer_cast<PhCircleShape>(shape)) {
        auto moved = std::make_shared<PhCircleShape>(circle->m_radius);
        moved->m_p = circle->m_p + by;
        return moved;
    }
    return shape;
}

}  // namespace

// Says whether switching animation needs new fixtures. Whatever cannot be compared, such as an
// unfiled name or an entry that is no fixture definition, counts as different, so doubt leads to a
// rebuild.
bool Actor::fixturesDiffer(const std::string& from, const std::string& to) const {
    if (!shapeMap || !shapeMap->exists(from) || !shapeMap->exists(to)) return true;
    auto a = shapeMap->get(from).array();
    auto b = shapeMap->get(to).array();
    if (!a || !b) return true;
    // Lists of two or more are not compared piece by piece: they count as different even when
    // equal.
    if (a->length() != b->length() || a->length() > 1) return true;
    if (a->length() == 0) return false;
    auto da = fixtureDefAt(a, 0), db = fixtureDefAt(b, 0);
    if (!da || !db) return true;
    if (da->isSensor != db->isSensor || da->groupID != db->groupID) return true;
    return !sameShape(da->shape.get(), db->shape.get());
}

// Replaces all fixtures with those filed for the animation, moved by cx and cy pixels. The order
// matters: touching regions are noted, contacts ended, tables renewed, old fixtures destroyed, new
// ones made, regions asked again, the mass restored, and errors raised last.
void Actor::rebuildFixtures(const std::string& animName, const platform::geom::Point& origin, double cx, double cy) {
    if (!body) return;
    // Holds the actor too, as a listener may drop the last other reference to it.
    auto self = std::static_pointer_cast<Actor>(shared_from_this());
    // Ending contacts, destroying fixtures and a region's enter listeners run scripts, which
    // may let go of this body or its world: both are held for the rebuild.
    const rt::Ref<PhBody> held = body;
    const rt::Ref<PhWorld> world = heldWorldOf(held.get());
    // Inside a step the world takes no fixture in or out: the old ones stay.
    if (world && world->isLocked()) return;
    // Regions touching the old fixtures are asked again once the new ones are in place.
    std::vector<std::shared_ptr<Actor>> regions;
    // Read before any contact ends, since ending them takes these edges off the list.
    for (auto* edge = held->getContactList(); edge; edge = edge->next) {
        if (!edge->contact) continue;
        auto other = edge->other ? edge->other->getUserData().objectAs<Actor>() : nullptr;
        if (other && other->isRegion && edge->contact->isTouching()) regions.push_back(other);
    }
    // A listener's error is raised once the new fixtures are in place.
    std::optional<physics::dynamics::PhCallOutErrors::Scope> errors;
    if (world) errors.emplace(world->m_contactManager.m_errors);
    for (const auto& contact : contactsOf(*held))
        if (world && stillOn(*held, contact.get())) world->m_contactManager.endContact(contact.get());
    if (collisions) collisions->clear();
    // Fresh tables start the new fixtures with no contacts or collisions from the old ones, and
    // the counts go back to zero with them.
    collisions = std::make_shared<rt::IntHashTable<CollisionRef>>(16, true);
    simpleCollisions = std::make_shared<rt::IntHashTable<CollisionRef>>(16, true);
    contacts = std::make_shared<rt::IntHashTable<ContactRef>>(16, true);
    regionContacts = std::make_shared<rt::IntHashTable<ContactRef>>(16, true);
    contactCount = collisionsCount = 0;
    // Takes the head anew each time instead of following a saved next pointer, because a listener
    // run by DestroyFixture may change the list.
    for (PhFixture* old; (old = held->getFixtureList()) != nullptr;) {
        if (errors)
            world->m_contactManager.m_errors.keepFrom([&] { held->DestroyFixture(old); });
        else
            held->DestroyFixture(old);
        // Refused (a body being destroyed): the rest stay rather than wait for what never comes.
        if (held->getFixtureList() == old) break;
    }
    // A name with nothing filed gives no list: the old fixtures are gone by now and the body stays
    // without any.
    auto list = shapeMap ? shapeMap->get(animName).array() : nullptr;
    const PhVec2 by(units(cx), units(cy));
    held->origin = PhVec2(units(-origin.x), units(-origin.y));
    for (int i = 0; list && i < list->length(); ++i) {
        auto d = fixtureDefAt(list, i);
        if (!d || !d->shape) continue;
        PhFixtureDef fd;
        // The largest double is taken as no friction given: the fixture then keeps its default
        // friction and restitution, so the definition's bounciness is skipped as well.
        if (bodyDef && bodyDef->friction < std::numeric_limits<double>::max()) {
            fd.friction = bodyDef->friction;
            fd.restitution = bodyDef->bounciness;
        }
        fd.density = d->density;
        fd.isSensor = d->isSensor;
        fd.groupID = d->groupID;
        fd.shape = movedShape(d->shape, by);
        fd.userData = rt::Dynamic(self);
        held->createFixture(fd);
    }
    if (held->getFixtureList()) {
        // The new fixtures have their unscaled size. With the old scale left here, the next
        // scaleBody would divide by a scale they do not have.
        bodyScale = platform::geom::Point(1, 1);
        // A copy: an enter listener may destroy the fixture it belongs to.
        const physics::collision::PhAABB mine = held->getFixtureList()->getAABB();
        for (const auto& region : regions) {
            // The first fixture on each side stands for the whole body in this test, and a region
            // that has lost its body is skipped.
            auto* first = region->body ? region->body->getFixtureList() : nullptr;
            if (first && first->getAABB().testOverlap(mine))
                if (auto r = std::dynamic_pointer_cast<Region>(region)) r->addActor(self);
        }
    }
    // Destroying and creating fixtures can recompute the mass, so the record is applied after the
    // last of them.
    if (md) held->setMassData(*md);
    if (errors) errors->finish();
}

void Actor::sizeBodyToFrame() {
    // The size is recorded in every mode; the actor's position is read again in mode 0 alone.
    if (body) body->size = PhVec2(units(cacheWidth), units(cacheHeight));
    if (physicsMode != 0) return;
    realX = getX(false);
    realY = getY(false);
}

// --- adding shapes ---

namespace {

// createFixture2 takes just a shape and a density, so the actor is attached as user data
// afterwards.
void attach(Actor& a, const rt::Ref<PhShape>& shape) {
    auto fixture = a.body->createFixture2(shape, 1.0);
    if (fixture) fixture->SetUserData(selfValue(a));
}

}  // namespace

void Actor::addRectangularShape(double x, double y, double width, double height) {
    if (physicsMode != 0 || !body) return;
    // x and y count from the actor's top left corner, while fixtures are placed from the body's
    // position. With a half width of 16 and no offset, x = 0 becomes -16 pixels before conversion.
    double x0 = units(x - halfWidth() - currOffset.x);
    double y0 = units(y - halfHeight() - currOffset.y);
    double w = units(width);
    double h = units(height);
    // The corners run in the counter-clockwise order polygons need, provided width and height are
    // positive.
    attach(*this, PhPolygonShape::asVector({{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, 0));
}

void Actor::addCircularShape(double x, double y, double radius) {
    if (physicsMode != 0 || !body) return;
    auto circle = std::make_shared<PhCircleShape>(units(radius));
    // The centre is measured from the body's position: unlike addRectangularShape, no half size or
    // offset is taken off.
    circle->m_p = PhVec2(units(x), units(y));
    attach(*this, circle);
}

// Takes points already in physics units and relative to the body, as addVertex produces them, so
// nothing is converted here. Entries of another type are left out, and fewer than two usable
// points add no shape.
void Actor::addPolygonalShape(const rt::Ref<rt::Array>& vertices) {
    if (physicsMode != 0 || !body || !vertices) return;
    std::vector<PhVec2> points;
    points.reserve(vertices->length());
    for (const auto& item : *vertices)
        if (auto v = item.objectAs<PhVec2Object>()) points.push_back(v->value);
    if (points.size() < 2) return;
    attach(*this, PhPolygonShape::asArray(points, 0));
}

void Actor::addVertex(const rt::Ref<rt::Array>& vertices, double x, double y) {
    if (!vertices) return;
    // The same shift from the top left corner as in addRectangularShape, done here so that the
    // list is ready for addPolygonalShape.
    PhVec2 v(units(x - halfWidth() - currOffset.x), units(y - halfHeight() - currOffset.y));
    vertices->push(rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<PhVec2Object>(v))));
}

// --- scaling ---

void Actor::scaleBody(double scaleX, double scaleY) {
    // The scales are absolute, not steps: each fixture changes by the new scale over bodyScale, so
    // going from 2 to 3 multiplies by 1.5. Neither scale may be 0, since the value is kept as the
    // divisor for the next call.
    if (!body) return;
    std::vector<PhFixture*> fixtures;
    for (PhFixture* f = body->getFixtureList(); f; f = f->getNext()) fixtures.push_back(f);
    // Taken once before any shape changes, so that all fixtures scale about the same point and
    // keep their places relative to one another.
    const PhVec2 c = body->getLocalCenter();
    for (PhFixture* f : fixtures) {
        PhShape* shape = f->getShape();
        if (auto* circle = dynamic_cast<PhCircleShape*>(shape)) {
            double fx = 1 / bodyScale.x * scaleX;
            double fy = 1 / bodyScale.y * scaleY;
            PhVec2 d = circle->m_p - c;
            circle->m_p = PhVec2(c.x + d.x * fx, c.y + d.y * fy);
            // A circle cannot be stretched, so the horizontal factor alone sets its radius; abs
            // keeps the radius positive when the actor is mirrored.
            circle->m_radius *= std::abs(fx);
        } else if (auto* poly = dynamic_cast<PhPolygonShape*>(shape)) {
            // Mirrors when the sign changes, not whenever the scale is negative: 1 to -1 flips the
            // points, while -1 to -2 just enlarges points that are already flipped.
            bool flipX = (bodyScale.x > 0 && scaleX < 0) || (bodyScale.x < 0 && scaleX > 0);
            bool flipY = (bodyScale.y > 0 && scaleY < 0) || (bodyScale.y < 0 && scaleY > 0);
            std::vector<PhVec2> next;
            next.reserve(poly->getVertexCount());
            for (int i = 0; i < poly->getVertexCount(); ++i) {
                PhVec2 d = poly->getVertices()[i] - c;
                d.x = d.x / std::abs(bodyScale.x) * std::abs(scaleX);
                d.y = d.y / std::abs(bodyScale.y) * std::abs(scaleY);
                if (flipX) d.x = -d.x;
                if (flipY) d.y = -d.y;
                next.push_back(c + d);
            }
            // A mirror in one axis turns the winding round; the polygon needs it counter-clockwise.
            if (flipX != flipY) std::reverse(next.begin(), next.end());
            poly->setAsArray(next, static_cast<double>(next.size()));
        }
    }
    // Stored after the loop, as every fixture above is scaled from the old value.
    bodyScale = platform::geom::Point(scaleX, scaleY);
}

// Changes the shape in place. A polygon's points move away from the centre by the factor: with
// centre (1, 1) and factor 2, the point (3, 1) goes to (5, 1). A circle changes its radius and
// keeps its own centre.
void Actor::scaleShape(const rt::Ref<PhShape>& shape, const rt::Dynamic& center, double factor) {
    PhVec2 c = rt::ValueTraits<PhVec2>::fromDynamic(center);
    if (auto circle = std::dynamic_pointer_cast<PhCircleShape>(shape)) {
        circle->m_radius *= factor;
    } else if (auto poly = std::dynamic_pointer_cast<PhPolygonShape>(shape)) {
        std::vector<PhVec2> next(poly->getVertices().begin(), poly->getVertices().begin() + poly->getVertexCount());
        for (auto& v : next) v = c + (v - c) * factor;
        poly->setAsArray(next, static_cast<double>(next.size()));
    }
}

// --- physical properties ---

rt::Ref<PhFixture> Actor::getLastCreatedFixture() const {
    // Relies on the world putting each new fixture at the head of the body's list.
    if (physicsMode != 0 || !body || !body->getFixtureList()) return nullptr;
    return std::static_pointer_cast<PhFixture>(body->getFixtureList()->shared_from_this());
}

double Actor::getPhysicsWidth() const { return cacheWidth / Engine::physicsScale; }
double Actor::getPhysicsHeight() const { return cacheHeight / Engine::physicsScale; }

double Actor::getFriction() const {
    // The first fixture speaks for the body. A result of 0 can also mean there is no body or no
    // fixture; getBounciness answers the same way.
    if (physicsMode != 0 || !body || !body->getFixtureList()) return 0;
    return body->getFixtureList()->m_friction;
}

double Actor::getBounciness() const {
    if (physicsMode != 0 || !body || !body->getFixtureList()) return 0;
    return body->getFixtureList()->m_restitution;
}

void Actor::setFriction(double v) {
    if (physicsMode == 0 && body) body->setFriction(v);
}

void Actor::setBounciness(double v) {
    if (physicsMode == 0 && body) body->setBounciness(v);
}

namespace {

// A body made from shapes alone has no mass record of its own: start one from what the body has,
// so reading and changing its mass work the same way for every body.
PhMassData& massRecord(Actor& a) {
    if (!a.md) {
        a.md = std::make_shared<PhMassData>();
        // Copied from the body once; from then on md is what the mass getters report and what
        // rebuildFixtures puts back. The body must exist.
        a.body->getMassData(*a.md);
    }
    return *a.md;
}

}  // namespace

double Actor::getMass() const {
    if (physicsMode != 0 || !body) return 0;
    // The record comes first, so the mass that was set is reported even if fixtures have since
    // changed the body's own figure.
    return md ? md->mass : body->getMass();
}

double Actor::getAngularMass() const {
    if (physicsMode != 0 || !body) return 0;
    return md ? md->I : body->getInertia();
}

void Actor::setMass(double v) {
    if (physicsMode != 0 || !body) return;
    // The body takes the whole record at once, so the angular mass in it is sent again unchanged.
    // setAngularMass does the same with the mass.
    massRecord(*this).mass = v;
    body->setMassData(*md);
}

void Actor::setAngularMass(double v) {
    if (physicsMode != 0 || !body) return;
    massRecord(*this).I = v;
    body->setMassData(*md);
}

double Actor::getLinearDamping() const { return physicsMode == 0 && body ? body->getLinearDamping() : 0; }
double Actor::getAngularDamping() const { return physicsMode == 0 && body ? body->getAngularDamping() : 0; }

void Actor::setLinearDamping(double v) {
    if (physicsMode == 0 && body) body->setLinearDamping(v);
}

void Actor::setAngularDamping(double v) {
    if (physicsMode == 0 && body) body->setAngularDamping(v);
}

bool Actor::ignoresGravity() const {
    // The body is asked where there is one, because addAreaFixtures changes its setting without
    // touching the ignoreGravity field.
    if (physicsMode > 0 || !body) return ignoreGravity;
    return body->isIgnoringGravity();
}

int Actor::getGroupID() const {
    // The body's group may differ from the field, since initBody takes its group as an argument.
    if (physicsMode == 0 && body) return body->groupID;
    return groupID;
}

void Actor::setIgnoreGravity(bool v) {
    // Kept in the field in every mode, so ignoresGravity has an answer when there is no body to
    // ask.
    ignoreGravity = v;
    if (physicsMode == 0 && body) body->setIgnoreGravity(v);
}

void Actor::describePhysics(rt::ClassBuilder<Actor>& c) {
    using A = Actor;
    // The strings are the names these methods are found by at run time. Renaming a C++ method
    // leaves them valid, but changing a string breaks whatever calls it by that name.
    c.method("initBody", &A::initBody)
        .method("initFromBody", &A::initFromBody)
        .staticMethod("createBox", &A::createBox)
        .method("addRectangularShape", &A::addRectangularShape)
        .method("addCircularShape", &A::addCircularShape)
        .method("addPolygonalShape", &A::addPolygonalShape)
        .method("addVertex", &A::addVertex)
        .method("scaleBody", &A::scaleBody)
        .staticMethod("scaleShape", &A::scaleShape)
        .method("getBody", &A::getBody)
        .method("getLastCreatedFixture", &A::getLastCreatedFixture)
        .method("getPhysicsWidth", &A::getPhysicsWidth)
        .method("getPhysicsHeight", &A::getPhysicsHeight)
        .method("getFriction", &A::getFriction)
        .method("getBounciness", &A::getBounciness)
        .method("setFriction", &A::setFriction)
        .method("setBounciness", &A::setBounciness)
        .method("getMass", &A::getMass)
        .method("getAngularMass", &A::getAngularMass)
        .method("setMass", &A::setMass)
        .method("setAngularMass", &A::setAngularMass)
        .method("getLinearDamping", &A::getLinearDamping)
        .method("getAngularDamping", &A::getAngularDamping)
        .method("setLinearDamping", &A::setLinearDamping)
        .method("setAngularDamping", &A::setAngularDamping)
        .method("ignoresGravity", &A::ignoresGravity)
        .method("setIgnoreGravity", &A::setIgnoreGravity);
}

}  // namespace com::brevant::models
