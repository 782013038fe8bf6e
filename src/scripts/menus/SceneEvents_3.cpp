/*
 * Registers the scene class under its script name, with SceneScript rather than ScreenSheet as the
 * base.
 */
#include "scripts/menus/SceneEvents_3.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

void SceneEvents_3::describe(rt::ClassBuilder<SceneEvents_3>& c) {
    c.name("scripts.SceneEvents_3").base<com::brevant::behavior::SceneScript>();
}

}  // namespace scripts
