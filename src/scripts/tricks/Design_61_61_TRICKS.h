#pragma once

#include <string>

#include "scripts/tricks/TrickScript.h"

namespace scripts {

// The skater's air tricks: fixes the trick at take-off from the trick input,
// spins, rolls and tilts the board on decaying curves while it rises and
// falls on its own height curve, and at the catch moment catches the trick
// or bails; landings, grinds and manuals end the trick.
class Design_61_61_TRICKS : public TrickScript {
public:
    static void describe(rt::ClassBuilder<Design_61_61_TRICKS>& c);

    explicit Design_61_61_TRICKS(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_clear();

    std::string TrickSTATE;
    bool NOLLIE = false;
    double RISETIME = 0;
    double RotationCheck = 0;
    double PressureLEFT = 0;
    double PressureRIGHT = 0;
    bool ROTCHECK = false;
    bool JUMPBOOL = false;
    double RotTimerLEFT = 0;
    double RotTimerRIGHT = 0;
    std::string CURRENTTrick;
    double FlipAngle = 0;
    double FlipAngleSPD = 0;
    std::string TextFlipAngle;
    double FlipRotation = 0;
    std::string FLIPorHEEL;
    double FlipRotationSPD = 0;
    double FlipRotationDECR = 0;
    double FlipDecrement = 0;
    std::string TextFlipRotation;
    std::string TextDirection;
    double DIRECTION = 0;
    bool MIRROR = false;
    bool SWITCHSTANCE = false;
    double StartHeight = 0;
    double BoardINCR = 0;
    double BoardDIRECTION = 0;
    std::string VARIALorSHUV;
    std::string RotationSTATE;
    double ROTSPDMOD = 0;
    double BoardDirectionSPD = 0;
    double BoardDirCATCH = 0;
    double inAIRROTATION = 0;
    bool CATCH = false;
    double TRANSBoost = 0;
    double BoardDirDECR = 0;
    double BoardDecrement = 0;
    double DuckingTIME = 0;
    double SpeedRATIO = 0;
    bool TRANSJUMP = false;
    double hangINCR = 0;
    bool CATCHFLIP = false;
    std::string TrickmapVALUE;
    double FLIPSPDMOD = 0;
    double BailTooLowCounter = 0;
    std::string FlipSpeedSTATE;
    bool TRICKCATCHED = false;
    double HeightDECR = 0;
    double FALLDECR = 0;
    double FallControlDECR = 0;
    double TransBoostVAR = 0;
    bool CHECKGRIND = false;

private:
    void step();
    void copyInputs();
    void takeOff();
    void readTuning();
    void airStep();
    void spin();
    void roll();
    void boardHeight();
    void pitch();
    void judge();
    void badCatch(const char* cause);
    void landingAndGrind();
    void handBackInput(bool trickToo);
    void endJumpLatch();
};

}  // namespace scripts
