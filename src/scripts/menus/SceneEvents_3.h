#pragma once

#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The tuning editor's scene: its work is the editor behaviour's, the sheet has none.
class SceneEvents_3 : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<SceneEvents_3>& c);

    void init() override {}
};

}  // namespace scripts
