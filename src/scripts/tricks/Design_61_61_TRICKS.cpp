/*
 * Runs the board through a flip or spin trick in the air, from take-off to catch, landing or
 * grind. Each step first copies the shared input, turn and physics attributes into fields; a new
 * jump then latches the trick and its tuning. From the second counted step the board is spun,
 * rolled, raised or lowered and pitched, and finally judged against the skater's height. A caught
 * trick plays a sound, a bad one makes the skater bail and clears both this script and the grind
 * script. RISETIME, JUMPBOOL, CURRENTTrick and TRICKCATCHED together decide which of these stages
 * runs.
 */
#include "scripts/tricks/Design_61_61_TRICKS.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/GameMessages.h"
#include "scripts/TuningIndex.h"

namespace scripts {

namespace {

namespace input = attr::input;
namespace physic = attr::physic;
namespace turn = attr::turn;

// Facings count in 11.25-degree steps, 32 to a turn.
constexpr double FACING_STEP = 11.25;

// Rounds down, so the text changes only when a whole frame or facing has been reached: 18.7 gives
// "18".
std::string wholeText(double v) { return rt::toText(rt::Dynamic(std::floor(v))); }

// A trick name may sit in one roll list and one spin list. "inward" is a heel roll with a shuv
// spin and "hardflip" a flip roll with a varial spin, while "flip" or "shuv" alone moves the board
// in one way only.
bool isFlipRoll(const std::string& t) { return t == "flip" || t == "hardflip" || t == "shuvflip"; }
bool isHeelRoll(const std::string& t) { return t == "heel" || t == "inward" || t == "varialheel"; }
bool isShuvSpin(const std::string& t) { return t == "shuv" || t == "shuvflip" || t == "inward"; }
bool isVarialSpin(const std::string& t) { return t == "varial" || t == "hardflip" || t == "varialheel"; }

// The board is caught when the skater's turn less the board's spin lies
// strictly within 4 steps of a whole number of half turns, up to two turns.
bool inCatchWindow(double r, double c) {
    // Sixteen steps are half a turn. With r = 20 and c = 2, k = 1 gives the window 14 to 22 and
    // the board is caught; with r = 10 the nearest windows are -2 to 6 and 14 to 22, so it is not.
    for (int k = -4; k <= 4; ++k)
        if (r > c + 16 * k - 4 && r < c + 16 * k + 4) return true;
    return false;
}

}  // namespace

Design_61_61_TRICKS::Design_61_61_TRICKS(rt::Ref<rt::Object> owner) : TrickScript(std::move(owner)) {}

// These two settings are read once, here; the other tuning values depend on the trick and are read
// at each take-off.
void Design_61_61_TRICKS::init() {
    set("_FlipAngleSPD", FlipAngleSPD, setting(tuning::FLIP_ANGLE_SPEED));
    set("_TransBoostVAR", TransBoostVAR, setting(tuning::TRANS_BOOST_VAR));
    everyStep(&Design_61_61_TRICKS::step);
}

// Answers the CLEAR message and is also called by badCatch(). The shared TrickSTATE is reset along
// with the field, since the next copyInputs() would otherwise bring the old trick back.
void Design_61_61_TRICKS::_customEvent_clear() {
    set("_CATCH", CATCH, false);
    set("_CATCHFLIP", CATCHFLIP, false);
    set("_TRICKCATCHED", TRICKCATCHED, false);
    write(attr::anim::DISPLAYBOARD, false);
    set("_RISETIME", RISETIME, 0.0);
    write(input::TrickSTATE, "none");
    set("_TrickSTATE", TrickSTATE, "none");
    set("_FlipAngle", FlipAngle, 0.0);
    set("_FlipRotation", FlipRotation, 0.0);
    set("_BoardDIRECTION", BoardDIRECTION, 0.0);
    set("_CURRENTTrick", CURRENTTrick, "none");
    set("_VARIALorSHUV", VARIALorSHUV, "none");
    set("_FLIPorHEEL", FLIPorHEEL, "none");
    set("_RotTimerRIGHT", RotTimerRIGHT, 0.0);
    set("_RotTimerLEFT", RotTimerLEFT, 0.0);
    set("_RotationCheck", RotationCheck, 0.0);
    set("_ROTCHECK", ROTCHECK, false);
    set("_JUMPBOOL", JUMPBOOL, false);
    set("_CHECKGRIND", CHECKGRIND, false);
    set("_TRANSJUMP", TRANSJUMP, false);
}

// The inputs must be copied first, because takeOff() latches TrickSTATE, DIRECTION and the speeds
// from the fields. landingAndGrind() comes last and runs on every step, whatever the jump state.
void Design_61_61_TRICKS::step() {
    copyInputs();
    // JUMPBOOL makes takeOff() run once per jump. It zeroes RISETIME, which is then raised to 1 in
    // the same step, so the first air step comes on the next one.
    if (flag(physic::jump) && !flag(physic::isBAILING) && !flag(physic::BAILEND)) {
        if (!JUMPBOOL) takeOff();
        set("_RISETIME", RISETIME, RISETIME + 1);
    }
    // Lets the count pass 1 at the top of a jump whose rise lasted a single step; without this the
    // trick would never start to move. Counting here stops at 5.
    if (flag(physic::hang) && RISETIME < 5) set("_RISETIME", RISETIME, RISETIME + 1);
    if (RISETIME > 1 && !flag(physic::isBAILING) && !flag(physic::isGrounded)) {
        if (!flag(physic::jump)) set("_JUMPBOOL", JUMPBOOL, false);
        // TRICKCATCHED stops the animation after the catch, although CURRENTTrick still holds the
        // trick's name.
        if (CURRENTTrick != "none" && !TRICKCATCHED) airStep();
    }
    landingAndGrind();
}

// ROTATION is turned into whole facing steps here: 95 degrees is 8.44 steps and becomes 8.
void Design_61_61_TRICKS::copyInputs() {
    set("_TrickSTATE", TrickSTATE, text(input::TrickSTATE));
    set("_NOLLIE", NOLLIE, flag(turn::NOLLIE));
    set("_PressureLEFT", PressureLEFT, num(turn::LeftPressure));
    set("_PressureRIGHT", PressureRIGHT, num(turn::RightPressure));
    set("_DIRECTION", DIRECTION, num(turn::DIRECTIONDISPLAY));
    set("_SWITCHSTANCE", SWITCHSTANCE, flag(turn::SWITCHSTANCE));
    set("_RotationSTATE", RotationSTATE, text(input::RotationSTATE));
    set("_FlipSpeedSTATE", FlipSpeedSTATE, text(input::FlipSpeedSTATE));
    set("_inAIRROTATION", inAIRROTATION, roundHalfUp(num(turn::ROTATION) / FACING_STEP));
    set("_DuckingTIME", DuckingTIME, num(physic::DuckingTIME));
    set("_TRANSBoost", TRANSBoost, num(physic::JumpTransBOOST));
    set("_SpeedRATIO", SpeedRATIO, num(physic::SpeedRatio));
}

// Freezes the trick chosen at this moment, so later input can't change it in the air, and restarts
// the fading factors at 1 and the fall ramp at 0. The board starts 3 below the skater's height;
// judge() takes the trick as caught once it is above him. BoardDirCATCH starts at the skater's own
// rotation, so only the difference built up in the air counts.
void Design_61_61_TRICKS::takeOff() {
    set("_JUMPBOOL", JUMPBOOL, true);
    set("_CURRENTTrick", CURRENTTrick, TrickSTATE);
    set("_VARIALorSHUV", VARIALorSHUV, "none");
    set("_FLIPorHEEL", FLIPorHEEL, "none");
    set("_RotTimerRIGHT", RotTimerRIGHT, 0.0);
    set("_RotTimerLEFT", RotTimerLEFT, 0.0);
    set("_RotationCheck", RotationCheck, 0.0);
    set("_FlipRotation", FlipRotation, 0.0);
    set("_ROTCHECK", ROTCHECK, false);
    set("_RISETIME", RISETIME, 0.0);
    set("_ROTSPDMOD", ROTSPDMOD, 1.0);
    set("_FlipRotationDECR", FlipRotationDECR, 1.0);
    set("_BoardDirDECR", BoardDirDECR, 1.0);
    set("_FALLDECR", FALLDECR, 0.0);
    set("_StartHeight", StartHeight, num(physic::HEIGHT) - 3);
    // A missing transition type counts as a transition.
    set("_TRANSJUMP", TRANSJUMP, text(physic::TransTYPE) != "none");
    // Needs CURRENTTrick already set, since the choice of the set depends on it.
    readTuning();
    if (isShuvSpin(CURRENTTrick)) set("_VARIALorSHUV", VARIALorSHUV, "shuv");
    else if (isVarialSpin(CURRENTTrick)) set("_VARIALorSHUV", VARIALorSHUV, "varial");
    set("_BoardDIRECTION", BoardDIRECTION, DIRECTION);
    set("_BoardDirCATCH", BoardDirCATCH, inAIRROTATION);
    set("_TextDirection", TextDirection, "_dir" + rt::toText(rt::Dynamic(DIRECTION)));
    set("_CATCH", CATCH, false);
    // A flip counts its frames up from 0 and a heel down from 20. A trick with no roll stays at
    // the 0 from above, which judge() accepts as a good flip position.
    if (isFlipRoll(CURRENTTrick)) {
        set("_FlipRotation", FlipRotation, 0.0);
        set("_FLIPorHEEL", FLIPorHEEL, "flip");
    } else if (isHeelRoll(CURRENTTrick)) {
        set("_FlipRotation", FlipRotation, 20.0);
        set("_FLIPorHEEL", FLIPorHEEL, "heel");
    }
    set("_FlipAngle", FlipAngle, NOLLIE ? 6.99 : 0.0);
}

// Nine sets of eight tuning values, by rotation speed (which plain flips and
// heelflips ignore) and flip speed.
void Design_61_61_TRICKS::readTuning() {
    bool spins = CURRENTTrick != "flip" && CURRENTTrick != "heel";
    int b = tuning::TRICKS_NO_ROTATION;
    if (RotationSTATE == "fast" && spins) b = tuning::TRICKS_FAST_ROTATION;
    else if (RotationSTATE == "slow" && spins) b = tuning::TRICKS_SLOW_ROTATION;
    // From the base row, "fast" uses the first set, "slow" the second and anything else the third.
    // The rows that are divided by 1000 hold small fractions as whole numbers: 20 becomes 0.02.
    if (FlipSpeedSTATE == "slow") b += tuning::TRICK_SET_ROWS;
    else if (FlipSpeedSTATE != "fast") b += 2 * tuning::TRICK_SET_ROWS;
    set("_hangINCR", hangINCR, setting(b));
    set("_FLIPSPDMOD", FLIPSPDMOD, setting(b + 1) / 1000);
    set("_HeightDECR", HeightDECR, setting(b + 2));
    set("_FallControlDECR", FallControlDECR, setting(b + 3) / 1000);
    set("_FlipRotationSPD", FlipRotationSPD, setting(b + 4));
    set("_FlipDecrement", FlipDecrement, setting(b + 5) / 1000);
    set("_BoardDirectionSPD", BoardDirectionSPD, setting(b + 6));
    set("_BoardDecrement", BoardDecrement, setting(b + 7) / 1000);
}

// The board is moved before judge() looks at it, so the catch is decided on this step's rotation,
// frame and height.
void Design_61_61_TRICKS::airStep() {
    if (!flag(attr::anim::DISPLAYBOARD)) write(attr::anim::DISPLAYBOARD, true);
    spin();
    roll();
    boardHeight();
    pitch();
    judge();
}

// The spin slows evenly to a stop. With BoardDecrement 0.02 and BoardDirectionSPD 1.5 the first
// step turns the board 0.98 * 1.5 = 1.47 facings, and after 50 steps it no longer turns.
// BoardDIRECTION is kept within one turn for the picture, but BoardDirCATCH runs on unwrapped, as
// inCatchWindow() compares across several half turns.
void Design_61_61_TRICKS::spin() {
    set("_BoardDirDECR", BoardDirDECR, BoardDirDECR - BoardDecrement);
    if (BoardDirDECR < 0) set("_BoardDirDECR", BoardDirDECR, 0.0);
    double d = BoardDirDECR * BoardDirectionSPD;
    if (VARIALorSHUV == "shuv") {
        set("_BoardDIRECTION", BoardDIRECTION, BoardDIRECTION + d);
        set("_BoardDirCATCH", BoardDirCATCH, BoardDirCATCH + d);
        // The wrap drops the excess: 30.6 + 0.8 = 31.4 becomes 0, not a fraction past it.
        if (BoardDIRECTION > 31) set("_BoardDIRECTION", BoardDIRECTION, 0.0);
    } else if (VARIALorSHUV == "varial") {
        set("_BoardDIRECTION", BoardDIRECTION, BoardDIRECTION - d);
        set("_BoardDirCATCH", BoardDirCATCH, BoardDirCATCH - d);
        if (BoardDIRECTION < 0) set("_BoardDIRECTION", BoardDIRECTION, 31.0);
    }
    set("_TextDirection", TextDirection, "_dir" + wholeText(BoardDIRECTION));
}

// Slows the roll in the same way as spin() and steps the frame up for a flip, down for a heel.
void Design_61_61_TRICKS::roll() {
    if (FlipRotationDECR > 0) {
        set("_FlipRotationDECR", FlipRotationDECR, FlipRotationDECR - FlipDecrement);
        if (FlipRotationDECR < 0) set("_FlipRotationDECR", FlipRotationDECR, 0.0);
    }
    double r = FlipRotationDECR * FlipRotationSPD;
    if (FLIPorHEEL == "flip") {
        set("_FlipRotation", FlipRotation, FlipRotation + r);
        // A flip reaching 19 starts again at 0, and a heel reaching 0 starts again at 19. The
        // overshoot is dropped in both cases.
        if (FlipRotation >= 19) set("_FlipRotation", FlipRotation, 0.0);
    } else if (FLIPorHEEL == "heel") {
        set("_FlipRotation", FlipRotation, FlipRotation - r);
        if (FlipRotation <= 0) set("_FlipRotation", FlipRotation, 19.0);
    }
    set("_TextFlipRotation", TextFlipRotation, "flip" + wholeText(FlipRotation));
}

// Moves the board's own height, kept in StartHeight, by the phase of the jump. Rising takes
// precedence over falling, and the last part handles the steps with neither flag.
void Design_61_61_TRICKS::boardHeight() {
    if (flag(physic::jump)) {
        double rise = (num(physic::HeightINCRjump) + SpeedRATIO + TRANSBoost) * DuckingTIME;
        set("_StartHeight", StartHeight, StartHeight + rise);
        return;
    }
    if (flag(physic::fall)) {
        set("_TRANSJUMP", TRANSJUMP, false);
        // The fall sets in gradually: with FallControlDECR 0.25 the board drops by 0.25, 0.5, 0.75
        // and then the full HeightDECR per step.
        if (FALLDECR < 1) {
            set("_FALLDECR", FALLDECR, FALLDECR + FallControlDECR);
            if (FALLDECR > 1) set("_FALLDECR", FALLDECR, 1.0);
        }
        set("_StartHeight", StartHeight, StartHeight - FALLDECR * HeightDECR);
        return;
    }
    // Neither rising nor falling: the top of the jump.
    if (ROTSPDMOD > 0) set("_ROTSPDMOD", ROTSPDMOD, ROTSPDMOD - FLIPSPDMOD * DuckingTIME);
    // Without this clamp the lift below would turn negative and pull the board down before the
    // fall has begun.
    if (ROTSPDMOD < 0) set("_ROTSPDMOD", ROTSPDMOD, 0.0);
    // DuckingTIME both fades the factor and scales the lift. With FLIPSPDMOD 0.1, DuckingTIME 2
    // and hangINCR 3, the first step leaves ROTSPDMOD at 0.8 and lifts the board by 3 * 0.8 * 2 =
    // 4.8. A transition jump multiplies that by TransBoostVAR.
    double lift = hangINCR * ROTSPDMOD * DuckingTIME;
    if (TRANSJUMP) lift = TransBoostVAR * hangINCR * ROTSPDMOD * DuckingTIME;
    set("_StartHeight", StartHeight, StartHeight + lift);
}

// The angle settles at 3 from either side: down from 6.99 for a nollie, up from 0 otherwise. If
// NOLLIE changes in the air, an angle on the wrong side of 3 goes straight to 3.
void Design_61_61_TRICKS::pitch() {
    if (NOLLIE) {
        if (FlipAngle > 3) {
            set("_FlipAngle", FlipAngle, FlipAngle - FlipAngleSPD);
            if (FlipAngle < 3) set("_FlipAngle", FlipAngle, 3.0);
        } else {
            set("_FlipAngle", FlipAngle, 3.0);
        }
    } else if (FlipAngle < 3) {
        set("_FlipAngle", FlipAngle, FlipAngle + FlipAngleSPD);
    } else {
        set("_FlipAngle", FlipAngle, 3.0);
    }
    set("_TextFlipAngle", TextFlipAngle, "_a" + wholeText(FlipAngle));
}

// CATCH and CATCHFLIP are worked out on every air step, but they count only on the step where the
// board gets above the skater.
void Design_61_61_TRICKS::judge() {
    set("_CATCH", CATCH, inCatchWindow(inAIRROTATION, BoardDirCATCH));
    set("_CATCHFLIP", CATCHFLIP, FlipRotation > 16 || FlipRotation < 3);
    std::optional<double> height = numberOf(physic::HEIGHT);
    // Without a HEIGHT value there is no catch. The shared input states are emptied here so that
    // the same trick isn't chosen again, while BUMPERState keeps its value.
    if (height && *height < StartHeight) {
        set("_TRICKCATCHED", TRICKCATCHED, true);
        set("_CHECKGRIND", CHECKGRIND, false);
        set("_TRANSJUMP", TRANSJUMP, false);
        write(attr::anim::DISPLAYBOARD, false);
        set("_RISETIME", RISETIME, 0.0);
        write(input::TrickSTATE, "none");
        write(input::RotationSTATE, "none");
        write(input::FlipSpeedSTATE, "none");
        // The angle is tested first, so a board that is wrong in both ways is reported with the
        // angle as the cause.
        if (!CATCH) badCatch("Bad Catch Angle");
        else if (!CATCHFLIP) badCatch("Bad Catch Flip");
        else tell("SOUND", msg::CATCH);
    }
    std::optional<double> ground = numberOf(attr::ground::GROUND);
    if (ground && *ground > StartHeight + 5) set("_BailTooLowCounter", BailTooLowCounter, BailTooLowCounter + 1);
}

// The clear also drops TRICKCATCHED, but it sets CURRENTTrick to "none", which keeps step() out of
// airStep(). The grind script is told separately, because _customEvent_clear() resets only this
// script's state.
void Design_61_61_TRICKS::badCatch(const char* cause) {
    tell("PHYSIC", msg::BAIL);
    write(physic::BAILAIR, true);
    write(physic::txtBAILType, cause);
    _customEvent_clear();
    tell("GRIND", msg::CLEAR);
}

// Ends whatever trick is left when the skater lands, grinds or does a manual. CURRENTTrick keeps
// its name, so zeroing RISETIME is what holds airStep() back until the next jump.
void Design_61_61_TRICKS::landingAndGrind() {
    if (flag(physic::land)) {
        set("_TRICKCATCHED", TRICKCATCHED, false);
        set("_CHECKGRIND", CHECKGRIND, false);
        set("_TRANSJUMP", TRANSJUMP, false);
        if (CATCH) set("_CATCH", CATCH, false);
        if (CATCHFLIP) set("_CATCHFLIP", CATCHFLIP, false);
        if (flag(attr::anim::DISPLAYBOARD)) write(attr::anim::DISPLAYBOARD, false);
        set("_RISETIME", RISETIME, 0.0);
        // The chosen trick is given up only when LANDtext is "land"; with another text TrickSTATE
        // stays as it was.
        handBackInput(text(physic::LANDtext) == "land");
        endJumpLatch();
    }
    if (flag(attr::grind::isGrinding) || flag(physic::MANUAL)) {
        set("_TRICKCATCHED", TRICKCATCHED, false);
        if (CATCH) set("_CATCH", CATCH, false);
        if (CATCHFLIP) set("_CATCHFLIP", CATCHFLIP, false);
        // A grind or manual can last many steps. Handing the input back only while the board is
        // still displayed does it once; doing it on every step would wipe the trick chosen for the
        // jump out.
        if (flag(attr::anim::DISPLAYBOARD)) {
            write(attr::anim::DISPLAYBOARD, false);
            handBackInput(true);
        }
        set("_RISETIME", RISETIME, 0.0);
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
    // The latch stays shut while the jump flag is still on, or takeOff() would run a second time
    // within the same jump.
    if (JUMPBOOL && !flag(physic::jump)) set("_JUMPBOOL", JUMPBOOL, false);
}

// The underscore names must match the ones given to set() for the same fields, so a rename has to
// be made in both places.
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
        .event(msg::CLEAR, &T::_customEvent_clear);
}

}  // namespace scripts
