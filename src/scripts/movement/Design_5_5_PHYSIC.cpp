/*
 * Moves the skater up and down and decides when he jumps, lands, holds a manual, hits a wall or
 * bails. Each step copies the shared attributes into fields, tests for grass and walls, and then
 * follows one path: lying after a bail, falling in a bail, hitting a wall, or normal riding.
 * Comparing _HEIGHT, his own height, with _GROUND, the height of the map under him, drives most of
 * these choices. Riding in turn passes through rise, hang, fall and landing, each held in a flag.
 * The event handlers change the same flags, and several are also called from within the step.
 */
#include "scripts/movement/Design_5_5_PHYSIC.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "scripts/movement/Angles.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "scripts/TuningIndex.h"

namespace scripts {

namespace {

using com::brevant::behavior::ActorScript;

}  // namespace

Design_5_5_PHYSIC::Design_5_5_PHYSIC(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void Design_5_5_PHYSIC::init() {
    // The body can be null, so each use of body() in these methods sits behind a check.
    if (body()) {
        body()->makeAlwaysSimulate();
        body()->disableActorDrawing();
    }
    set("_GravityTime", _GravityTime, setting(tuning::GRAVITY));
    set("_FallTimeLand", _FallTimeLand, setting(tuning::FALL_TIME_LAND));
    set("_JumpRiseTime", _JumpRiseTime, setting(tuning::JUMP_RISE_TIME));
    set("_JumpHangTime", _JumpHangTime, setting(tuning::JUMP_HANG_TIME));
    set("_HeightINCRhang", _HeightINCRhang, setting(tuning::HANG_HEIGHT_GAIN));
    set("_TransBOOSTNUM", _TransBOOSTNUM, setting(tuning::TRANS_BOOST));
    set("_HeightINCRjump", _HeightINCRjump, setting(tuning::JUMP_HEIGHT_GAIN));
    set("_MANUALtext", _MANUALtext, NONE_TEXT);
    set("_JUMPtextSTATE", _JUMPtextSTATE, NONE_TEXT);
    set("_LANDtext", _LANDtext, NONE_TEXT);
    set("_grindOUTtext", _grindOUTtext, NONE_TEXT);
    set("_grindOUTMEM", _grindOUTMEM, NONE_TEXT);
    set("_isGrounded", _isGrounded, true);
    set("_motionspeed", _motionspeed, 10);
    set("_zoomstate", _zoomstate, 0.7);
    everyStep(&Design_5_5_PHYSIC::step);
}

// --- events ---

void Design_5_5_PHYSIC::_customEvent_bail() {
    // A bail has two stages: _isBAILING until he reaches the ground, then _BAILEND while he lies
    // there. A new bail is ignored in both, so it cannot restart one that is under way.
    if (_isBAILING || _BAILEND) return;
    set("_isBAILING", _isBAILING, true);
    tell("TRICKS", msg::CLEAR);
}

// Only the position changes here; the bail flags are left as they were.
void Design_5_5_PHYSIC::_customEvent_bailgrind() { snapToLastTile(); }

void Design_5_5_PHYSIC::_customEvent_bailrail() {
    // The same guard as for a plain bail, but here it also prevents a second move back and a
    // second reversal.
    if (_isBAILING || _BAILEND) return;
    set("_isBAILING", _isBAILING, true);
    snapToLastTile();
    tell("TRICKS", msg::CLEAR);
    _customEvent_dir();
}

// Puts him back on the ground with no jump, landing or manual pending. _HEIGHT is taken from
// _GROUND, so a caller that has moved him to another cell has to correct _GROUND first. The bail
// flags are not touched, which lets wallWhileRiding() start a bail and then call this.
void Design_5_5_PHYSIC::_customEvent_clear() {
    set("_jump", _jump, false);
    set("_hang", _hang, false);
    set("_fall", _fall, false);
    set("_land", _land, false);
    set("_LANDtext", _LANDtext, NONE_TEXT);
    set("_LANDTimer", _LANDTimer, 0);
    set("_resetFalltime", _resetFalltime, false);
    set("_DROPPING", _DROPPING, false);
    write(attr::grind::GrindFALL, false);
    write(attr::grind::canGRIND, false);
    write(attr::input::INPUTState, 0);
    write(attr::input::FASTROT, false);
    set("_DuckingTIME", _DuckingTIME, 0);
    set("_INPUTDuckingTIME", _INPUTDuckingTIME, 0);
    write(attr::anim::duckTIMER, 0);
    set("_HEIGHT", _HEIGHT, _GROUND);
    set("_gravity", _gravity, 0);
    set("_isGrounded", _isGrounded, true);
    set("_FORCEDLAND", _FORCEDLAND, false);
    set("_MANUAL", _MANUAL, false);
    set("_MANUALtext", _MANUALtext, NONE_TEXT);
    set("_FAKIEDROP", _FAKIEDROP, false);
    set("_FAKIEJUMP", _FAKIEJUMP, false);
    set("_FAKIEJUMP2", _FAKIEJUMP2, false);
    set("_JumpHangCounter", _JumpHangCounter, 0);
    set("_JumpRiseCounter", _JumpRiseCounter, 0);
}

// Only the attribute is written, so _DIRECTION keeps the old heading until copies() runs again. A
// second call before then writes the same reversed heading instead of turning him back. Heading
// 270 becomes 450 and is wrapped to 90.
void Design_5_5_PHYSIC::_customEvent_dir() {
    // Kept within one turn: TURN resets a heading beyond 360 to 0, which would not be a reversal.
    write(attr::turn::DIRECTION, Angles::wrapOnceAbove(_DIRECTION + 180, 360));
}

// Sets the factors that airPhases() uses for each rising step. Speed above 30 gives a ratio of
// 0.5, above 15 gives 0.75, otherwise 1, so slow skating jumps higher. A crouch counted past 39
// gives 1, past 20 gives 0.75, otherwise 0.5. The ramp boost is (1 - ratio) * _TransBOOSTNUM:
// double the number at ratio -1, nothing at +1. On flat ground it is 1.
void Design_5_5_PHYSIC::_customEvent_jump() {
    const double d = _DIRECTION;
    tell("GAP", msg::JUMP);
    // On a ramp the starting height is rounded up to a multiple of 16 for whole heights: 20 gives
    // floor(35 / 16) * 16 = 32, while 16 stays 16. The fall and the manual test later measure
    // against this level.
    if (_TransTYPE != NONE_TEXT) {
        set("_startTRANSTYPE", _startTRANSTYPE, _TransTYPE);
        set("_startGroundJump", _startGroundJump, std::floor((_GROUND + 15) * 0.0625) * 16);
        set("_TRANSJUMP", _TRANSJUMP, true);
    } else {
        set("_startGroundJump", _startGroundJump, _GROUND);
        set("_TRANSJUMP", _TRANSJUMP, false);
    }
    set("_SpeedRatio", _SpeedRatio, _SPEED > 30 ? 0.5 : _SPEED > 15 ? 0.75 : 1);
    set("_DuckingTIME", _DuckingTIME, _INPUTDuckingTIME > 39 ? 1 : _INPUTDuckingTIME > 20 ? 0.75 : 0.5);
    const bool grinding = flag(attr::grind::isGrinding);
    // The equality tests are exact because _DuckingTIME has just been given 1, 0.75 or 0.5. A full
    // crouch becomes 0.5 out of a grind and 0.65 out of a manual; the grind values win if both
    // hold.
    if (grinding || _MANUAL) {
        // Out of a grind or a manual the crouch counts for less.
        const double full = grinding ? 0.5 : 0.65, half = grinding ? 0.3 : 0.4;
        set("_DuckingTIME", _DuckingTIME, _DuckingTIME == 1 ? full : _DuckingTIME == 0.75 ? half : 0.1);
    }
    // Leaving a grind by jumping ends it here: the grind flags and timer are cleared, and the exit
    // side chosen in _grindOUTtext decides the new heading.
    if (flag(attr::grind::isGrinding)) {
        write(attr::input::BUMPERState, 1);
        set("_FALLtime", _FALLtime, 0);
        set("_JumpRiseCounter", _JumpRiseCounter, 0);
        set("_JumpHangCounter", _JumpHangCounter, 0);
        write(attr::grind::isRAILING, false);
        const double rotation = num(attr::turn::ROTATION);
        const double wrapped = Angles::wrapOnceAtOrOutside(rotation, -360, 360);
        // NaN compares unequal to everything, itself included, so without the second test a NaN
        // rotation would pass as a changed one.
        if (wrapped != rotation && !std::isnan(rotation)) write(attr::turn::ROTATION, wrapped);
        write(attr::grind::canGRIND, false);
        write(attr::grind::isGrinding, false);
        write(attr::grind::GrindTIMER, 0);
        tell("GRIND", msg::NOLLIE);
        write(attr::grind::FAKIEFIFTY, false);
        write(attr::grind::GRIND180, false);
        // When stuck he either keeps his heading or turns round. With NUMGrindOut at 1 only
        // "right" keeps it, otherwise only "left" does; every other text, "none" values included,
        // reverses him. He leaves at speed 10 whatever he had.
        if (flag(attr::grind::STUCK)) {
            bool outOne = num(attr::grind::NUMGrindOut) == 1;
            bool keep = outOne ? _grindOUTtext == "right" : _grindOUTtext == "left";
            write(attr::turn::DIRECTION, keep ? d : d + 180);
            write(attr::speed::SPEED, 10);
        } else {
            // A chosen side bends the heading by 20 degrees, so 100 becomes 80 for "left" and 120
            // for "right".
            if (_grindOUTtext == "left") write(attr::turn::DIRECTION, d - 20);
            else if (_grindOUTtext == "right") write(attr::turn::DIRECTION, d + 20);
            else if (_grindOUTtext == NONE_TEXT) tell("GRIND", msg::ROTREF);
            // A slow exit gets a push: 6 becomes 11, while 10 and above stay unchanged.
            double speed = num(attr::speed::SPEED);
            if (speed < 10) write(attr::speed::SPEED, speed + 5);
        }
        // The exit side has been used by now, so _grindOUTtext can go back to the remembered
        // _grindOUTMEM for the next grind.
        write(attr::grind::TRICKGrind, NONE_TEXT);
        write(attr::grind::OVERDETECT, false);
        set("_grindOUTtext", _grindOUTtext, _grindOUTMEM);
    }
    // Written ahead of the message so that this jump's crouch factor is already in place when
    // SOUND is told.
    write(attr::sound::DuckingTIME, _DuckingTIME);
    tell("SOUND", msg::JUMP);
    set("_JUMPtextSTATE", _JUMPtextSTATE, "jump");
    set("_DUCKING", _DUCKING, false);
    set("_isGrounded", _isGrounded, false);
    set("_jump", _jump, true);
    if (_MANUAL) {
        // Jumping out of a nose manual sets NOLLIE, except when NOLLIE and SWITCHSTANCE are both
        // on, in which case it is cleared.
        if (_MANUALtext == "nose")
            write(attr::turn::NOLLIE, !(flag(attr::turn::NOLLIE) && flag(attr::turn::SWITCHSTANCE)));
        set("_MANUAL", _MANUAL, false);
        set("_MANUALtext", _MANUALtext, NONE_TEXT);
        // 1 is the value at which manualEnd() ends a manual; landing() needs more than 1 to start
        // one.
        write(attr::input::BUMPERState, 1);
    }
    set("_JUMPTimer", _JUMPTimer, 0);
    set("_JumpTransBOOST", _JumpTransBOOST, _TransTYPE != NONE_TEXT ? (1 - _TransDirectionRATIO) * _TransBOOSTNUM : 1);
}

// --- the step ---

void Design_5_5_PHYSIC::copies() {
    set("_GROUND", _GROUND, num(attr::ground::GROUND));
    set("_INPUTState", _INPUTState, num(attr::input::INPUTState));
    set("_PUSHALL", _PUSHALL, flag(attr::speed::PUSHALL));
    set("_TransTYPE", _TransTYPE, text(attr::ground::TransTYPE));
    set("_DIRECTION", _DIRECTION, num(attr::turn::DIRECTION));
    // While he lies, and while he falls again from lying, lyingPhase() slows his own _SPEED.
    // Copying the attribute then would undo that slowing on every step.
    if (!_BAILEND && !_BAILENDDROP) set("_SPEED", _SPEED, num(attr::speed::SPEED));
    set("_TileSETID", _TileSETID, num(attr::ground::CurrentTileSET));
    set("_TransDirectionRATIO", _TransDirectionRATIO, num(attr::trans::DirectionRATIO));
    set("_BUMPERState", _BUMPERState, num(attr::input::BUMPERState));
    set("_ONSPOT", _ONSPOT, flag(attr::speed::ONSPOT));
}

// The order matters: the copies come first because everything after reads them, and the grass and
// wall tests come before the branch because they may change the flags and the _GROUND it looks at.
void Design_5_5_PHYSIC::step() {
    copies();
    // A ghost just follows the ground with the camera on him; tile memory, bails, jumps and the
    // velocity call are all skipped.
    if (flag(attr::input::GHOST)) {
        set("_HEIGHT", _HEIGHT, _GROUND);
        moveCameraToSkater();
        return;
    }
    set("_PLAYERPOSX", _PLAYERPOSX, std::floor(actorX() * 0.03125));
    set("_PLAYERPOSY", _PLAYERPOSY, std::floor(actorY() * 0.03125));
    set("_TILECurrent", _TILECurrent, _PLAYERPOSX + _PLAYERPOSY * gameNumber(gameattr::Scene_Width));
    bailDirection();
    // Once a bail is no longer airborne the remembered cell is frozen until he lies down, so a
    // move back still leads to the cell kept before.
    if (!_isBAILING || _BAILAIR) tileMemory();
    grassTest();
    wallWhileBailing();
    // Both bail stages are tested before the riding wall test, so high ground met during a bail is
    // not taken for a fresh crash. Ground up to 3 above him is simply climbed when he rides; 4 is
    // a wall.
    if (_BAILEND) {
        lyingPhase();
    } else if (_isBAILING) {
        bailInTheAir();
    } else if (_GROUND > _HEIGHT + 3) {
        wallWhileRiding();
    } else if (!_ONSPOT) {
        if (_isGrounded) {
            // Ground more than 5 below is a ledge. Rolling over it during the "land" stage is an
            // airborne bail; at other times he drops off and begins to fall in this same step.
            if (_HEIGHT - 5 > _GROUND) {
                if (_LANDtext == "land") {
                    _customEvent_bail();
                    set("_BAILAIR", _BAILAIR, true);
                } else {
                    dropOff();
                }
            } else {
                set("_HEIGHT", _HEIGHT, _GROUND);
            }
        }
        // Runs before airPhases(), so a jump taken now already gains height in this step.
        crouchAndTakeOff();
        airPhases();
        if (_land) landingPhase();
        manualEnd();
    }
    // A wall hit has zeroed _SPEED by now, so the body stops in this step although the reversed
    // heading only arrives with the next copies().
    if (body()) body()->setVelocity(_DIRECTION, _SPEED);
    moveCameraToSkater();
}

// Projects the map onto a diamond-shaped view. Adding 32 * map height keeps x from going negative
// inside the map. With a map 50 cells high, a centre of (176, 112) and _HEIGHT 20, x is 64 + 1600
// = 1664 and y is 144 - 20 = 124.
void Design_5_5_PHYSIC::moveCameraToSkater() const {
    com::brevant::Engine* e = theEngine();
    if (!e || !body()) return;
    double cx = body()->getXCenter(), cy = body()->getYCenter();
    double x = cx - cy + 32 * gameNumber(gameattr::Scene_Height);
    double y = std::floor((cx + cy) * 0.5) - std::floor(_HEIGHT);
    e->moveCamera(x, y);
}

void Design_5_5_PHYSIC::snapToLastTile() {
    double w = gameNumber(gameattr::Scene_Width);
    // Without a map width there is no tile to go back to.
    if (!body() || !(w > 0)) return;
    // Undoes the cell number made in step(), column + row * width. On a map 50 wide, cell 155 is
    // row 3, column 5, and he is put at the cell's middle, (176, 112).
    double row = std::floor(_TILELast / w);
    double column = _TILELast - row * w;
    body()->setX(column * 32 + 16);
    body()->setY(row * 32 + 16);
}

// Sorts the heading into eight sectors of 45 degrees, each centred on a multiple of 45. Heading
// 100 gives 2, and 350 gives 0 because that sector spans the wrap at 360. A heading on a border
// belongs to the lower sector.
void Design_5_5_PHYSIC::bailDirection() {
    const double d = Angles::wrapOnceOutside(_DIRECTION, 0, 360);
    int code;
    if (d <= 22.5) code = 0;
    else if (d <= 67.5) code = 1;
    else if (d <= 112.5) code = 2;
    else if (d <= 157.5) code = 3;
    else if (d <= 202.5) code = 4;
    else if (d <= 247.5) code = 5;
    else if (d <= 292.5) code = 6;
    else if (d <= 337.5) code = 7;
    else code = 0;
    if (gameFlag(gameattr::GOOFY)) {
        // Mirrored about the line of 45 and 225 degrees: the screen's vertical.
        static const int mirror[8] = {2, 1, 0, 7, 6, 5, 4, 3};
        // Heading 0 swaps with 90 and 180 with 270, while codes 1 and 5 lie on the mirror line and
        // stay the same.
        code = mirror[code];
    }
    set("_BAILDirection", _BAILDirection, code);
}

// Remembers the cell he came from. Going from cell 10 to 11 makes _TILELast 10, and the next step
// is skipped without updating _TILECheck. If he has reached 12 meanwhile, the step after that
// notices it and stores 11. The remembered cell thus lasts at least two steps.
void Design_5_5_PHYSIC::tileMemory() {
    if (_BAILBOOLWAIT) {
        set("_BAILBOOLWAIT", _BAILBOOLWAIT, false);
        return;
    }
    if (_TILECurrent != _TILECheck) {
        set("_TILELast", _TILELast, _TILECheck);
        set("_BAILBOOLWAIT", _BAILBOOLWAIT, true);
    }
    set("_TILECheck", _TILECheck, _TILECurrent);
}

void Design_5_5_PHYSIC::grassTest() {
    // Tile set 28 counts only when he is within 5 of its height, so he can jump over it without
    // bailing.
    if (_TileSETID != 28 || _ONSPOT || !(_HEIGHT - 5 < _GROUND && _GROUND < _HEIGHT + 5)) return;
    // With _BAILCHECK set the bail is dropped and INPUT is told GHOST. Otherwise a bail starts,
    // unless he is lying already; with _BAILAIR off it freezes the tile memory.
    if (_BAILCHECK) {
        tell("INPUT", msg::GHOST);
        set("_isBAILING", _isBAILING, false);
        set("_BAILAIR", _BAILAIR, false);
        set("_BAILEND", _BAILEND, false);
    } else if (!_BAILEND) {
        write(attr::anim::BAILENDFrame, 0);
        set("_isBAILING", _isBAILING, true);
        set("_BAILAIR", _BAILAIR, false);
        set("_txtBAILType", _txtBAILType, "grass");
    }
    // Sent on each step that passes the test above, also while he is lying on the grass.
    tell("TIMER", msg::TURNOFF);
    tell("TRICKS", msg::CLEAR);
}

// After a move back, the copied _GROUND still belongs to the cell he hit. This gives the level of
// the cell he now stands on: a list entry of -3 means 48.
double Design_5_5_PHYSIC::flatGroundOfLastTile() const {
    return -16 * gameListNumber(gameattr::MAP_TileID, std::trunc(_TILELast));
}

void Design_5_5_PHYSIC::wallWhileBailing() {
    // The margin is 10 here. Ground that is level with him or up to 10 higher is left to
    // bailInTheAir(), which treats it as a landing.
    if (!_isBAILING || !(_GROUND > _HEIGHT + 10)) return;
    set("_BAILAIR", _BAILAIR, false);
    set("_txtBAILType", _txtBAILType, "bail into wall");
    // He has to be moved before _GROUND is replaced, since the new level is that of the cell he is
    // moved to. With _SPEED at 0, the landing that follows falls into the "stop" class.
    snapToLastTile();
    set("_SPEED", _SPEED, 0);
    tell("SPEED", msg::CLEAR);
    tell("ANIM", msg::CLEAR);
    tell("TRICKS", msg::CLEAR);
    set("_GROUND", _GROUND, flatGroundOfLastTile());
    _customEvent_dir();
}

void Design_5_5_PHYSIC::lyingPhase() {
    write(attr::input::INPUTState, 0);
    if (_BailTIMER < _BAILTimerMAX) {
        set("_BailTIMER", _BailTIMER, _BailTIMER + 1);
        set("_SPEED", _SPEED, _SPEED - 0.4);
        // The subtraction can overshoot, and a negative speed would move him backwards.
        if (_SPEED < 0) set("_SPEED", _SPEED, 0);
        // The rail he has just bailed off is no wall to slide into: its bail may
        // have put him back on a rail cell, and taking that rail for a wall would
        // end the bail at once in free roam, stuck inside the rail.
        rt::Dynamic rail = read(attr::rail::HEIGHTCollision);
        // The attribute may hold something other than a number, so its type is tested before it is
        // compared.
        bool railWall = rail.isNumber() && rail.toNumber() > _HEIGHT + 3 &&
                        num(attr::rail::CurrentTileIDRAIL) != -1 && !flag(attr::rail::BAIL);
        // Ground more than 3 above stops the slide, ground more than 19 below sends him back into
        // the air, and anything between is followed. The second fall restarts the timer, so he
        // lies for a full period again after it.
        if (_GROUND > _HEIGHT + 3 || railWall) {
            wallWhileLying();
        } else if (_HEIGHT > _GROUND + 19) {
            set("_BAILEND", _BAILEND, false);
            set("_BAILENDDROP", _BAILENDDROP, true);
            set("_isBAILING", _isBAILING, true);
            set("_BAILAIR", _BAILAIR, true);
            write(attr::anim::BAILENDFrame, 0);
            set("_BailTIMER", _BailTIMER, 0);
        } else {
            set("_HEIGHT", _HEIGHT, _GROUND);
        }
        return;
    }
    set("_BailTIMER", _BailTIMER, 0);
    set("_BAILEND", _BAILEND, false);
    set("_BAILENDDROP", _BAILENDDROP, false);
    // From the next copies() on, _ONSPOT keeps step() out of the riding branch and grassTest()
    // from starting a bail, until the attribute is cleared.
    write(attr::speed::ONSPOT, true);
    write(attr::speed::OnSpotSTATE, "onspot");
    write(attr::speed::OnSpotTIMER, 0);
    set("_SPEED", _SPEED, 0);
    tell("SPEED", msg::CLEAR);
    _customEvent_clear();
}

// The first wall only sets the _REBAIL mark. A wall met while the mark is set ends the bail and
// tells INPUT GHOST, so he does not bounce between walls. In both cases he is moved back, stopped
// and turned round.
void Design_5_5_PHYSIC::wallWhileLying() {
    if (_REBAIL) {
        set("_REBAIL", _REBAIL, false);
        set("_isBAILING", _isBAILING, false);
        set("_BAILAIR", _BAILAIR, false);
        set("_BAILEND", _BAILEND, false);
        tell("INPUT", msg::GHOST);
        _customEvent_clear();
    } else {
        set("_REBAIL", _REBAIL, true);
    }
    set("_txtBAILType", _txtBAILType, "bail end wall");
    snapToLastTile();
    set("_SPEED", _SPEED, 0);
    tell("SPEED", msg::CLEAR);
    set("_GROUND", _GROUND, flatGroundOfLastTile());
    _customEvent_dir();
}

void Design_5_5_PHYSIC::bailInTheAir() {
    write(attr::input::INPUTState, 0);
    // Equality counts as reaching the ground, so a bail that starts at ground level goes straight
    // to lying. Until then each step falls further than the last: from rest, one gravity unit,
    // then two.
    if (_GROUND >= _HEIGHT) {
        set("_isGrounded", _isGrounded, true);
        set("_HEIGHT", _HEIGHT, _GROUND);
        set("_isBAILING", _isBAILING, false);
        set("_BAILAIR", _BAILAIR, false);
        set("_BAILEND", _BAILEND, true);
        // The impact speed sets how long he lies: 30 is "med" and 70 steps, while 7 or less is
        // "stop" and 40 steps.
        if (_SPEED > 33) {
            set("_txtBAILSpeed", _txtBAILSpeed, "fast");
            set("_BAILTimerMAX", _BAILTimerMAX, 80);
        } else if (_SPEED > 25) {
            set("_txtBAILSpeed", _txtBAILSpeed, "med");
            set("_BAILTimerMAX", _BAILTimerMAX, 70);
        } else if (_SPEED > 7) {
            set("_txtBAILSpeed", _txtBAILSpeed, "slow");
            set("_BAILTimerMAX", _BAILTimerMAX, 50);
        } else {
            set("_txtBAILSpeed", _txtBAILSpeed, "stop");
            set("_BAILTimerMAX", _BAILTimerMAX, 40);
        }
        tell("SOUND", msg::BAIL);
        return;
    }
    set("_gravity", _gravity, _gravity + _GravityTime);
    set("_HEIGHT", _HEIGHT, _HEIGHT - _gravity);
}

void Design_5_5_PHYSIC::wallWhileRiding() {
    set("_isBAILING", _isBAILING, true);
    set("_BAILAIR", _BAILAIR, false);
    set("_txtBAILType", _txtBAILType, "wall");
    // Moving back, correcting _GROUND and only then clearing is a fixed order:
    // _customEvent_clear() copies _GROUND into _HEIGHT, and the height of the wall would otherwise
    // lift him onto it.
    snapToLastTile();
    set("_SPEED", _SPEED, 0);
    tell("SPEED", msg::CLEAR);
    tell("ANIM", msg::CLEAR);
    tell("TRICKS", msg::CLEAR);
    set("_GROUND", _GROUND, flatGroundOfLastTile());
    _customEvent_clear();
    _customEvent_dir();
}

// Lifts him by 10 and takes that as the starting height. As he only sinks from there, a forced
// landing never doubles the gravity of a drop. _DROPPING lets him land without having pressed
// anything.
void Design_5_5_PHYSIC::dropOff() {
    set("_DROPPING", _DROPPING, true);
    if (!_MANUAL) tell("TIMER", msg::DROP);
    // _FAKIEDROP, set by manualStart(), holds back this message for one drop and is then used up.
    if (!_FAKIEDROP) tell("TURN", msg::DROP);
    set("_FAKIEDROP", _FAKIEDROP, false);
    set("_isGrounded", _isGrounded, false);
    set("_HEIGHT", _HEIGHT, _HEIGHT + 10);
    set("_startGroundJump", _startGroundJump, _HEIGHT);
    set("_fall", _fall, true);
    set("_MANUAL", _MANUAL, false);
    set("_MANUALtext", _MANUALtext, NONE_TEXT);
    write(attr::input::BUMPERState, 1);
    set("_JUMPtextSTATE", _JUMPtextSTATE, "fall");
    set("_JUMPTimer", _JUMPTimer, 10);
}

// Holding state 1 builds up the crouch, state 0 cancels it, and state 11 takes off with whatever
// has been counted. None of this works while pushing or during a landing.
void Design_5_5_PHYSIC::crouchAndTakeOff() {
    auto canTakeOff = [this] { return (_isGrounded || flag(attr::grind::isGrinding)) && !_PUSHALL && !_land; };
    if (_INPUTState == 1 && canTakeOff()) {
        // In a manual the crouch is counted but _DUCKING stays off.
        if (!_MANUAL) set("_DUCKING", _DUCKING, true);
        // Stopping at 40 is enough, since _customEvent_jump() gives the full factor for anything
        // above 39.
        if (_INPUTDuckingTIME < 40) set("_INPUTDuckingTIME", _INPUTDuckingTIME, _INPUTDuckingTIME + 1);
    } else if (_isGrounded && _INPUTState == 0 && _DUCKING) {
        set("_INPUTDuckingTIME", _INPUTDuckingTIME, 0);
        set("_DUCKING", _DUCKING, false);
    }
    if (_INPUTState == 11 && canTakeOff()) {
        _customEvent_jump();
        tell("TIMER", msg::JUMP);
    }
}

// Marks that the player has acted in the air, which landing() requires if he is not to bail. A
// manual is armed only by input 1 together with a bumper state above 1.
void Design_5_5_PHYSIC::forcedLanding() {
    if (_INPUTState == 1 && _BUMPERState > 1) set("_canMANUAL", _canMANUAL, true);
    set("_FORCEDLAND", _FORCEDLAND, true);
}

// One phase runs per step, so a phase switched on here starts with the next step.
void Design_5_5_PHYSIC::airPhases() {
    auto grindChoice = [this] {
        const char* kind = _INPUTState == 3   ? "grind"
                           : _INPUTState == 2 ? "smith"
                           : _INPUTState == 4 ? "slide"
                                              : nullptr;
        // Other inputs still force the landing but choose no grind.
        if (!kind) return;
        write(attr::grind::canGRIND, true);
        write(attr::grind::txtGrindSlide, kind);
    };
    if (_jump) {
        set("_HEIGHT", _HEIGHT, _HEIGHT + ((_SpeedRatio + _HeightINCRjump + _JumpTransBOOST) * _DuckingTIME));
        set("_JUMPTimer", _JUMPTimer, _JUMPTimer + 1);
        set("_JumpRiseCounter", _JumpRiseCounter, _JumpRiseCounter + 1);
        // The test is "greater than", so a rise time of 10 gives 11 rising steps.
        if (_JumpRiseCounter > _JumpRiseTime) {
            set("_JUMPtextSTATE", _JUMPtextSTATE, "hang");
            set("_JUMPTimer", _JUMPTimer, 0);
            set("_JumpRiseCounter", _JumpRiseCounter, 0);
            set("_jump", _jump, false);
            set("_hang", _hang, true);
        }
    } else if (_hang) {
        // An input cuts the hang short, though this step still adds its hang height.
        // _JumpHangCounter may be left part way; landing() zeroes it.
        if (_INPUTState > 0 && !_FORCEDLAND) {
            forcedLanding();
            set("_JUMPtextSTATE", _JUMPtextSTATE, "fall");
            set("_JUMPTimer", _JUMPTimer, 0);
            set("_hang", _hang, false);
            set("_fall", _fall, true);
            set("_jumpHEIGHT", _jumpHEIGHT, _HEIGHT - _startGroundJump);
            grindChoice();
        }
        set("_HEIGHT", _HEIGHT, _HEIGHT + (_DuckingTIME * _HeightINCRhang));
        set("_JUMPTimer", _JUMPTimer, _JUMPTimer + 1);
        set("_JumpHangCounter", _JumpHangCounter, _JumpHangCounter + 1);
        if (_JumpHangCounter > _JumpHangTime) {
            set("_JUMPtextSTATE", _JUMPtextSTATE, "fall");
            set("_JUMPTimer", _JUMPTimer, 0);
            set("_JumpHangCounter", _JumpHangCounter, 0);
            set("_jumpHEIGHT", _jumpHEIGHT, _HEIGHT - _startGroundJump);
            set("_hang", _hang, false);
            set("_fall", _fall, true);
        }
    } else if (_fall) {
        // These flags delay a stance change until he starts to fall, and each works once.
        if (_FAKIEJUMP) {
            set("_FAKIEJUMP", _FAKIEJUMP, false);
            write(attr::turn::NOLLIE, false);
        }
        if (_FAKIEJUMP2) {
            set("_FAKIEJUMP2", _FAKIEJUMP2, false);
            write(attr::turn::NOLLIE, true);
        }
        // _FALLtime grows during the fall and later sets the length of the "land" stage, so it is
        // zeroed once per fall. landingPhase() arms this again.
        if (!_resetFalltime) {
            set("_resetFalltime", _resetFalltime, true);
            set("_FALLtime", _FALLtime, 0);
        }
        // Acting during the fall doubles the drop while he is above the starting height: a
        // _gravity of 3 takes off 6. Below that height it is back to 3.
        if (_INPUTState > 0 && !_FORCEDLAND) {
            forcedLanding();
            grindChoice();
        }
        set("_gravity", _gravity, _gravity + _GravityTime);
        set("_HEIGHT", _HEIGHT, _HEIGHT - (_FORCEDLAND && _HEIGHT > _startGroundJump ? 2 * _gravity : _gravity));
        set("_JUMPTimer", _JUMPTimer, _JUMPTimer + 1);
        set("_FALLtime", _FALLtime, _FALLtime + _FallTimeLand);
        // Tested in the same step as the drop, so sinking deep below the ground is a landing and
        // not a wall in the next step.
        if (_GROUND > _HEIGHT) landing();
    }
}

void Design_5_5_PHYSIC::landing() {
    // Has to come before _DROPPING and GrindFALL are cleared below. A bail does not cut the
    // landing short: he is set on the ground first, and the next step takes up the bail.
    if (!_FORCEDLAND && !flag(attr::grind::GrindFALL) && !_DROPPING) {
        _customEvent_bail();
        set("_txtBAILType", _txtBAILType, "forceland");
    }
    set("_FAKIEDROP", _FAKIEDROP, false);
    set("_FAKIEJUMP", _FAKIEJUMP, false);
    set("_FAKIEJUMP2", _FAKIEJUMP2, false);
    set("_DROPPING", _DROPPING, false);
    set("_land", _land, true);
    write(attr::grind::GRIND180, false);
    write(attr::grind::GrindFALL, false);
    write(attr::grind::canGRIND, false);
    tell("SOUND", msg::LAND);
    write(attr::input::INPUTState, 0);
    set("_DuckingTIME", _DuckingTIME, 0);
    set("_INPUTDuckingTIME", _INPUTDuckingTIME, 0);
    set("_JumpRiseCounter", _JumpRiseCounter, 0);
    set("_JumpHangCounter", _JumpHangCounter, 0);
    write(attr::anim::duckTIMER, 0);
    set("_HEIGHT", _HEIGHT, _GROUND);
    set("_gravity", _gravity, 0);
    set("_fall", _fall, false);
    set("_isGrounded", _isGrounded, true);
    // A manual needs an armed _canMANUAL and a landing less than 64 below the starting height:
    // from 100, landing at 37 is accepted and 36 is not.
    if (_BUMPERState > 1 && _canMANUAL && _HEIGHT > _startGroundJump - 64) manualStart();
    else write(attr::input::BUMPERState, 1);
    set("_FORCEDLAND", _FORCEDLAND, false);
}

void Design_5_5_PHYSIC::manualStart() {
    write(attr::input::LeftPressure, 0);
    write(attr::input::RightPressure, 0);
    write(attr::anim::TURNAnimNUM, 0);
    set("_MANUAL", _MANUAL, true);
    set("_canMANUAL", _canMANUAL, false);
    tell("TIMER", msg::MANUAL);
    // State 2 is a tail manual whatever the stance. NOLLIE may change now, and the flags set here
    // pass the rest on to the following drop or jump.
    if (_BUMPERState == 2) {
        bool switched = flag(attr::turn::SWITCHSTANCE);
        if (switched && flag(attr::turn::NOLLIE)) {
            set("_FAKIEDROP", _FAKIEDROP, true);
        } else if (switched) {
            write(attr::turn::NOLLIE, true);
            set("_FAKIEJUMP", _FAKIEJUMP, true);
        } else {
            write(attr::turn::NOLLIE, false);
        }
        set("_MANUALtext", _MANUALtext, "tail");
    } else if (_BUMPERState == 3) {
        bool switched = flag(attr::turn::SWITCHSTANCE);
        // State 3 follows the stance: in switch the nose counts as the tail and NOLLIE goes off.
        write(attr::turn::NOLLIE, !switched);
        set("_MANUALtext", _MANUALtext, switched ? "tail" : "nose");
    } else {
        set("_MANUAL", _MANUAL, false);
        set("_MANUALtext", _MANUALtext, NONE_TEXT);
    }
}

// Without a manual, the landing passes through "land" and "landend", and _land blocks a new crouch
// or jump until both are over. In a manual _land is dropped at once, so he can jump again right
// away.
void Design_5_5_PHYSIC::landingPhase() {
    set("_resetFalltime", _resetFalltime, false);
    if (_LANDtext == NONE_TEXT && !_MANUAL) {
        write(attr::turn::landbool, true);
        set("_LANDtext", _LANDtext, "land");
        tell("GAP", msg::LAND);
        tell("TIMER", msg::PRELAND);
    } else if (_MANUAL) {
        write(attr::turn::landbool, true);
        set("_land", _land, false);
        tell("GAP", msg::LAND);
        tell("TIMER", msg::PRELAND);
    }
    // "land" was set just above, so counting starts in the landing step itself. With _FALLtime at
    // 10 the stage ends on its 11th step.
    if (_LANDtext == "land") {
        set("_LANDTimer", _LANDTimer, _LANDTimer + 1);
        if (_LANDTimer > _FALLtime) {
            set("_LANDtext", _LANDtext, "landend");
            set("_LANDTimer", _LANDTimer, 0);
        }
    } else if (_LANDtext == "landend") {
        set("_FALLtime", _FALLtime, 0);
        set("_LANDTimer", _LANDTimer, _LANDTimer + 1);
        // Gives 21 steps of "landend". Only then is TIMER told LAND; the message at the start of
        // the landing was PRELAND.
        if (_LANDTimer > 20) {
            tell("TIMER", msg::LAND);
            set("_land", _land, false);
            set("_LANDtext", _LANDtext, NONE_TEXT);
            set("_LANDTimer", _LANDTimer, 0);
        }
    }
}

void Design_5_5_PHYSIC::manualEnd() {
    // A jump or a drop has already cleared _MANUAL, so this handles only a manual given up on the
    // ground.
    if (!_MANUAL || _BUMPERState != 1) return;
    set("_MANUAL", _MANUAL, false);
    write(attr::input::BUMPERState, 1);
    write(attr::timer::ChallengeSTATE, NONE_TEXT);
    if (_MANUALtext != NONE_TEXT) set("_MANUALtext", _MANUALtext, NONE_TEXT);
}

void Design_5_5_PHYSIC::describe(rt::ClassBuilder<Design_5_5_PHYSIC>& c) {
    using T = Design_5_5_PHYSIC;
    // The first string of each attribute has to match the name used in the set() calls. The events
    // at the end tie messages to handlers, some of which the step also calls directly.
    c.name("scripts.Design_5_5_PHYSIC")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_DIRECTION", "DIRECTION", &T::_DIRECTION)
        .attribute("_SPEED", "SPEED", &T::_SPEED)
        .attribute("_HEIGHT", "HEIGHT", &T::_HEIGHT)
        .attribute("_jump", "jump", &T::_jump)
        .attribute("_gravity", "gravity", &T::_gravity)
        .attribute("_hang", "hang", &T::_hang)
        .attribute("_fall", "fall", &T::_fall)
        .attribute("_isGrounded", "isGrounded", &T::_isGrounded)
        .attribute("_GroundSTATE", "Ground_STATE", &T::_GroundSTATE)
        .attribute("_INPUTState", "INPUT_State", &T::_INPUTState)
        .attribute("_GROUND", "GROUND", &T::_GROUND)
        .attribute("_TileSETID", "TileSET_ID", &T::_TileSETID)
        .attribute("_TransTYPE", "Trans_TYPE", &T::_TransTYPE)
        .attribute("_JumpTransBOOST", "Jump_TransBOOST", &T::_JumpTransBOOST)
        .attribute("_motionspeed", "motionspeed", &T::_motionspeed)
        .attribute("_JumpRiseTime", "Jump_RiseTime", &T::_JumpRiseTime)
        .attribute("_JumpHangTime", "Jump_HangTime", &T::_JumpHangTime)
        .attribute("_GravityTime", "GravityTime", &T::_GravityTime)
        .attribute("_HeightINCRjump", "Height_INCR_jump", &T::_HeightINCRjump)
        .attribute("_HeightINCRhang", "Height_INCR_hang", &T::_HeightINCRhang)
        .attribute("_startGroundJump", "startGround_Jump", &T::_startGroundJump)
        .attribute("_jumpHEIGHT", "jump_HEIGHT", &T::_jumpHEIGHT)
        .attribute("_PUSHALL", "PUSH_ALL", &T::_PUSHALL)
        .attribute("_SpeedRatio", "Speed_Ratio", &T::_SpeedRatio)
        .attribute("_JUMPTimer", "JUMP_Timer", &T::_JUMPTimer)
        .attribute("_JUMPtextSTATE", "JUMP_textSTATE", &T::_JUMPtextSTATE)
        .attribute("_land", "land", &T::_land)
        .attribute("_LANDTimer", "LAND_Timer", &T::_LANDTimer)
        .attribute("_FALLtime", "FALLtime", &T::_FALLtime)
        .attribute("_LANDtext", "LAND_text", &T::_LANDtext)
        .attribute("_resetFalltime", "reset_Falltime", &T::_resetFalltime)
        .attribute("_FallTimeLand", "FallTimeLand", &T::_FallTimeLand)
        .attribute("_DuckingTIME", "DuckingTIME", &T::_DuckingTIME)
        .attribute("_FORCEDLAND", "FORCED_LAND", &T::_FORCEDLAND)
        .attribute("_TransDirectionRATIO", "TransDirection_RATIO", &T::_TransDirectionRATIO)
        .attribute("_MANUAL", "MANUAL", &T::_MANUAL)
        .attribute("_MANUALtext", "MANUAL_text", &T::_MANUALtext)
        .attribute("_BUMPERState", "BUMPER_State", &T::_BUMPERState)
        .attribute("_DUCKING", "DUCKING", &T::_DUCKING)
        .attribute("_grindOUTtext", "grindOUT_text", &T::_grindOUTtext)
        .attribute("_AIRGroundDetect", "AIR_GroundDetect", &T::_AIRGroundDetect)
        .attribute("_AIRCheckGAP", "AIR_CheckGAP", &T::_AIRCheckGAP)
        .attribute("_NUMGroundCheck", "NUM_GroundCheck", &T::_NUMGroundCheck)
        .attribute("_TRANSJUMP", "TRANS_JUMP", &T::_TRANSJUMP)
        .attribute("_LandSpeed", "Land_Speed", &T::_LandSpeed)
        .attribute("_startTRANSTYPE", "startTRANS_TYPE", &T::_startTRANSTYPE)
        .attribute("_TransBOOSTNUM", "TransBOOST_NUM", &T::_TransBOOSTNUM)
        .attribute("_INPUTDuckingTIME", "INPUT_DuckingTIME", &T::_INPUTDuckingTIME)
        .attribute("_zoomstate", "zoomstate", &T::_zoomstate)
        .attribute("_ONSPOT", "ON_SPOT", &T::_ONSPOT)
        .attribute("_DROPPING", "DROPPING", &T::_DROPPING)
        .attribute("_canMANUAL", "canMANUAL", &T::_canMANUAL)
        .attribute("_PLAYERPOSX", "PLAYER_POSX", &T::_PLAYERPOSX)
        .attribute("_PLAYERPOSY", "PLAYER_POSY", &T::_PLAYERPOSY)
        .attribute("_TILECurrent", "TILE_Current", &T::_TILECurrent)
        .attribute("_TILELast", "TILE_Last", &T::_TILELast)
        .attribute("_TILECheck", "TILE_Check", &T::_TILECheck)
        .attribute("_isBAILING", "isBAILING", &T::_isBAILING)
        .attribute("_BAILEND", "BAIL_END", &T::_BAILEND)
        .attribute("_BailTIMER", "Bail_TIMER", &T::_BailTIMER)
        .attribute("_txtBAILType", "txt_BAIL_Type", &T::_txtBAILType)
        .attribute("_BAILAIR", "BAIL_AIR", &T::_BAILAIR)
        .attribute("_BAILBOOLWAIT", "BAIL_BOOLWAIT", &T::_BAILBOOLWAIT)
        .attribute("_BAILCHECK", "BAIL_CHECK", &T::_BAILCHECK)
        .attribute("_BAILDirection", "BAIL_Direction", &T::_BAILDirection)
        .attribute("_txtBAILSpeed", "txt_BAIL_Speed", &T::_txtBAILSpeed)
        .attribute("_BAILTimerMAX", "BAIL_TimerMAX", &T::_BAILTimerMAX)
        .attribute("_REBAIL", "REBAIL", &T::_REBAIL)
        .attribute("_JumpRiseCounter", "Jump_RiseCounter", &T::_JumpRiseCounter)
        .attribute("_JumpHangCounter", "Jump_HangCounter", &T::_JumpHangCounter)
        .attribute("_grindOUTMEM", "grindOUT_MEM", &T::_grindOUTMEM)
        .attribute("_BAILENDDROP", "BAIL_END_DROP", &T::_BAILENDDROP)
        .attribute("_FAKIEDROP", "FAKIE_DROP", &T::_FAKIEDROP)
        .attribute("_FAKIEJUMP", "FAKIE_JUMP", &T::_FAKIEJUMP)
        .attribute("_FAKIEJUMP2", "FAKIE_JUMP2", &T::_FAKIEJUMP2)
        .event(msg::BAIL, &T::_customEvent_bail)
        .event(msg::BAILGRIND, &T::_customEvent_bailgrind)
        .event(msg::BAILRAIL, &T::_customEvent_bailrail)
        .event(msg::JUMP, &T::_customEvent_jump)
        .event(msg::CLEAR, &T::_customEvent_clear)
        .event(msg::DIR, &T::_customEvent_dir);
}

}  // namespace scripts
