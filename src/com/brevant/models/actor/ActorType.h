/*
 * Declares a resource that bundles the settings for making actors and refers to its sprite by id.
 */
#pragma once

#include <memory>

#include "com/brevant/io/BehaviorInstance.h"
#include "com/brevant/models/Resource.h"

namespace physics::dynamics {
class PhBodyDef;
}

namespace com::brevant::models::actor {

// The template actors are made from: sprite, group, behaviours and body settings.
// Its graphics are its sprite's.
class ActorType : public Resource {
public:
    static void describe(rt::ClassBuilder<ActorType>& c);

    ActorType(int ID, int atlasID, std::string name, int groupID, int spriteID, io::BehaviorValues behaviorValues,
              std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef, int physicsMode, bool autoScale, bool pausable,
              bool ignoreGravity);

    void loadGraphics() override;
    void unloadGraphics() override;
    std::string toString() const override { return name; }

    int groupID = 0;
    // Resolved at each load or unload, so a new id takes effect at the next call.
    int spriteID = 0;
    io::BehaviorValues behaviorValues;
    // Held by shared pointer: a change made through any holder is seen by all of them.
    std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef;
    int physicsMode = 0;
    bool autoScale = true;
    bool pausable = false;
    bool ignoreGravity = false;
};

}  // namespace com::brevant::models::actor
