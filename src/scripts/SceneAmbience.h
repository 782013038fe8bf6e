#pragma once

#include "com/brevant/behavior/SceneScript.h"

namespace scripts {

// The scene's background sound: loops one sound on a free channel as the
// scene starts. The engine stops the channels when the scene ends.
class SceneAmbience : public com::brevant::behavior::SceneScript {
public:
    static void describe(rt::ClassBuilder<SceneAmbience>& c);

    void init() override;

    // The sound's resource id, set from the behaviour's "Sound" attribute.
    double soundID = -1;
};

}  // namespace scripts
