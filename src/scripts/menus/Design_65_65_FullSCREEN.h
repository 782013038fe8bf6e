#pragma once

#include "com/brevant/behavior/SceneScript.h"

namespace scripts {

// "Key M" switches between full screen and a window; going back to full
// screen saves the player's progress, and either way the player's zoom is set
// again, since the switch rescales the engine's root.
class Design_65_65_FullSCREEN : public com::brevant::behavior::SceneScript {
public:
    static void describe(rt::ClassBuilder<Design_65_65_FullSCREEN>& c);

    void init() override;
    void keyPressed();

    double _zoomstate = 0;
};

}  // namespace scripts
