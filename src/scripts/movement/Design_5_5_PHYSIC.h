#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace scripts {

// The skater's movement core: height, take-off, rise, hang, fall and landing,
// manuals, drop-offs and bails; it gives the actor its velocity from the
// heading and the speed and moves the camera over the isometric view.
class Design_5_5_PHYSIC : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_5_5_PHYSIC>& c);

    explicit Design_5_5_PHYSIC(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_bail();
    void _customEvent_bailgrind();
    void _customEvent_bailrail();
    void _customEvent_jump();
    void _customEvent_clear();
    void _customEvent_dir();

    double _DIRECTION = 0;
    double _SPEED = 0;
    double _HEIGHT = 0;
    bool _jump = false;
    double _gravity = 0;
    bool _hang = false;
    bool _fall = false;
    bool _isGrounded = false;
    std::string _GroundSTATE;
    double _INPUTState = 0;
    double _GROUND = 0;
    double _TileSETID = 0;
    std::string _TransTYPE;
    double _JumpTransBOOST = 0;
    double _motionspeed = 0;
    double _JumpRiseTime = 0;
    double _JumpHangTime = 0;
    double _GravityTime = 0;
    double _HeightINCRjump = 0;
    double _HeightINCRhang = 0;
    double _startGroundJump = 0;
    double _jumpHEIGHT = 0;
    bool _PUSHALL = false;
    double _SpeedRatio = 0;
    double _JUMPTimer = 0;
    std::string _JUMPtextSTATE;
    bool _land = false;
    double _LANDTimer = 0;
    double _FALLtime = 0;
    std::string _LANDtext;
    bool _resetFalltime = false;
    double _FallTimeLand = 0;
    double _DuckingTIME = 0;
    bool _FORCEDLAND = false;
    double _TransDirectionRATIO = 0;
    bool _MANUAL = false;
    std::string _MANUALtext;
    double _BUMPERState = 0;
    bool _DUCKING = false;
    std::string _grindOUTtext;
    std::string _AIRGroundDetect;
    std::string _AIRCheckGAP;
    double _NUMGroundCheck = 0;
    bool _TRANSJUMP = false;
    double _LandSpeed = 0;
    std::string _startTRANSTYPE;
    double _TransBOOSTNUM = 0;
    double _INPUTDuckingTIME = 0;
    double _zoomstate = 0;
    bool _ONSPOT = false;
    bool _DROPPING = false;
    bool _canMANUAL = false;
    double _PLAYERPOSX = 0;
    double _PLAYERPOSY = 0;
    double _TILECurrent = 0;
    double _TILELast = 0;
    double _TILECheck = 0;
    bool _isBAILING = false;
    bool _BAILEND = false;
    double _BailTIMER = 0;
    std::string _txtBAILType;
    bool _BAILAIR = false;
    bool _BAILBOOLWAIT = false;
    bool _BAILCHECK = false;
    double _BAILDirection = 0;
    std::string _txtBAILSpeed;
    double _BAILTimerMAX = 0;
    bool _REBAIL = false;
    double _JumpRiseCounter = 0;
    double _JumpHangCounter = 0;
    std::string _grindOUTMEM;
    bool _BAILENDDROP = false;
    bool _FAKIEDROP = false;
    bool _FAKIEJUMP = false;
    bool _FAKIEJUMP2 = false;

private:
    void step();
    void copies();
    void moveCameraToSkater() const;
    void snapToLastTile();
    void bailDirection();
    void tileMemory();
    void grassTest();
    void wallWhileBailing();
    double flatGroundOfLastTile() const;
    void lyingPhase();
    void wallWhileLying();
    void bailInTheAir();
    void wallWhileRiding();
    void dropOff();
    void crouchAndTakeOff();
    void airPhases();
    void forcedLanding();
    void landing();
    void manualStart();
    void landingPhase();
    void manualEnd();
};

}  // namespace scripts
