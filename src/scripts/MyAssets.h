#pragma once

#include <string>

#include "com/brevant/AssetLoader.h"

namespace scripts {

// The game's project settings: stage, first scene, scales and the named
// controls with their default keys. The loader creates it by name only.
class MyAssets : public com::brevant::AssetLoader {
public:
    static void describe(rt::ClassBuilder<MyAssets>& c);

    static const bool landscape;
    static const bool autorotate;
    static const int scaleMode;
    static const int stageWidth;
    static const int stageHeight;
    static const int initSceneID;
    static const int physicsMode;
    static const double gameScale;
    static const std::string gameImageBase;
    static const bool antialias;
    static const bool pixelsnap;
    static const bool startInFullScreen;
    static const bool adPositionBottom;
    static const bool testAds;
    static const std::string whirlID;
    static const std::string whirlID1;
    static const std::string ioswhirlID;
    static const std::string ioswhirlID1;
    static const std::string cpmstarID;
    static const std::string newgroundsID;
    static const std::string newgroundsKey;
    static const bool releaseMode;
    static const bool showConsole;
    static const bool debugDraw;
    static const bool always1x;
    static const double maxScale;
    static const bool disableBackButton;

    // Defines the game's controls.
    MyAssets();

    void loadResources(const rt::Ref<rt::StringMap>& resources) override;
    void loadScenes(const rt::Ref<rt::IntMap>& scenes) override;
};

}  // namespace scripts
