#pragma once

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "physics/PhysicsClasses.h"
#include "runtime/Reflect.h"
#include "scripts/GameClasses.h"

// Every class the game registers, in the order its entry does before it reads
// any data, then the static initialisers: readers that resolve class names
// (stores, serialised text, behaviours) see what the game's own reads see.
inline void registerGameClassesOnce() {
    static const bool registered = [] {
        com::brevant::registerEngineClasses();
        registerRootClasses();
        physics::registerPhysicsClasses();
        scripts::registerGameClasses();
        rt::runStaticInitializers();
        return true;
    }();
    (void)registered;
}
