#pragma once

namespace com::brevant::models {

// Registers the actor, mask, collision-record and region classes by name.
void registerActorClasses();

}  // namespace com::brevant::models
