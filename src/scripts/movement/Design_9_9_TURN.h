#pragma once

#include <string>

#include "runtime/Array.h"
#include "scripts/movement/PlayerScript.h"

namespace scripts {

// The skater's heading and stance: turning by the pressures at a rate that
// falls with speed, the ramp pull, stance change, fakie and nollie, the
// turnaround on ramps, the landing check, the board's turn in the air and
// the direction shown on screen.
class Design_9_9_TURN : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_9_9_TURN>& c);

    explicit Design_9_9_TURN(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_drop();

    double _LeftPressure = 0;
    double _RightPressure = 0;
    double _AnalogSTART = 0;
    double _TurnSpeed = 0;
    double _maxSpeed = 0;
    double _minTurnSpeed = 0;
    double _SPEED = 0;
    double _TurnRatio = 0;
    std::string _GroundSTATE;
    double _DIRECTION = 0;
    bool _SLOWALL = false;
    double _TransDirectionRATIO = 0;
    bool _isGrounded = false;
    std::string _TransTYPE;
    std::string _SLOWtextState;
    double _TransPHYSIC = 0;
    double _SpeedRatio = 0;
    rt::Ref<rt::Array> _listPhysTurnAngle;
    bool _isFAKIE = false;
    double _test = 0;
    bool _SWITCHSTANCE = false;
    double _DIRECTIONDISPLAY = 0;
    double _PartIMGX = 0;
    double _PartIMGY = 0;
    double _ROTATION = 0;
    bool _dircheck = false;
    bool _land = false;
    bool _landbool = false;
    double _BAILAngle = 0;
    bool _CANLAND = false;
    double _ExtraDIR = 0;
    double _PIE = 0;
    bool _180AIR = false;
    double _TRANSSpeedRatio = 0;
    bool _UPHILL = false;
    double _UphillOFFSET = 0;
    double _INPUTSTATE = 0;
    bool _NOLLIE = false;
    double _FakieTIMER = 0;
    double _RotationMOD = 0;
    double _SwitchingStanceTIMER = 0;
    double _BailAngleRATIO = 0;
    std::string _txtBAILSide;
    double _FakieTIMERMAX = 0;
    double _RotationMODAIR = 0;
    bool _CHANGESTANCE = false;
    double _NUMChangeStance = 0;
    bool _STUCKLAND = false;
    double _SHADOWDirection = 0;

private:
    void step();
    void stanceAndPressures();
    void turnRate();
    bool standingStill() const;
    void stanceControls();
    void steer();
    void rampPull();
    void directionUpkeep();
    void landingCheck();
    bool windowsHold(char rampCase);
    void stanceAfterBackwardsLanding();
    void airAndDisplay();
    double angle(int i) const;
};

}  // namespace scripts
