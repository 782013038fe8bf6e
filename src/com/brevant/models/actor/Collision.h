#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"

namespace com::brevant::models {
class Actor;
}
namespace com::brevant::models::collision {
class Mask;
}

namespace com::brevant::models::actor {

class ActorType;

// One collision seen from one party ("this") against the other, handed to
// collision listeners; pooled in the simple mode.
class Collision : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Collision>& c);

    Collision();

    bool thisFromTop = false;
    bool thisFromLeft = false;
    bool thisFromBottom = false;
    bool thisFromRight = false;
    bool thisCollidedWithActor = false;
    bool thisCollidedWithTile = false;
    bool thisCollidedWithSensor = false;
    bool thisCollidedWithTerrain = false;
    bool otherFromTop = false;
    bool otherFromLeft = false;
    bool otherFromBottom = false;
    bool otherFromRight = false;
    bool otherCollidedWithActor = false;
    bool otherCollidedWithTile = false;
    bool otherCollidedWithSensor = false;
    bool otherCollidedWithTerrain = false;
    rt::Ref<rt::Array> points;
    std::shared_ptr<Actor> thisActor;
    std::shared_ptr<Actor> otherActor;
    rt::Ref<rt::Object> thisShape;
    rt::Ref<rt::Object> otherShape;
    std::shared_ptr<Actor> actorA;
    std::shared_ptr<Actor> actorB;
    std::shared_ptr<collision::Mask> maskA;
    std::shared_ptr<collision::Mask> maskB;
    int groupA = 0;
    int groupB = 0;
    platform::geom::Rectangle bounds;
    bool useBounds = false;
    bool remove = false;
    bool solidCollision = false;
    // The mirrored record; weak, so two linked records never keep each other alive.
    std::weak_ptr<Collision> linkedCollision;

    virtual void clear();
    // Writes this record, seen from the other party, into target and links the two.
    virtual std::shared_ptr<Collision> switchData(const std::shared_ptr<Collision>& target);
    // A fresh mirrored copy that links to nothing, for a one-off delivery; the
    // stored record keeps its own link.
    std::shared_ptr<Collision> mirror() const;

    static std::vector<std::shared_ptr<Collision>> recycledCollisions;
    static rt::Ref<rt::IntMap> collisionResponses;
    static std::shared_ptr<Collision> get();
    static void recycle(const std::shared_ptr<Collision>& c);
    static void addResponse(const std::shared_ptr<ActorType>& type1, const std::shared_ptr<ActorType>& type2,
                            const std::string& response);
    // The response text for a pair of groups, or null.
    static rt::Dynamic responseFor(int groupA, int groupB);

private:
    void copyMirrored(Collision& target) const;
};

}  // namespace com::brevant::models::actor
