#include "scripts/SceneAmbience.h"

#include <cmath>
#include <string>

#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace scripts {

void SceneAmbience::init() {
    using com::brevant::models::Sound;
    auto engine = theEngine();
    auto data = com::brevant::Data::get();
    if (!engine || !data) return;
    int id = static_cast<int>(std::lround(soundID));
    auto sound = std::dynamic_pointer_cast<Sound>(data->getResource(id));
    // A missing or mistyped id leaves the scene silent rather than failing its load.
    if (!sound) {
        rt::traceHere("Scene ambience: no sound with id " + std::to_string(id));
        return;
    }
    com::brevant::models::SoundChannel::playOnFreeChannel(engine->channels, sound, true);
}

void SceneAmbience::describe(rt::ClassBuilder<SceneAmbience>& c) {
    c.name("scripts.SceneAmbience")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_Sound", "Sound", &SceneAmbience::soundID);
}

}  // namespace scripts
