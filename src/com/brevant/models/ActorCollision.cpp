// Simple-mode movement: unit steps against the collision groups, records of
// what was met, snapping at solid contacts and the dispatch of the records.
#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/ByName.h"
#include "runtime/TextError.h"
#include "runtime/Reflect.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/Group.h"
#include "com/brevant/models/collision/Hitbox.h"
#include "com/brevant/models/collision/Mask.h"
#include "runtime/Trace.h"

namespace com::brevant::models {

// Detaching comes before attaching, so that setting the mask already in place still leaves it
// assigned to this actor. A null mask just clears the shape.
void Actor::set_shape(const MaskRef& mask) {
    if (_mask) _mask->assignTo(nullptr);
    _mask = mask;
    if (mask) mask->assignTo(std::static_pointer_cast<Actor>(shared_from_this()));
}

namespace {
constexpr double MAX_SWEPT_OFFSET = 1 << 20;
}  // namespace

// With a null solidType the offset is added untested; otherwise the horizontal pass runs first,
// and the vertical one probes at the realX it left behind. resetReal then brings the actor to the
// final position, because the probes put it back where it was.
void Actor::moveActorBy(double x, double y, const rt::Dynamic& solidType, bool sweep) {
    if (x == 0 && y == 0) return;
    // A non-finite offset would step for ever.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        rt::trace("Actor", 0, "Ignored a move by a non-finite offset of " + toString());
        return;
    }
    // A sweep goes a pixel at a time: an offset past any scene would step for ever in effect.
    if (!solidType.isNull() && (std::fabs(x) > MAX_SWEPT_OFFSET || std::fabs(y) > MAX_SWEPT_OFFSET))
        throw rt::TextError("Actor.moveActorBy: an offset beyond " + std::to_string(int(MAX_SWEPT_OFFSET)) +
                            " pixels cannot be swept");
    // Old records are only marked for removal here. A contact met again during this move clears
    // the mark in addCollision, and the rest are skipped at dispatch.
    clearCollisionInfoList();
    clearCollidedList();
    if (solidType.isNull()) {
        realX += x;
        realY += y;
    } else {
        if (x != 0) pass(realX, x, true, solidType, sweep);
        if (y != 0) pass(realY, y, false, solidType, sweep);
    }
    resetReal(realX, realY);
}

// Moves one axis. Probes use coordinates rounded away from the start: from 10.3 by 2.4 the target
// probed is 13, and if that is free the actor goes to 12.7. Without sweep a free target ends the
// pass at once; otherwise the path is walked in steps.
void Actor::pass(double& real, double distance, bool horizontal, const rt::Dynamic& solidType, bool sweep) {
    auto probe = [&](double at) {
        return horizontal ? collideTypes(solidType, at, realY) : collideTypes(solidType, realX, at);
    };
    double target = distance > 0 ? std::ceil(real + distance) : std::floor(real + distance);
    // collideTypes reports only actors not yet in the list, so one left over from the horizontal
    // pass would make the vertical probe look free.
    if (!horizontal) clearCollidedList();
    if (!collidable) {
        real += distance;
        return;
    }
    if (!sweep && !probe(target)) {
        real += distance;
        return;
    }
    // The probe of the target has already listed what lies there; unless it is forgotten, the
    // steps would not report those actors when they reach them.
    clearCollidedList();
    while (distance != 0) {
        // Whole pixels first, then the remainder: 2.4 goes as 1, 1 and about 0.4. The last step
        // equals what is left, so distance reaches exactly zero and the loop ends.
        double step = distance >= 1 || distance <= -1 ? 1 : std::fabs(distance);
        double sign = distance > 0 ? step : -step;
        double next = sign > 0 ? std::ceil(real + sign) : std::floor(real + sign);
        ActorRef region = horizontal ? collide(GameModel::REGION_ID, next, realY) : collide(GameModel::REGION_ID, realX, next);
        if (auto r = std::dynamic_pointer_cast<Region>(region)) r->addActor(std::static_pointer_cast<Actor>(shared_from_this()));
        if (probe(next)) {
            CollisionRef c = horizontal ? getAllCollisionInfo(sign, 0) : getAllCollisionInfo(0, sign);
            // Only a solid record stops the pass. After a sensor or a region the walk goes on, and
            // as that actor stays in the list it is not recorded again in this pass.
            if (c) {
                (horizontal ? xSpeed : ySpeed) = 0;
                // Places the actor against the edge of the bounds that were hit. Moving right with
                // a half width of 16 into bounds at x 100 gives 84. Without bounds it stays at the
                // last free step.
                if (c->useBounds) {
                    const auto& b = c->bounds;
                    if (horizontal)
                        real = sign > 0 ? b.x - std::ceil(adjustByWidth(true)) : b.x + b.width + std::floor(adjustByWidth(false));
                    else
                        real = sign > 0 ? b.y - std::ceil(adjustByHeight(true)) : b.y + b.height + std::floor(adjustByHeight(false));
                }
                return;
            }
        }
        real += sign;
        distance -= sign;
    }
}

// The pointer does not own the group, and it is null without an engine, a group table or such a
// group, so callers test it first.
actor::Group* Actor::groupOf(int id) const {
    const auto e = linkedEngine();
    if (!e || !e->groups) return nullptr;
    return e->groups->get(id).objectAs<actor::Group>().get();
}

// Expects broadHit to have passed already: when neither actor has a mask, the overlap of the boxes
// is the whole test and this returns true.
bool Actor::maskHits(const ActorRef& o) {
    if (_mask) return _mask->collide(o->_mask ? o->_mask : o->HITBOX);
    if (!o->_mask) return true;
    return o->_mask->collide(HITBOX);
}

namespace {

// Edges are inclusive, so boxes that merely touch count: a box at 0 with width 16 hits one at 16.
// The mask test then decides.
bool broadHit(const Actor& a, const Actor& o) {
    return a.colX + a.cacheWidth >= o.colX && a.colY + a.cacheHeight >= o.colY && o.colX + o.cacheWidth >= a.colX &&
           o.colY + o.cacheHeight >= a.colY;
}

}  // namespace

// Places the actor at the given position for the test, then puts it back. The old position is kept
// in members, so these tests must not be nested. Returns the first hit in list order and leaves in
// colMask the other side's shape, or null if neither actor has a mask.
Actor::ActorRef Actor::collide(int id, double x, double y) {
    actor::Group* group = groupOf(id);
    if (!group) return nullptr;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    ActorRef found;
    // Nothing in the tests below can change the group's list, so its entries are read in place.
    for (size_t i = 0; i < group->list.size() && !found; ++i) {
        const ActorRef& o = group->list[i];
        if (!o || o.get() == this || !broadHit(*this, *o)) continue;
        if (o->destroyed || o->recycled || !o->collidable || !maskHits(o)) continue;
        found = o;
        colMask = o->_mask ? o->_mask : (_mask ? o->HITBOX : nullptr);
    }
    resetReal(_x, _y);
    return found;
}

// Works like collide but gathers all hits of the group, and leaves colMask alone;
// getAllCollisionInfo sets it for each entry.
void Actor::collideInto(int id, double x, double y, std::vector<ActorRef>& into) {
    actor::Group* group = groupOf(id);
    if (!group) return;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    for (size_t i = 0; i < group->list.size(); ++i) {
        const ActorRef& o = group->list[i];
        if (!o || o.get() == this || !broadHit(*this, *o)) continue;
        if (o->destroyed || !o->collidable || (!_mask && o->recycled)) continue;
        if (!maskHits(o)) continue;
        // An actor can be in several groups or be met at several steps; it is listed once.
        bool known = false;
        for (const auto& k : into) known = known || k == o;
        if (!known) into.push_back(o);
    }
    resetReal(_x, _y);
}

// A string names a single group by number; any other value takes the groups from HITBOX, and
// without one nothing is hit. Null means that nothing new was found, not that the place is free,
// since actors already listed do not count.
Actor::ActorRef Actor::collideTypes(const rt::Dynamic& types, double x, double y) {
    size_t start = collidedList.size();
    if (types.isString()) {
        collideInto(rt::parseInt(types.stringValue()), x, y, collidedList);
    } else {
        if (!HITBOX) return nullptr;
        // Copied: a test may grow the list's groups.
        std::vector<int> groups = HITBOX->collideTypes;
        // Regions are left out here because pass looks for them separately at each step.
        for (int id : groups)
            if (id != GameModel::REGION_ID) collideInto(id, x, y, collidedList);
    }
    return collidedList.size() > start ? collidedList.back() : nullptr;
}

Actor::ActorRef Actor::collideWith(const ActorRef& other, double x, double y) {
    if (!other) return nullptr;
    _x = realX;
    _y = realY;
    resetReal(x, y);
    bool hit = collidable && other->collidable && broadHit(*this, *other) && maskHits(other);
    resetReal(_x, _y);
    return hit ? other : nullptr;
}

// Turns the entries added to collidedList since the last call into records, with listChecked
// marking how far it got. Returns the last solid record, or null if nothing met was solid.
Actor::CollisionRef Actor::getAllCollisionInfo(double xDir, double yDir) {
    CollisionRef result;
    auto self = std::static_pointer_cast<Actor>(shared_from_this());
    while (listChecked < static_cast<int>(collidedList.size())) {
        ActorRef a = collidedList[static_cast<size_t>(listChecked)];
        ++listChecked;
        if (auto region = std::dynamic_pointer_cast<Region>(a)) {
            // A region only learns that the actor is inside; it keeps no record.
            region->addActor(self);
            continue;
        }
        CollisionRef c = actor::Collision::get();
        // fillCollisionInfo reads colMask as the other side's mask and takes the bounds from it,
        // so it must be set for each actor before that call.
        colMask = a->_mask ? a->_mask : a->HITBOX;
        fillCollisionInfo(c, a, xDir, yDir);
        addCollision(c);
        // A repeated contact can take over the old record's mirror in addCollision; only a record
        // still without a link gets a new mirror, stored with the other actor.
        if (!c->linkedCollision.lock()) {
            CollisionRef mirror = actor::Collision::get();
            c->switchData(mirror);
            a->addCollision(mirror);
        }
        if (c->solidCollision) result = c;
    }
    return result;
}

void Actor::fillCollisionInfo(const CollisionRef& c, const ActorRef& a, double xDir, double yDir) {
    byname::need(c, "Actor.fillCollisionInfo", 1);
    byname::need(a, "Actor.fillCollisionInfo", 2);
    if (auto region = std::dynamic_pointer_cast<Region>(a)) {
        region->addActor(std::static_pointer_cast<Actor>(shared_from_this()));
        return;
    }
    bool tile = a->ID == TILE_ACTOR_ID;
    MaskRef maskA = _mask;
    MaskRef maskB = colMask;
    c->thisActor = c->actorA = std::static_pointer_cast<Actor>(shared_from_this());
    c->otherActor = c->actorB = a;
    c->maskA = maskA;
    c->maskB = maskB;
    // A missing mask counts as solid, so a contact is a sensor contact only if one of the masks
    // says so.
    bool solidA = maskA ? maskA->solid : true;
    bool solidB = maskB ? maskB->solid : true;
    c->solidCollision = solidA && solidB;
    MaskRef hitting = maskA ? maskA->lastCheckedMask.lock() : nullptr;
    c->groupA = hitting ? hitting->groupID : getGroupID();
    // Against another actor its own group; only a tile grid writes the hitting mask's lastColID.
    c->groupB = tile ? (hitting ? hitting->lastColID : GameModel::TERRAIN_ID) : a->getGroupID();
    if (colMask) {
        c->useBounds = true;
        c->bounds = colMask->lastBounds;
    }
    c->thisCollidedWithActor = true;
    c->thisCollidedWithTile = tile;
    c->thisCollidedWithSensor = !solidB;
    c->thisCollidedWithTerrain = false;
    c->otherCollidedWithActor = true;
    c->otherCollidedWithTile = tile;
    c->otherCollidedWithSensor = !solidA;
    c->otherCollidedWithTerrain = false;
    // A response set for the two groups overrides the masks: "sensor" makes the contact passable,
    // and any other text makes it solid even if a mask is not.
    rt::Dynamic response = actor::Collision::responseFor(getGroupID(), a->getGroupID());
    if (!response.isNull()) {
        bool sensor = response.toText() == "sensor";
        c->solidCollision = !sensor;
        c->thisCollidedWithSensor = sensor;
    }
    // Against a tile the direction of travel gives the side, so xDir 1 means from the right;
    // against an actor the positions are compared. The flags of the other axis are cleared.
    if (xDir != 0) {
        c->thisFromLeft = tile ? xDir < 0 : colX > a->colX;
        c->thisFromRight = tile ? xDir > 0 : a->colX > colX;
        c->otherFromLeft = !c->thisFromLeft;
        c->otherFromRight = !c->thisFromRight;
        c->thisFromTop = c->thisFromBottom = c->otherFromTop = c->otherFromBottom = false;
    }
    if (yDir != 0) {
        c->thisFromTop = tile ? yDir < 0 : colY > a->colY;
        c->thisFromBottom = tile ? yDir > 0 : a->colY > colY;
        c->otherFromTop = !c->thisFromTop;
        c->otherFromBottom = !c->thisFromBottom;
        c->thisFromLeft = c->thisFromRight = c->otherFromLeft = c->otherFromRight = false;
    }
}

// Keeps one record for each pair of masks. A new pair goes in at key collisionsCount; a known pair
// has its record replaced under the same key, so the count stays the same.
Actor::CollisionRef Actor::addCollision(const CollisionRef& c) {
    if (!simpleCollisions || !c) return c;
    int k = alreadyCollided(c->maskA, c->maskB);
    if (k == -1) {
        simpleCollisions->remove(collisionsCount);
        simpleCollisions->set(collisionsCount, c);
        ++collisionsCount;
        return c;
    }
    CollisionRef old = simpleCollisions->get(k);
    if (old && old != c) {
        // A mirror dropped elsewhere leaves the link empty; the caller then makes a new one.
        if (auto linked = old->linkedCollision.lock()) {
            // The existing mirror is refilled from the new record and its mark cleared, so the
            // other actor's side stays current too.
            c->switchData(linked);
            linked->remove = false;
        }
        actor::Collision::recycle(old);
    }
    c->remove = false;
    simpleCollisions->remove(k);
    simpleCollisions->set(k, c);
    return c;
}

// The masks match in either order. forEach runs through the whole table, so the test on found
// keeps the first match.
int Actor::alreadyCollided(const MaskRef& a, const MaskRef& b) {
    if (!simpleCollisions) return -1;
    int found = -1;
    simpleCollisions->forEach([&](int key, const CollisionRef& r) {
        if (found != -1 || !r) return;
        if ((r->maskA == a && r->maskB == b) || (r->maskA == b && r->maskB == a)) found = key;
    });
    return found;
}

// The index has to go back with the list: left at 3, it would make getAllCollisionInfo skip the
// first three new entries.
void Actor::clearCollidedList() {
    collidedList.clear();
    listChecked = 0;
}

// Marks both sides of each contact but keeps the records in the table, where addCollision can find
// and renew them.
void Actor::clearCollisionInfoList() {
    if (collisionsCount <= 0 || !simpleCollisions) return;
    simpleCollisions->forEach([](int, const CollisionRef& r) {
        if (!r) return;
        r->remove = true;
        if (auto linked = r->linkedCollision.lock()) linked->remove = true;
    });
}

// Distance from the middle of the actor to the left or right edge of the hitbox last checked. With
// width 32 and a hitbox at 4 of width 24, both sides give 12; without a hitbox it is half the
// width, 16.
double Actor::adjustByWidth(bool right) const {
    auto h = _mask ? std::dynamic_pointer_cast<collision::Hitbox>(_mask->lastCheckedMask.lock()) : nullptr;
    if (!h) return cacheWidth * 0.5;
    return right ? cacheWidth * 0.5 - (cacheWidth - (h->_x + h->_width)) : cacheWidth * 0.5 - h->_x;
}

// The vertical counterpart, measured to the top or bottom edge of the hitbox.
double Actor::adjustByHeight(bool bottom) const {
    auto h = _mask ? std::dynamic_pointer_cast<collision::Hitbox>(_mask->lastCheckedMask.lock()) : nullptr;
    if (!h) return cacheHeight * 0.5;
    return bottom ? cacheHeight * 0.5 - (cacheHeight - (h->_y + h->_height)) : cacheHeight * 0.5 - h->_y;
}

void Actor::handleCollisionsSimple() {
    if (collisionsCount <= 0 || !simpleCollisions) return;
    // The loop stays on this table even if a listener replaces the member, and self keeps the
    // actor alive until the end.
    auto table = simpleCollisions;
    auto self = std::static_pointer_cast<Actor>(shared_from_this());
    table->forEach([&](int, const CollisionRef& r) {
        // A record against an actor that was destroyed since would report a contact with nothing.
        if (!r || r->remove || destroyed || (r->otherActor && r->otherActor->destroyed)) return;
        // Set before the listeners run, so they can already read whom the actor met.
        lastCollided = r->otherActor;
        Engine::runListeners(collisionListeners, {rt::Dynamic(rt::Ref<rt::Object>(r))}, 4067, "invokeListeners2");
        // Tested again because a listener may just have destroyed the actor.
        if (engine && !destroyed) engine->handleCollision(self, r);
    });
}

}  // namespace com::brevant::models
