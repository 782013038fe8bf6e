/*
 * Registers the scene script under its runtime name and ignores every message forwarded to it.
 */
#include "scripts/scoring/SceneEvents_5.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

void SceneEvents_5::forwardMessage(const std::string&) {}

void SceneEvents_5::describe(rt::ClassBuilder<SceneEvents_5>& c) {
    c.name("scripts.SceneEvents_5").base<com::brevant::behavior::SceneScript>();
}

}  // namespace scripts
