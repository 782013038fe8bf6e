#pragma once

#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The play scene's sheet: shortly after the scene starts it puts the player in,
// and shortly after him the heads-up display, then shows the map layer.
class SceneEvents_0 : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<SceneEvents_0>& c);

    void init() override;
    void spawnPlayer(const rt::Dynamic& task);
    void spawnHud(const rt::Dynamic& task);

    // Where the player starts, and the engine time between the two steps.
    static constexpr double START_X = 180;
    static constexpr double START_Y = 500;
    static constexpr double DELAY = 100;

    double _FrameCounter = 0;
    bool _Ready2Ride = false;
    double _LOOP1 = 0;
    double _LOOP2 = 0;
    double _FPS = 0;
    bool _FPSBOOL = false;

private:
    void later(void (SceneEvents_0::*task)(const rt::Dynamic&));
};

}  // namespace scripts
