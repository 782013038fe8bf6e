/*
 * Resolves a scene id through the game model's table and passes the switch to Script with its two
 * fades, or restarts the current scene with the same kind of fades.
 */
#include "scripts/loader/SceneChange.h"

#include <string>

#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "runtime/Trace.h"

namespace scripts {

using com::brevant::behavior::Script;

void SceneChange::to(int sceneID, double fadeOut, double fadeIn) {
    auto model = com::brevant::models::GameModel::get();
    auto found = model ? model->scenes.find(sceneID) : decltype(model->scenes)::iterator();
    // The model test comes first: without a model, found is only a default-made iterator that must
    // not be compared.
    if (!model || found == model->scenes.end() || !found->second) {
        rt::traceHere("No scene with ID " + std::to_string(sceneID) + " in the game data");
        return;
    }
    Script::switchScene(found->second->getID(), Script::createFadeOut(fadeOut, 0), Script::createFadeIn(fadeIn, 0));
}

void SceneChange::reload(double fadeOut, double fadeIn) {
    Script::reloadCurrentScene(Script::createFadeOut(fadeOut, 0), Script::createFadeIn(fadeIn, 0));
}

}  // namespace scripts
