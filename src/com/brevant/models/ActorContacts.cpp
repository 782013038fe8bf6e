#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/CollisionPoint.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models {

using physics::dynamics::PhFixture;
using physics::dynamics::contacts::PhContact;

physics::collision::PhWorldManifold Actor::manifold;

void Actor::addContact(const ContactRef& contact) {
    if (!contacts || !contact) return;
    contacts->set(contact->key, contact);
    ++contactCount;
    // A record left under a reused key belongs to an older contact: the next step builds a fresh one.
    if (collisions && collisions->remove(contact->key)) --collisionsCount;
}

void Actor::removeContact(const ContactRef& contact) {
    if (!contact) return;
    if (collisions && collisions->remove(contact->key)) --collisionsCount;
    if (contacts && contacts->remove(contact->key)) --contactCount;
}

void Actor::addRegionContact(const ContactRef& contact) {
    if (regionContacts && contact) regionContacts->set(contact->key, contact);
}

void Actor::removeRegionContact(const ContactRef& contact) {
    if (regionContacts && contact) regionContacts->remove(contact->key);
}

namespace {

std::shared_ptr<Actor> actorOf(const PhFixture* f) {
    return f ? f->getUserData().objectAs<Actor>() : nullptr;
}


// Which sides of a body a contact normal (from body A to body B) touches.
void sides(const physics::dynamics::PhBody* body, const physics::dynamics::PhBody* bodyA,
           const physics::dynamics::PhBody* bodyB, double nx, double ny, bool& top, bool& left, bool& bottom,
           bool& right) {
    if (body == bodyA) {
        bottom = bottom || ny > 0;
        top = top || ny < 0;
        left = left || nx < 0;
        right = right || nx > 0;
    } else if (body == bodyB) {
        bottom = bottom || ny < 0;
        top = top || ny > 0;
        left = left || nx > 0;
        right = right || nx < 0;
    }
}

// What kind of thing a party is, by its own group field.
void kinds(const Actor& other, bool& actor, bool& terrain, bool& tile) {
    actor = actor || (other.groupID != GameModel::TERRAIN_ID && other.groupID != GameModel::REGION_ID &&
                      !other.isTerrainRegion);
    terrain = terrain || other.isTerrainRegion;
    tile = tile || other.groupID == GameModel::TERRAIN_ID;
}

}  // namespace

void Actor::handleCollisions() {
    auto self = std::static_pointer_cast<Actor>(shared_from_this());
    if (contactCount > 0 && contacts && collisions) {
        contacts->forEach([&](int key, const ContactRef& p) {
            if (!p) return;
            // A pooled contact has no fixtures, and one a script keeps may name fixtures that are
            // gone: such a contact touches nothing this step.
            const rt::Ref<PhFixture> fa = rt::lockAs<PhFixture>(p->getFixtureA());
            const rt::Ref<PhFixture> fb = rt::lockAs<PhFixture>(p->getFixtureB());
            if (!fa || !fb) return;
            CollisionRef r = collisions->get(key);
            bool fresh = !r;
            if (fresh) {
                auto a = actorOf(fa.get());
                auto b = actorOf(fb.get());
                // A fixture without an actor has no party to report: no record for it.
                if (!a || !b) return;
                bool thisIsA = a.get() == this;
                r = std::make_shared<actor::Collision>();
                r->thisActor = self;
                r->otherActor = thisIsA ? b : a;
                r->thisShape = thisIsA ? fa : fb;
                r->otherShape = thisIsA ? fb : fa;
                r->actorA = a;
                r->actorB = b;
                collisions->set(key, r);
                ++collisionsCount;
            }
            r->points = rt::Array::make();
            p->getWorldManifold(manifold);
            // The record's shapes are fields a script may write with anything.
            const auto* thisFixture = dynamic_cast<const PhFixture*>(r->thisShape.get());
            const auto* otherFixture = dynamic_cast<const PhFixture*>(r->otherShape.get());
            const auto* bodyA = fa->getBody();
            const auto* bodyB = fb->getBody();
            const double nx = manifold.m_normal.x, ny = manifold.m_normal.y;
            // Entries past the contact's own point count are not its points, whatever an earlier
            // contact left in the shared manifold.
            const int count = p->getManifold().m_pointCount;
            for (int i = 0; i < count && i < static_cast<int>(manifold.m_points.size()); ++i) {
                const auto& w = manifold.m_points[i];
                if (w.x == 0 || w.y == 0) continue;
                r->points->push(rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<actor::CollisionPoint>(w.x, w.y, nx, ny))));
                if (!fresh) continue;
                sides(body.get(), bodyA, bodyB, nx, ny, r->thisFromTop, r->thisFromLeft, r->thisFromBottom,
                      r->thisFromRight);
                if (r->otherActor)
                    sides(r->otherActor->body.get(), bodyA, bodyB, nx, ny, r->otherFromTop, r->otherFromLeft,
                          r->otherFromBottom, r->otherFromRight);
                if (r->otherActor)
                    kinds(*r->otherActor, r->thisCollidedWithActor, r->thisCollidedWithTerrain,
                          r->thisCollidedWithTile);
                kinds(*this, r->otherCollidedWithActor, r->otherCollidedWithTerrain, r->otherCollidedWithTile);
                r->thisCollidedWithSensor = r->thisCollidedWithSensor || (otherFixture && otherFixture->isSensor());
                r->otherCollidedWithSensor = r->otherCollidedWithSensor || (thisFixture && thisFixture->isSensor());
            }
        });
    }
    if (collisionsCount <= 0 || !collisions) return;
    // Held for the walk: a collision listener may destroy this actor or write the field.
    auto table = collisions;
    table->forEach([&](int, const CollisionRef& r) {
        if (!r || !r->thisActor || !r->otherActor) return;
        if (!r->thisActor->handlesCollisions || !r->otherActor->handlesCollisions) return;
        if (destroyed) return;
        lastCollided = r->otherActor;
        Engine::runListeners(collisionListeners, {rt::Dynamic(rt::Ref<rt::Object>(r))}, 4067, "invokeListeners2");
        if (engine && !destroyed) engine->handleCollision(self, r);
    });
}

void Actor::followBody() {
    if (!body) return;
    realX = body->getPosition().x * Engine::physicsScale;
    realY = body->getPosition().y * Engine::physicsScale;
    resetReal(realX, realY);
    realAngle = body->getAngle() * 57.29577951308402;
}

}  // namespace com::brevant::models
