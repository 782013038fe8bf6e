/*
 * A player script that holds one speed together with the states, counters and tuning values that
 * act on it. The public fields are registered as attributes by describe, while step and its parts
 * stay private because they rely on running in a fixed order. Ground, input and pressure fields
 * are copies that each step refreshes, so a value written to them lasts only until then.
 */
#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace scripts {

// The skater's speed: the push cycle, the slowing, the on-the-spot stand and
// the forces of turning, friction, grinds, ramps, the air and landings.
class Design_10_10_SPEED : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_10_10_SPEED>& c);

    explicit Design_10_10_SPEED(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_clear();

    std::string _GroundSTATE;
    // Steps spent in the present push state; a return from "pushback" to "pushhold" starts it at
    // 20.
    double _PUSHTimer = 0;
    bool _ButtonWait = false;
    double _InputSTATE = 0;
    bool _PUSHALL = false;
    double _SPEED = 0;
    bool _PUSHSPAM = false;
    double _PUSHState = 0;
    std::string _PUSHtextState;
    bool _SLOWALL = false;
    std::string _SLOWtextState;
    double _SLOWTimer = 0;
    double _LeftPressure = 0;
    double _RightPressure = 0;
    double _PUSHForce = 0;
    double _MAXSPEED = 0;
    bool _isGrounded = false;
    std::string _TransTYPE;
    double _DirectionRATIO = 0;
    double _TurnSlowdown = 0;
    bool _SWITCHSTANCE = false;
    double _TransSpeedPhysic = 0;
    double _PUSHVariable = 0;
    double _friction = 0;
    std::string _textSLOW;
    double _airfriction = 0;
    double _grindfriction = 0;
    bool _PUMPTRANS = false;
    double _CurrentTileIDRAIL = 0;
    // Not assigned by this class; true turns the gains of a sloped grind into losses.
    bool _UPHILLRAIL = false;
    double _jumpslowdown = 0;
    double _SPEEDLIMIT = 0;
    bool _ONSPOT = false;
    std::string _OnSpotSTATE;
    double _OnSpotTIMER = 0;
    double _landfriction = 0;
    double _CurrentTILESET = 0;

private:
    void step();
    void onSpot();
    void pushCycle();
    void slowing();
    void forces();
    void endManual();
};

}  // namespace scripts
