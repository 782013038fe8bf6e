/*
 * Registers a script class with the runtime under its name and with a factory, adding no
 * attributes or events.
 */
#include "scripts/loader/ActorEvents_63.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

void ActorEvents_63::describe(rt::ClassBuilder<ActorEvents_63>& c) {
    c.name("scripts.ActorEvents_63")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&com::brevant::behavior::ActorScript::create<ActorEvents_63>);
}

}  // namespace scripts
