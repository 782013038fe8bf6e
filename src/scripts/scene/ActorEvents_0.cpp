/*
 * Registers a behaviour whose init does nothing, giving the runtime its name, its base and its
 * factory.
 */
#include "scripts/scene/ActorEvents_0.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

void ActorEvents_0::describe(rt::ClassBuilder<ActorEvents_0>& c) {
    c.name("scripts.ActorEvents_0")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&com::brevant::behavior::ActorScript::create<ActorEvents_0>);
}

}  // namespace scripts
