#pragma once

#include "com/brevant/behavior/Script.h"

namespace com::brevant::behavior {

// A behaviour attached to the scene; also the stand-in script of a behaviour
// whose class could not be found.
class SceneScript : public Script {
public:
    static void describe(rt::ClassBuilder<SceneScript>& c);

    SceneScript() = default;
};

}  // namespace com::brevant::behavior
