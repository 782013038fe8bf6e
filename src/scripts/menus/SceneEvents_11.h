#pragma once

#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The gamepad mapping scene: its work is the mapping behaviour's, the sheet has none.
class SceneEvents_11 : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<SceneEvents_11>& c);

    void init() override {}
};

}  // namespace scripts
