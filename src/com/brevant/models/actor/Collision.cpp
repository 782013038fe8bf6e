/*
 * Stores contact records seen from one actor's side, pools them for reuse, and keeps the table of
 * responses between groups. A record comes from get, can be paired with its opposite view through
 * switchData, and goes back through recycle, which clears it. The response table is separate from
 * the records: addResponse fills it in both directions and responseFor reads it.
 */
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/ByNameValues.h"

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/collision/Mask.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {

// Cleared records waiting for reuse, shared by the whole program.
std::vector<std::shared_ptr<Collision>> Collision::recycledCollisions;
// Group id to a row, which maps the other group id to the response.
rt::Ref<rt::IntMap> Collision::collisionResponses = rt::IntMap::make();

// The list must exist before clear, which then sets the other fields to their blank state.
Collision::Collision() : points(rt::Array::make()) { clear(); }

void Collision::clear() {
    // A record made by name without its constructor, or whose points were written null, gets a fresh list.
    if (!points) points = rt::Array::make();
    while (!points->empty()) points->pop();
    thisFromTop = thisFromLeft = thisFromBottom = thisFromRight = false;
    thisCollidedWithActor = thisCollidedWithTile = thisCollidedWithSensor = thisCollidedWithTerrain = false;
    otherFromTop = otherFromLeft = otherFromBottom = otherFromRight = false;
    otherCollidedWithActor = otherCollidedWithTile = otherCollidedWithSensor = otherCollidedWithTerrain = false;
    useBounds = remove = solidCollision = false;
    // Drops the references, so a pooled record does not hold on to actors from its last use.
    thisActor = otherActor = actorA = actorB = nullptr;
    thisShape = otherShape = nullptr;
    maskA = maskB = nullptr;
    // Only this side of the pair is unlinked; the other record keeps its link.
    linkedCollision.reset();
    bounds.setEmpty();
}

// Fills t with the same contact seen from the other side. The record t must not be this one, since
// the first writes would overwrite values still to be read. Neither remove nor linkedCollision is
// touched.
void Collision::copyMirrored(Collision& t) const {
    t.thisActor = otherActor;
    t.thisShape = otherShape;
    t.thisFromTop = otherFromTop;
    t.thisFromLeft = otherFromLeft;
    t.thisFromBottom = otherFromBottom;
    t.thisFromRight = otherFromRight;
    t.thisCollidedWithActor = otherCollidedWithActor;
    t.thisCollidedWithTile = otherCollidedWithTile;
    t.thisCollidedWithSensor = otherCollidedWithSensor;
    t.thisCollidedWithTerrain = otherCollidedWithTerrain;
    t.otherActor = thisActor;
    t.otherShape = thisShape;
    t.otherFromTop = thisFromTop;
    t.otherFromLeft = thisFromLeft;
    t.otherFromBottom = thisFromBottom;
    t.otherFromRight = thisFromRight;
    t.otherCollidedWithActor = thisCollidedWithActor;
    t.otherCollidedWithTile = thisCollidedWithTile;
    t.otherCollidedWithSensor = thisCollidedWithSensor;
    t.otherCollidedWithTerrain = thisCollidedWithTerrain;
    // A and B name the pair in a fixed order, so they are not swapped: if P is actorA and Q is
    // actorB, both records say so, while thisActor is P in one and Q in the other.
    t.actorA = actorA;
    t.actorB = actorB;
    // The list itself is shared, not copied, so a change made through either record shows in both.
    t.points = points;
    t.useBounds = useBounds;
    t.maskA = maskA;
    t.maskB = maskB;
    t.solidCollision = solidCollision;
    t.groupA = groupA;
    t.groupB = groupB;
}

// Writes the opposite view into target and links the two records to each other. This record must
// already be held by a shared pointer. A null target returns null and leaves the present link
// alone.
std::shared_ptr<Collision> Collision::switchData(const std::shared_ptr<Collision>& target) {
    if (!target) return nullptr;
    copyMirrored(*target);
    target->linkedCollision = std::static_pointer_cast<Collision>(shared_from_this());
    linkedCollision = target;
    return target;
}

// Unlike switchData, makes a new record outside the pool and links nothing.
std::shared_ptr<Collision> Collision::mirror() const {
    auto copy = std::make_shared<Collision>();
    copyMirrored(*copy);
    return copy;
}

// Takes the most recently recycled record, or makes one when the pool is empty. No clearing is
// needed here because recycle has done it.
std::shared_ptr<Collision> Collision::get() {
    if (recycledCollisions.empty()) return std::make_shared<Collision>();
    auto c = recycledCollisions.back();
    recycledCollisions.pop_back();
    return c;
}

// Hand a record back once, and only when nobody uses it any more: duplicates are not checked, and
// a record pooled twice would be given to two callers.
void Collision::recycle(const std::shared_ptr<Collision>& c) {
    if (!c) return;
    c->clear();
    recycledCollisions.push_back(c);
}

// Stores the response under both orders, so groups 3 and 7 find it as (3, 7) and as (7, 3). A
// later call for the same pair replaces it, and a null type is ignored.
void Collision::addResponse(const std::shared_ptr<ActorType>& type1, const std::shared_ptr<ActorType>& type2,
                            const std::string& response) {
    if (!type1 || !type2) return;
    int ga = type1->groupID;
    int gb = type2->groupID;
    // Both rows must exist before the writes below, which go straight through them.
    if (!collisionResponses->exists(ga)) collisionResponses->set(ga, rt::IntMap::make());
    if (!collisionResponses->exists(gb)) collisionResponses->set(gb, rt::IntMap::make());
    collisionResponses->get(ga).intMap()->set(gb, response);
    collisionResponses->get(gb).intMap()->set(ga, response);
}

// Gives null when there is no table or no row for groupA, so callers need not check that the group
// is known.
rt::Dynamic Collision::responseFor(int groupA, int groupB) {
    if (!collisionResponses) return rt::Dynamic();
    auto row = collisionResponses->get(groupA).intMap();
    return row ? row->get(groupB) : rt::Dynamic();
}

void Collision::describe(rt::ClassBuilder<Collision>& c) {
    using C = Collision;
    c.name("com.brevant.models.actor.Collision")
        .field("thisFromTop", &C::thisFromTop)
        .field("thisFromLeft", &C::thisFromLeft)
        .field("thisFromBottom", &C::thisFromBottom)
        .field("thisFromRight", &C::thisFromRight)
        .field("thisCollidedWithActor", &C::thisCollidedWithActor)
        .field("thisCollidedWithTile", &C::thisCollidedWithTile)
        .field("thisCollidedWithSensor", &C::thisCollidedWithSensor)
        .field("thisCollidedWithTerrain", &C::thisCollidedWithTerrain)
        .field("otherFromTop", &C::otherFromTop)
        .field("otherFromLeft", &C::otherFromLeft)
        .field("otherFromBottom", &C::otherFromBottom)
        .field("otherFromRight", &C::otherFromRight)
        .field("otherCollidedWithActor", &C::otherCollidedWithActor)
        .field("otherCollidedWithTile", &C::otherCollidedWithTile)
        .field("otherCollidedWithSensor", &C::otherCollidedWithSensor)
        .field("otherCollidedWithTerrain", &C::otherCollidedWithTerrain)
        .field("points", &C::points)
        .field("thisActor", &C::thisActor)
        .field("otherActor", &C::otherActor)
        .field("thisShape", &C::thisShape)
        .field("otherShape", &C::otherShape)
        .field("actorA", &C::actorA)
        .field("actorB", &C::actorB)
        .field("maskA", &C::maskA)
        .field("maskB", &C::maskB)
        .field("groupA", &C::groupA)
        .field("groupB", &C::groupB);
    // Reads as a fresh object, so moving the bounds by name means writing the whole rectangle
    // back.
    rectProperty(c, "bounds", &C::bounds);
    // The link does not keep the other record alive; by name it reads as null once that record is
    // gone.
    c.field("useBounds", &C::useBounds)
        .field("remove", &C::remove)
        .field("solidCollision", &C::solidCollision)
        .property("linkedCollision",
                  [](C& r) { return rt::Dynamic(rt::Ref<rt::Object>(r.linkedCollision.lock())); },
                  [](C& r, const rt::Dynamic& v) { r.linkedCollision = v.objectAs<C>(); })
        .method("clear", &C::clear)
        .method("switchData", &C::switchData)
        .method("mirror", &C::mirror)
        .staticField("recycledCollisions", &C::recycledCollisions)
        .staticProperty("collisionResponses", [] { return rt::Dynamic(collisionResponses); },
                        [](const rt::Dynamic& v) { collisionResponses = v.intMap(); })
        .staticMethod("get", &C::get)
        .staticMethod("recycle", &C::recycle)
        .staticMethod("addResponse", &C::addResponse);
}

}  // namespace com::brevant::models::actor
