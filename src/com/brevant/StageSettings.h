#pragma once

#include <string>

namespace com::brevant {

// The project settings that fit the stage into the window or the screen.
struct StageSettings {
    int stageWidth = 1024;
    int stageHeight = 704;
    bool landscape = true;
    int scaleMode = 3;  // scale to fit, letterboxed
    double gameScale = 1.0;
    std::string gameImageBase = "1x";
    double maxScale = 1.0;
    bool startInFullScreen = true;
    // From the game's settings class by name; a missing one keeps its default.
    static StageSettings read();
};

}  // namespace com::brevant
