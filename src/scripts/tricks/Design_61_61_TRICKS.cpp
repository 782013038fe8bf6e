#include "scripts/tricks/Design_61_61_TRICKS.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace scripts {

namespace {

namespace input = attr::input;
namespace physic = attr::physic;
namespace turn = attr::turn;

// Facings count in 11.25-degree steps, 32 to a turn.
constexpr double FACING_STEP = 11.25;

std::string wholeText(double v) { return rt::toText(rt::Dynamic(std::floor(v))); }

bool isFlipRoll(const std::string& t) { return t == "flip" || t == "hardflip" || t == "shuvflip"; }
bool isHeelRoll(const std::string& t) { return t == "heel" || t == "inward" || t == "varialheel"; }
bool isShuvSpin(const std::string& t) { return t == "shuv" || t == "shuvflip" || t == "inward"; }
bool isVarialSpin(const std::string& t) { return t == "varial" || t == "hardflip" || t == "varialheel"; }

// The board is caught when the skater's turn less the board's spin lies
// strictly within 4 steps of a whole number of half turns, up to two turns.
bool inCatchWindow(double r, double c) {
    for (int k = -4; k <= 4; ++k)
        if (r > c + 16 * k - 4 && r < c + 16 * k + 4) return true;
    return false;
}

}  // namespace

Design_61_61_TRICKS::Design_61_61_TRICKS(rt::Ref<rt::Object> owner) : TrickScript(std::move(owner)) {}

void Design_61_61_TRICKS::init() {
    put(FlipAngleSPD, "_FlipAngleSPD", setting(50));
    put(TransBoostVAR, "_TransBoostVAR", setting(51));
    everyStep(&Design_61_61_TRICKS::step);
}

void Design_61_61_TRICKS::_customEvent_clear() {
    put(CATCH, "_CATCH", false);
    put(CATCHFLIP, "_CATCHFLIP", false);
    put(TRICKCATCHED, "_TRICKCATCHED", false);
    write(attr::anim::DISPLAYBOARD, false);
    put(RISETIME, "_RISETIME", 0.0);
    write(input::TrickSTATE, "none");
    put(TrickSTATE, "_TrickSTATE", "none");
    put(FlipAngle, "_FlipAngle", 0.0);
    put(FlipRotation, "_FlipRotation", 0.0);
    put(BoardDIRECTION, "_BoardDIRECTION", 0.0);
    put(CURRENTTrick, "_CURRENTTrick", "none");
    put(VARIALorSHUV, "_VARIALorSHUV", "none");
    put(FLIPorHEEL, "_FLIPorHEEL", "none");
    put(RotTimerRIGHT, "_RotTimerRIGHT", 0.0);
    put(RotTimerLEFT, "_RotTimerLEFT", 0.0);
    put(RotationCheck, "_RotationCheck", 0.0);
    put(ROTCHECK, "_ROTCHECK", false);
    put(JUMPBOOL, "_JUMPBOOL", false);
    put(CHECKGRIND, "_CHECKGRIND", false);
    put(TRANSJUMP, "_TRANSJUMP", false);
}

void Design_61_61_TRICKS::step() {
    copyInputs();
    if (flag(physic::jump) && !flag(physic::isBAILING) && !flag(physic::BAILEND)) {
        if (!JUMPBOOL) takeOff();
        put(RISETIME, "_RISETIME", RISETIME + 1);
    }
    if (flag(physic::hang) && RISETIME < 5) put(RISETIME, "_RISETIME", RISETIME + 1);
    if (RISETIME > 1 && !flag(physic::isBAILING) && !flag(physic::isGrounded)) {
        if (!flag(physic::jump)) put(JUMPBOOL, "_JUMPBOOL", false);
        if (CURRENTTrick != "none" && !TRICKCATCHED) airStep();
    }
    landingAndGrind();
}

void Design_61_61_TRICKS::copyInputs() {
    put(TrickSTATE, "_TrickSTATE", text(input::TrickSTATE));
    put(NOLLIE, "_NOLLIE", flag(turn::NOLLIE));
    put(PressureLEFT, "_PressureLEFT", num(turn::LeftPressure));
    put(PressureRIGHT, "_PressureRIGHT", num(turn::RightPressure));
    put(DIRECTION, "_DIRECTION", num(turn::DIRECTIONDISPLAY));
    put(SWITCHSTANCE, "_SWITCHSTANCE", flag(turn::SWITCHSTANCE));
    put(RotationSTATE, "_RotationSTATE", text(input::RotationSTATE));
    put(FlipSpeedSTATE, "_FlipSpeedSTATE", text(input::FlipSpeedSTATE));
    put(inAIRROTATION, "_inAIRROTATION", roundHalfUp(num(turn::ROTATION) / FACING_STEP));
    put(DuckingTIME, "_DuckingTIME", num(physic::DuckingTIME));
    put(TRANSBoost, "_TRANSBoost", num(physic::JumpTransBOOST));
    put(SpeedRATIO, "_SpeedRATIO", num(physic::SpeedRatio));
}

void Design_61_61_TRICKS::takeOff() {
    put(JUMPBOOL, "_JUMPBOOL", true);
    put(CURRENTTrick, "_CURRENTTrick", TrickSTATE);
    put(VARIALorSHUV, "_VARIALorSHUV", "none");
    put(FLIPorHEEL, "_FLIPorHEEL", "none");
    put(RotTimerRIGHT, "_RotTimerRIGHT", 0.0);
    put(RotTimerLEFT, "_RotTimerLEFT", 0.0);
    put(RotationCheck, "_RotationCheck", 0.0);
    put(FlipRotation, "_FlipRotation", 0.0);
    put(ROTCHECK, "_ROTCHECK", false);
    put(RISETIME, "_RISETIME", 0.0);
    put(ROTSPDMOD, "_ROTSPDMOD", 1.0);
    put(FlipRotationDECR, "_FlipRotationDECR", 1.0);
    put(BoardDirDECR, "_BoardDirDECR", 1.0);
    put(FALLDECR, "_FALLDECR", 0.0);
    put(StartHeight, "_StartHeight", num(physic::HEIGHT) - 3);
    // A missing transition type counts as a transition.
    put(TRANSJUMP, "_TRANSJUMP", text(physic::TransTYPE) != "none");
    readTuning();
    if (isShuvSpin(CURRENTTrick)) put(VARIALorSHUV, "_VARIALorSHUV", "shuv");
    else if (isVarialSpin(CURRENTTrick)) put(VARIALorSHUV, "_VARIALorSHUV", "varial");
    put(BoardDIRECTION, "_BoardDIRECTION", DIRECTION);
    put(BoardDirCATCH, "_BoardDirCATCH", inAIRROTATION);
    put(TextDirection, "_TextDirection", "_dir" + rt::toText(rt::Dynamic(DIRECTION)));
    put(CATCH, "_CATCH", false);
    if (isFlipRoll(CURRENTTrick)) {
        put(FlipRotation, "_FlipRotation", 0.0);
        put(FLIPorHEEL, "_FLIPorHEEL", "flip");
    } else if (isHeelRoll(CURRENTTrick)) {
        put(FlipRotation, "_FlipRotation", 20.0);
        put(FLIPorHEEL, "_FLIPorHEEL", "heel");
    }
    put(FlipAngle, "_FlipAngle", NOLLIE ? 6.99 : 0.0);
}

// Nine sets of eight tuning values, by rotation speed (which plain flips and
// heelflips ignore) and flip speed.
void Design_61_61_TRICKS::readTuning() {
    bool spins = CURRENTTrick != "flip" && CURRENTTrick != "heel";
    int b = 120;
    if (RotationSTATE == "fast" && spins) b = 60;
    else if (RotationSTATE == "slow" && spins) b = 90;
    if (FlipSpeedSTATE == "slow") b += 10;
    else if (FlipSpeedSTATE != "fast") b += 20;
    put(hangINCR, "_hangINCR", setting(b));
    put(FLIPSPDMOD, "_FLIPSPDMOD", setting(b + 1) / 1000);
    put(HeightDECR, "_HeightDECR", setting(b + 2));
    put(FallControlDECR, "_FallControlDECR", setting(b + 3) / 1000);
    put(FlipRotationSPD, "_FlipRotationSPD", setting(b + 4));
    put(FlipDecrement, "_FlipDecrement", setting(b + 5) / 1000);
    put(BoardDirectionSPD, "_BoardDirectionSPD", setting(b + 6));
    put(BoardDecrement, "_BoardDecrement", setting(b + 7) / 1000);
}

void Design_61_61_TRICKS::airStep() {
    if (!flag(attr::anim::DISPLAYBOARD)) write(attr::anim::DISPLAYBOARD, true);
    spin();
    roll();
    boardHeight();
    pitch();
    judge();
}

void Design_61_61_TRICKS::spin() {
    put(BoardDirDECR, "_BoardDirDECR", BoardDirDECR - BoardDecrement);
    if (BoardDirDECR < 0) put(BoardDirDECR, "_BoardDirDECR", 0.0);
    double d = BoardDirDECR * BoardDirectionSPD;
    if (VARIALorSHUV == "shuv") {
        put(BoardDIRECTION, "_BoardDIRECTION", BoardDIRECTION + d);
        put(BoardDirCATCH, "_BoardDirCATCH", BoardDirCATCH + d);
        if (BoardDIRECTION > 31) put(BoardDIRECTION, "_BoardDIRECTION", 0.0);
    } else if (VARIALorSHUV == "varial") {
        put(BoardDIRECTION, "_BoardDIRECTION", BoardDIRECTION - d);
        put(BoardDirCATCH, "_BoardDirCATCH", BoardDirCATCH - d);
        if (BoardDIRECTION < 0) put(BoardDIRECTION, "_BoardDIRECTION", 31.0);
    }
    put(TextDirection, "_TextDirection", "_dir" + wholeText(BoardDIRECTION));
}

void Design_61_61_TRICKS::roll() {
    if (FlipRotationDECR > 0) {
        put(FlipRotationDECR, "_FlipRotationDECR", FlipRotationDECR - FlipDecrement);
        if (FlipRotationDECR < 0) put(FlipRotationDECR, "_FlipRotationDECR", 0.0);
    }
    double r = FlipRotationDECR * FlipRotationSPD;
    if (FLIPorHEEL == "flip") {
        put(FlipRotation, "_FlipRotation", FlipRotation + r);
        if (FlipRotation >= 19) put(FlipRotation, "_FlipRotation", 0.0);
    } else if (FLIPorHEEL == "heel") {
        put(FlipRotation, "_FlipRotation", FlipRotation - r);
        if (FlipRotation <= 0) put(FlipRotation, "_FlipRotation", 19.0);
    }
    put(TextFlipRotation, "_TextFlipRotation", "flip" + wholeText(FlipRotation));
}

void Design_61_61_TRICKS::boardHeight() {
    if (flag(physic::jump)) {
        double rise = (num(physic::HeightINCRjump) + SpeedRATIO + TRANSBoost) * DuckingTIME;
        put(StartHeight, "_StartHeight", StartHeight + rise);
        return;
    }
    if (flag(physic::fall)) {
        put(TRANSJUMP, "_TRANSJUMP", false);
        if (FALLDECR < 1) {
            put(FALLDECR, "_FALLDECR", FALLDECR + FallControlDECR);
            if (FALLDECR > 1) put(FALLDECR, "_FALLDECR", 1.0);
        }
        put(StartHeight, "_StartHeight", StartHeight - FALLDECR * HeightDECR);
        return;
    }
    // Neither rising nor falling: the top of the jump.
    if (ROTSPDMOD > 0) put(ROTSPDMOD, "_ROTSPDMOD", ROTSPDMOD - FLIPSPDMOD * DuckingTIME);
    if (ROTSPDMOD < 0) put(ROTSPDMOD, "_ROTSPDMOD", 0.0);
    double lift = hangINCR * ROTSPDMOD * DuckingTIME;
    if (TRANSJUMP) lift = TransBoostVAR * hangINCR * ROTSPDMOD * DuckingTIME;
    put(StartHeight, "_StartHeight", StartHeight + lift);
}

void Design_61_61_TRICKS::pitch() {
    if (NOLLIE) {
        if (FlipAngle > 3) {
            put(FlipAngle, "_FlipAngle", FlipAngle - FlipAngleSPD);
            if (FlipAngle < 3) put(FlipAngle, "_FlipAngle", 3.0);
        } else {
            put(FlipAngle, "_FlipAngle", 3.0);
        }
    } else if (FlipAngle < 3) {
        put(FlipAngle, "_FlipAngle", FlipAngle + FlipAngleSPD);
    } else {
        put(FlipAngle, "_FlipAngle", 3.0);
    }
    put(TextFlipAngle, "_TextFlipAngle", "_a" + wholeText(FlipAngle));
}

void Design_61_61_TRICKS::judge() {
    put(CATCH, "_CATCH", inCatchWindow(inAIRROTATION, BoardDirCATCH));
    put(CATCHFLIP, "_CATCHFLIP", FlipRotation > 16 || FlipRotation < 3);
    std::optional<double> height = numberOf(physic::HEIGHT);
    if (height && *height < StartHeight) {
        put(TRICKCATCHED, "_TRICKCATCHED", true);
        put(CHECKGRIND, "_CHECKGRIND", false);
        put(TRANSJUMP, "_TRANSJUMP", false);
        write(attr::anim::DISPLAYBOARD, false);
        put(RISETIME, "_RISETIME", 0.0);
        write(input::TrickSTATE, "none");
        write(input::RotationSTATE, "none");
        write(input::FlipSpeedSTATE, "none");
        if (!CATCH) badCatch("Bad Catch Angle");
        else if (!CATCHFLIP) badCatch("Bad Catch Flip");
        else tell("SOUND", "_customEvent_catch");
    }
    std::optional<double> ground = numberOf(attr::ground::GROUND);
    if (ground && *ground > StartHeight + 5) put(BailTooLowCounter, "_BailTooLowCounter", BailTooLowCounter + 1);
}

void Design_61_61_TRICKS::badCatch(const char* cause) {
    tell("PHYSIC", "_customEvent_bail");
    write(physic::BAILAIR, true);
    write(physic::txtBAILType, cause);
    _customEvent_clear();
    tell("GRIND", "_customEvent_clear");
}

void Design_61_61_TRICKS::landingAndGrind() {
    if (flag(physic::land)) {
        put(TRICKCATCHED, "_TRICKCATCHED", false);
        put(CHECKGRIND, "_CHECKGRIND", false);
        put(TRANSJUMP, "_TRANSJUMP", false);
        if (CATCH) put(CATCH, "_CATCH", false);
        if (CATCHFLIP) put(CATCHFLIP, "_CATCHFLIP", false);
        if (flag(attr::anim::DISPLAYBOARD)) write(attr::anim::DISPLAYBOARD, false);
        put(RISETIME, "_RISETIME", 0.0);
        handBackInput(text(physic::LANDtext) == "land");
        endJumpLatch();
    }
    if (flag(attr::grind::isGrinding) || flag(physic::MANUAL)) {
        put(TRICKCATCHED, "_TRICKCATCHED", false);
        if (CATCH) put(CATCH, "_CATCH", false);
        if (CATCHFLIP) put(CATCHFLIP, "_CATCHFLIP", false);
        if (flag(attr::anim::DISPLAYBOARD)) {
            write(attr::anim::DISPLAYBOARD, false);
            handBackInput(true);
        }
        put(RISETIME, "_RISETIME", 0.0);
        endJumpLatch();
    }
}

void Design_61_61_TRICKS::handBackInput(bool trickToo) {
    if (trickToo) write(input::TrickSTATE, "none");
    write(input::RotationSTATE, "none");
    write(input::FlipSpeedSTATE, "none");
    write(input::BUMPERState, 1);
}

// The take-off latch otherwise opens only on an air step after the rise; a
// jump that ended on the ground or in a grind without one would keep it shut,
// and the next jump (the pop out of a grind, say) would skip its take-off and
// replay the old trick.
void Design_61_61_TRICKS::endJumpLatch() {
    if (JUMPBOOL && !flag(physic::jump)) put(JUMPBOOL, "_JUMPBOOL", false);
}

void Design_61_61_TRICKS::describe(rt::ClassBuilder<Design_61_61_TRICKS>& c) {
    using T = Design_61_61_TRICKS;
    c.name("scripts.Design_61_61_TRICKS")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_TrickSTATE", "Trick_STATE", &T::TrickSTATE)
        .attribute("_NOLLIE", "NOLLIE", &T::NOLLIE)
        .attribute("_RISETIME", "RISE_TIME", &T::RISETIME)
        .attribute("_RotationCheck", "RotationCheck", &T::RotationCheck)
        .attribute("_PressureLEFT", "Pressure_LEFT", &T::PressureLEFT)
        .attribute("_PressureRIGHT", "Pressure_RIGHT", &T::PressureRIGHT)
        .attribute("_ROTCHECK", "ROT_CHECK", &T::ROTCHECK)
        .attribute("_JUMPBOOL", "JUMP_BOOL", &T::JUMPBOOL)
        .attribute("_RotTimerLEFT", "RotTimer_LEFT", &T::RotTimerLEFT)
        .attribute("_RotTimerRIGHT", "RotTimer_RIGHT", &T::RotTimerRIGHT)
        .attribute("_CURRENTTrick", "CURRENT_Trick", &T::CURRENTTrick)
        .attribute("_FlipAngle", "Flip_Angle", &T::FlipAngle)
        .attribute("_FlipAngleSPD", "Flip_Angle_SPD", &T::FlipAngleSPD)
        .attribute("_TextFlipAngle", "Text_FlipAngle", &T::TextFlipAngle)
        .attribute("_FlipRotation", "Flip_Rotation", &T::FlipRotation)
        .attribute("_FLIPorHEEL", "FLIPorHEEL", &T::FLIPorHEEL)
        .attribute("_FlipRotationSPD", "Flip_Rotation_SPD", &T::FlipRotationSPD)
        .attribute("_FlipRotationDECR", "Flip_Rotation_DECR", &T::FlipRotationDECR)
        .attribute("_FlipDecrement", "Flip_Decrement", &T::FlipDecrement)
        .attribute("_TextFlipRotation", "Text_FlipRotation", &T::TextFlipRotation)
        .attribute("_TextDirection", "Text_Direction", &T::TextDirection)
        .attribute("_DIRECTION", "DIRECTION", &T::DIRECTION)
        .attribute("_MIRROR", "MIRROR", &T::MIRROR)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::SWITCHSTANCE)
        .attribute("_StartHeight", "Start_Height", &T::StartHeight)
        .attribute("_BoardINCR", "Board_INCR", &T::BoardINCR)
        .attribute("_BoardDIRECTION", "Board_DIRECTION", &T::BoardDIRECTION)
        .attribute("_VARIALorSHUV", "VARIALorSHUV", &T::VARIALorSHUV)
        .attribute("_RotationSTATE", "Rotation_STATE", &T::RotationSTATE)
        .attribute("_ROTSPDMOD", "ROT_SPD_MOD", &T::ROTSPDMOD)
        .attribute("_BoardDirectionSPD", "Board_Direction_SPD", &T::BoardDirectionSPD)
        .attribute("_BoardDirCATCH", "Board_Dir_CATCH", &T::BoardDirCATCH)
        .attribute("_inAIRROTATION", "inAIR_ROTATION", &T::inAIRROTATION)
        .attribute("_CATCH", "CATCH", &T::CATCH)
        .attribute("_TRANSBoost", "TRANS_Boost", &T::TRANSBoost)
        .attribute("_BoardDirDECR", "Board_Dir_DECR", &T::BoardDirDECR)
        .attribute("_BoardDecrement", "Board_Decrement", &T::BoardDecrement)
        .attribute("_DuckingTIME", "DuckingTIME", &T::DuckingTIME)
        .attribute("_SpeedRATIO", "SpeedRATIO", &T::SpeedRATIO)
        .attribute("_TRANSJUMP", "TRANS_JUMP", &T::TRANSJUMP)
        .attribute("_hangINCR", "hang_INCR", &T::hangINCR)
        .attribute("_CATCHFLIP", "CATCH_FLIP", &T::CATCHFLIP)
        .attribute("_TrickmapVALUE", "Trick_mapVALUE", &T::TrickmapVALUE)
        .attribute("_FLIPSPDMOD", "FLIP_SPD_MOD", &T::FLIPSPDMOD)
        .attribute("_BailTooLowCounter", "BailTooLow_Counter", &T::BailTooLowCounter)
        .attribute("_FlipSpeedSTATE", "FlipSpeed_STATE", &T::FlipSpeedSTATE)
        .attribute("_TRICKCATCHED", "TRICK_CATCHED", &T::TRICKCATCHED)
        .attribute("_HeightDECR", "Height_DECR", &T::HeightDECR)
        .attribute("_FALLDECR", "FALL_DECR", &T::FALLDECR)
        .attribute("_FallControlDECR", "FallControl_DECR", &T::FallControlDECR)
        .attribute("_TransBoostVAR", "TransBoost_VAR", &T::TransBoostVAR)
        .attribute("_CHECKGRIND", "CHECKGRIND", &T::CHECKGRIND)
        .event("_customEvent_clear", &T::_customEvent_clear);
}

}  // namespace scripts
