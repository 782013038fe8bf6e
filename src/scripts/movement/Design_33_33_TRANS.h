/*
 * Declares a script that, once per step, copies shared movement attributes into its own fields and
 * derives a speed ratio and a direction ratio from them.
 */
#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace scripts {

// On a ramp, how squarely the skater rides down (+1) or up (-1) it.
class Design_33_33_TRANS : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_33_33_TRANS>& c);

    explicit Design_33_33_TRANS(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    std::string _GroundSTATE;
    double _DIRECTION = 0;
    double _SpeedRATIO = 0;
    double _SPEED = 0;
    double _MAXSPEED = 0;
    // Runs from -1 to 1 and is refreshed only on a ramp; it is meaningful while _inTRANS is true.
    double _DirectionRATIO = 0;
    double _CurrentTileSET = 0;
    double _CurrentTileID = 0;
    std::string _TransTYPE;
    bool _PUSHALL = false;
    bool _SLOWALL = false;
    bool _inTRANS = false;
    double _killPOSX = 0;
    double _killPOSY = 0;
    std::string _lastTRANS;
    std::string _currentTRANS;
    bool _SWITCHSTANCE = false;

private:
    void step();
};

}  // namespace scripts
