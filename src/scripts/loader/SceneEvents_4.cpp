/*
 * Registers the scene script under its name, with its scene base class and its two sound members,
 * each under a pair of attribute names.
 */
#include "scripts/loader/SceneEvents_4.h"

#include "com/brevant/models/Sound.h"
#include "runtime/ClassBuilder.h"

namespace scripts {

void SceneEvents_4::describe(rt::ClassBuilder<SceneEvents_4>& c) {
    using T = SceneEvents_4;
    c.name("scripts.SceneEvents_4")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_getmusic", "get_music", &T::_getmusic)
        .attribute("_getbeat", "get_beat", &T::_getbeat);
}

}  // namespace scripts
