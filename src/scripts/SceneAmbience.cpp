#include "scripts/SceneAmbience.h"

#include <cmath>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/Convert.h"

namespace scripts {

void SceneAmbience::init() {
    int id = rt::intPart(std::round(soundID));
    rt::Dynamic sound = getSound(id);
    // A missing or mistyped id leaves the scene silent rather than failing its load.
    if (sound.isNull()) {
        rt::traceHere("Scene ambience: no sound with id " + std::to_string(id));
        return;
    }
    loopSound(sound);
}

void SceneAmbience::describe(rt::ClassBuilder<SceneAmbience>& c) {
    c.name("scripts.SceneAmbience")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_Sound", "Sound", &SceneAmbience::soundID);
}

}  // namespace scripts
