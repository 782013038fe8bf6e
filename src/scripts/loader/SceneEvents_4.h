#pragma once

#include "com/brevant/behavior/SceneScript.h"
#include "runtime/Object.h"

namespace com::brevant::models {
class Sound;
}

namespace scripts {

// The loading scene's sheet: the loader actor does the work; the two sounds
// are declared for the data and read by nothing.
class SceneEvents_4 : public com::brevant::behavior::SceneScript {
public:
    static void describe(rt::ClassBuilder<SceneEvents_4>& c);

    void init() override {}
    void forwardMessage(const std::string&) override {}

    rt::Ref<com::brevant::models::Sound> _getmusic;
    rt::Ref<com::brevant::models::Sound> _getbeat;
};

}  // namespace scripts
