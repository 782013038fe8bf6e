/*
 * Registers the scene script under its dotted name with Script as its base, and adds no members.
 */
#include "com/brevant/behavior/SceneScript.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::behavior {

void SceneScript::describe(rt::ClassBuilder<SceneScript>& c) {
    c.name("com.brevant.behavior.SceneScript").base<Script>();
}

}  // namespace com::brevant::behavior
