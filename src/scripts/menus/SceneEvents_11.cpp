/*
 * Registers the scene sheet under its script name; the sheet adds no attributes.
 */
#include "scripts/menus/SceneEvents_11.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

void SceneEvents_11::describe(rt::ClassBuilder<SceneEvents_11>& c) {
    c.name("scripts.SceneEvents_11").base<com::brevant::behavior::SceneScript>();
}

}  // namespace scripts
