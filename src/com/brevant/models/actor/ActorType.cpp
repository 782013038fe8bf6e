/*
 * Holds the settings of an actor template and passes graphics loading on to the sprite it names.
 * The sprite is kept as an id and looked up on each call, so the type neither owns it nor needs it
 * to exist at construction.
 */
#include "com/brevant/models/actor/ActorType.h"

#include "com/brevant/models/actor/Sprite.h"
#include "physics/dynamics/PhBodyDef.h"
#include "com/brevant/models/actor/ByNameValues.h"
#include "com/brevant/io/BehaviorInstance.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {

// The atlas id comes second here but goes last to Resource, after the name.
ActorType::ActorType(int ID_, int atlasID_, std::string name_, int groupID_, int spriteID_,
                     io::BehaviorValues behaviorValues_, std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef_,
                     int physicsMode_, bool autoScale_, bool pausable_, bool ignoreGravity_)
    : Resource(ID_, std::move(name_), atlasID_), groupID(groupID_), spriteID(spriteID_),
      behaviorValues(std::move(behaviorValues_)), bodyDef(std::move(bodyDef_)), physicsMode(physicsMode_),
      autoScale(autoScale_), pausable(pausable_), ignoreGravity(ignoreGravity_) {}

// A type whose sprite id names no sprite has nothing to load.
void ActorType::loadGraphics() {
    // The cast gives null both for a missing resource and for one that is not a Sprite.
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(getResource(spriteID))) sprite->loadGraphics();
}

// Finds the sprite by id again, so it unloads whichever sprite that id names now.
void ActorType::unloadGraphics() {
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(getResource(spriteID))) sprite->unloadGraphics();
}

void ActorType::describe(rt::ClassBuilder<ActorType>& c) {
    c.name("com.brevant.models.actor.ActorType")
        .base<Resource>()
        .field("groupID", &ActorType::groupID)
        .field("spriteID", &ActorType::spriteID)
        ;
    // Reads by name give a copy of the map, so a change reaches the type only when the whole map
    // is written back.
    mapProperty(c, "behaviorValues", &ActorType::behaviorValues);
    c.field("bodyDef", &ActorType::bodyDef)
        .field("physicsMode", &ActorType::physicsMode)
        .field("autoScale", &ActorType::autoScale)
        .field("pausable", &ActorType::pausable)
        .field("ignoreGravity", &ActorType::ignoreGravity)
        .method("loadGraphics", &ActorType::loadGraphics)
        .method("unloadGraphics", &ActorType::unloadGraphics)
        .method("toString", &ActorType::toString);
}

}  // namespace com::brevant::models::actor
