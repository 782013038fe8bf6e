#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace scripts {

// Reads the map cells under and around the skater: whether the ground is flat
// or a ramp, which way a ramp falls and the ground's height at the skater's
// point; turns the skater back at the map's border.
class Design_31_31_GROUND : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_31_31_GROUND>& c);

    explicit Design_31_31_GROUND(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    double _SceneWidth = 0;
    double _SceneHeight = 0;
    double _PlayerPOSX = 0;
    double _PlayerPOSY = 0;
    double _CurrentTileSET = 0;
    double _CurrentTileID = 0;
    double _GROUND = 0;
    double _PlayerInTilePOSX = 0;
    double _PlayerInTilePOSY = 0;
    std::string _TransTYPE;
    double _FrontTileSET = 0;
    double _DownTileSET = 0;
    double _BackTileSET = 0;
    double _UpTileSET = 0;
    std::string _GroundState;
    bool _isGROUNDED = false;

private:
    void step();
    void tileKind();
    void mapEdge();
};

}  // namespace scripts
