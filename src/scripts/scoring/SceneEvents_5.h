#pragma once

#include "com/brevant/behavior/SceneScript.h"

namespace scripts {

// The map select's own event sheet: the screen is all its map-select behaviour's.
class SceneEvents_5 : public com::brevant::behavior::SceneScript {
public:
    static void describe(rt::ClassBuilder<SceneEvents_5>& c);

    void forwardMessage(const std::string& message) override;
};

}  // namespace scripts
