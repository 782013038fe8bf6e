/*
 * Computes the skater's speed in every step and keeps the state texts that go with it. A step
 * first copies values that other behaviours publish, then runs onSpot, pushCycle, slowing and
 * forces, which all read and change _SPEED. The first three are state machines held in text
 * fields, with step counters that decide when a state ends. _PUSHALL, _SLOWALL and _ONSPOT tie
 * them together: a push starts only without all three, slowing only without a push, and plain
 * friction is left out while _PUSHALL or _SLOWALL is set. A CLEAR message resets the speed and the
 * push cycle.
 */
#include "scripts/movement/Design_10_10_SPEED.h"
#include "scripts/GameConstants.h"

#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "scripts/TuningIndex.h"
#include "runtime/Convert.h"

namespace scripts {

namespace {

using com::brevant::behavior::ActorScript;

}  // namespace

Design_10_10_SPEED::Design_10_10_SPEED(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

// The state texts must be NONE_TEXT before the first step, because the machines start only from
// that value. The tuning settings are read here and not again in step, so a changed setting needs
// another init to take effect.
void Design_10_10_SPEED::init() {
    set("_OnSpotSTATE", _OnSpotSTATE, NONE_TEXT);
    set("_PUSHtextState", _PUSHtextState, NONE_TEXT);
    set("_SLOWtextState", _SLOWtextState, NONE_TEXT);
    set("_textSLOW", _textSLOW, NONE_TEXT);
    set("_friction", _friction, setting(tuning::FRICTION));
    set("_airfriction", _airfriction, setting(tuning::AIR_FRICTION));
    set("_grindfriction", _grindfriction, setting(tuning::GRIND_FRICTION));
    set("_landfriction", _landfriction, setting(tuning::LAND_FRICTION));
    set("_MAXSPEED", _MAXSPEED, setting(tuning::MAX_SPEED));
    set("_PUSHVariable", _PUSHVariable, setting(tuning::PUSH_GAIN));
    set("_SPEEDLIMIT", _SPEEDLIMIT, setting(tuning::SPEED_LIMIT));
    set("_TurnSlowdown", _TurnSlowdown, setting(tuning::TURN_SLOWDOWN));
    set("_TransSpeedPhysic", _TransSpeedPhysic, setting(tuning::TRANS_SPEED));
    set("_jumpslowdown", _jumpslowdown, setting(tuning::JUMP_SLOWDOWN));
    everyStep(&Design_10_10_SPEED::step);
}

// Slowing and the on-spot stand keep their state here. With the speed at 0, a later onSpot can
// start the stand if its other conditions hold.
void Design_10_10_SPEED::_customEvent_clear() {
    set("_SPEED", _SPEED, 0);
    set("_InputSTATE", _InputSTATE, 0);
    set("_ButtonWait", _ButtonWait, false);
    set("_PUSHtextState", _PUSHtextState, NONE_TEXT);
    set("_PUSHTimer", _PUSHTimer, 0);
    set("_PUSHALL", _PUSHALL, false);
    set("_PUSHSPAM", _PUSHSPAM, false);
    stopSoundOnChannel(3);
}

// The copies are taken before any part runs, so the parts work from the same input, pressures and
// tile kind throughout the step.
void Design_10_10_SPEED::step() {
    set("_isGrounded", _isGrounded, flag(attr::physic::isGrounded));
    set("_GroundSTATE", _GroundSTATE, text(attr::ground::GroundState));
    set("_InputSTATE", _InputSTATE, num(attr::input::INPUTState));
    set("_LeftPressure", _LeftPressure, num(attr::turn::LeftPressure));
    set("_RightPressure", _RightPressure, num(attr::turn::RightPressure));
    set("_TransTYPE", _TransTYPE, text(attr::ground::TransTYPE));
    set("_DirectionRATIO", _DirectionRATIO, num(attr::trans::DirectionRATIO));
    set("_SWITCHSTANCE", _SWITCHSTANCE, flag(attr::turn::SWITCHSTANCE));
    // onSpot judges the speed that the step before left behind. forces comes last so that its
    // friction sees _PUSHALL and _SLOWALL as this step has just set them.
    onSpot();
    pushCycle();
    slowing();
    forces();
}

// The guard leaves MANUALtext alone unless a manual is running.
void Design_10_10_SPEED::endManual() {
    if (!flag(attr::physic::MANUAL)) return;
    write(attr::physic::MANUAL, false);
    write(attr::physic::MANUALtext, NONE_TEXT);
}

// The stand runs from NONE_TEXT through "offdeck", "onspot" and "ondeck" back to NONE_TEXT.
// _ONSPOT stays true from the start of "offdeck" to the end of "ondeck", which keeps a push and
// the landing gain from starting in between.
void Design_10_10_SPEED::onSpot() {
    // A bail ends in the stand by itself. Stepping off during one would put him
    // on the ground height read before the bail sent him back, the top of the
    // wall he hit, and drop him from there.
    bool bailing = flag(attr::physic::isBAILING) || flag(attr::physic::BAILEND);
    // Slowing has to be over and the tile has to be without a ramp direction. Testing for
    // NONE_TEXT as well as _ONSPOT keeps a running stand from starting anew.
    if (!_ONSPOT && _SPEED <= 0 && !_SLOWALL && _TransTYPE == NONE_TEXT && _isGrounded && _OnSpotSTATE == NONE_TEXT &&
        !bailing) {
        write(attr::input::BUMPERState, 1);
        set("_ONSPOT", _ONSPOT, true);
        set("_OnSpotSTATE", _OnSpotSTATE, "offdeck");
        // He is put on the ground height of the present tile, so the stand doesn't begin at a
        // leftover height.
        write(attr::physic::HEIGHT, read(attr::ground::GROUND));
        endManual();
    }
    // The step that enters "offdeck" already counts here as 1, so the state ends in its 28th step.
    if (_OnSpotSTATE == "offdeck") {
        set("_OnSpotTIMER", _OnSpotTIMER, _OnSpotTIMER + 1);
        if (_OnSpotTIMER > 27) {
            set("_OnSpotSTATE", _OnSpotSTATE, "onspot");
            set("_OnSpotTIMER", _OnSpotTIMER, 0);
        }
    } else if (_OnSpotSTATE == "onspot") {
        // The stand starts only where there is no ramp direction, so one found here means the tile
        // kind has changed since.
        if (_TransTYPE != NONE_TEXT) tell("INPUT", msg::GHOST);
        if (_InputSTATE == 11 || _InputSTATE == 13) {
            set("_OnSpotSTATE", _OnSpotSTATE, "ondeck");
            write(attr::turn::NOLLIE, false);
        } else if (_InputSTATE == 14) {
            // This flips the stored attribute; the local copy follows when the next step reads it.
            write(attr::turn::SWITCHSTANCE, !_SWITCHSTANCE);
        }
    } else if (_OnSpotSTATE == "ondeck") {
        set("_OnSpotTIMER", _OnSpotTIMER, _OnSpotTIMER + 1);
        set("_SPEED", _SPEED, _SPEED + 0.55);
        // "ondeck" also lasts 28 steps, and its 0.55 per step adds up to 15.4 before friction, so
        // he rolls off with some speed.
        if (_OnSpotTIMER > 27) {
            set("_OnSpotSTATE", _OnSpotSTATE, NONE_TEXT);
            set("_ONSPOT", _ONSPOT, false);
            set("_OnSpotTIMER", _OnSpotTIMER, 0);
            write(attr::physic::txtBAILType, NONE_TEXT);
            // BAILCHECK is raised now and lowered again by the delayed call below.
            write(attr::physic::BAILCHECK, true);
            rt::Ref<rt::Object> owner = actor();
            // The closure captures the actor instead of this script, so it doesn't use the
            // script's fields when it runs. An owner that is not an Actor gives a null cast and
            // nothing is written.
            runLater(100, rt::Function([owner](const rt::Args&) {
                         if (auto* a = dynamic_cast<com::brevant::models::Actor*>(owner.get()))
                             a->setValue(attr::physic::BAILCHECK.behavior, attr::physic::BAILCHECK.field, false);
                         return rt::Dynamic();
                     }),
                     actor());
        }
    }
}

// The cycle goes from "pushhold" to "push" and then to "pushend", or through "pushback" to a
// further push. In "push" the speed grows only at counts 6 to 14, nine steps, and less the nearer
// it is to _MAXSPEED: with a top speed of 40, a speed of 10 and force 2, one step adds 0.75 * 2 =
// 1.5 plus _PUSHVariable.
void Design_10_10_SPEED::pushCycle() {
    if (_PUSHtextState == "pushhold" && _isGrounded) {
        set("_PUSHTimer", _PUSHTimer, _PUSHTimer + 1);
        // Input 13 is remembered, because the push may not go off before count 11. Given at count
        // 5 it fires at 11 with force 1, given at 40 it fires at once with force 2, and without it
        // the push fires by itself at 61.
        if (_InputSTATE == 13) set("_ButtonWait", _ButtonWait, true);
        if ((_ButtonWait && _PUSHTimer > 10) || _PUSHTimer > 60) {
            set("_PUSHForce", _PUSHForce, _PUSHTimer > 30 ? 2 : 1);
            set("_ButtonWait", _ButtonWait, false);
            set("_PUSHtextState", _PUSHtextState, "push");
            set("_PUSHTimer", _PUSHTimer, 0);
            tell("SOUND", msg::PUSH);
        }
    } else if (_PUSHtextState == "push") {
        set("_PUSHTimer", _PUSHTimer, _PUSHTimer + 1);
        // The force part needs a top speed to measure against.
        if (5 < _PUSHTimer && _PUSHTimer < 15 && _MAXSPEED != 0)
            set("_SPEED", _SPEED, (1 - _SPEED / _MAXSPEED) * _PUSHForce + _PUSHVariable + _SPEED);
        // The first step with input 13 only arms _PUSHSPAM; a further one queues another push with
        // force 2.
        if (_InputSTATE == 13) {
            if (_PUSHSPAM) {
                set("_ButtonWait", _ButtonWait, true);
                set("_PUSHForce", _PUSHForce, 2);
            } else {
                set("_PUSHSPAM", _PUSHSPAM, true);
            }
        }
        // The state ends at count 36. A queued push or input 3 leads to another round, but only
        // below the top speed; the queue is cleared either way.
        if (_PUSHTimer > 35) {
            bool again = _SPEED < _MAXSPEED && (_InputSTATE == 3 || _ButtonWait);
            set("_PUSHtextState", _PUSHtextState, again ? "pushback" : "pushend");
            set("_ButtonWait", _ButtonWait, false);
            set("_PUSHTimer", _PUSHTimer, 0);
            set("_PUSHSPAM", _PUSHSPAM, false);
        }
    } else if (_PUSHtextState == "pushback") {
        set("_PUSHTimer", _PUSHTimer, _PUSHTimer + 1);
        if (_InputSTATE == 13) set("_ButtonWait", _ButtonWait, true);
        if (_PUSHTimer > 15) {
            // Going back to "pushhold" starts the count at 20, so force 2 is reached after 11 more
            // steps instead of 31. Going straight to "push" keeps the last _PUSHForce, and with it
            // the force 2 of a queued push.
            if (_InputSTATE == 3) {
                set("_PUSHtextState", _PUSHtextState, "pushhold");
                set("_PUSHTimer", _PUSHTimer, 20);
            } else {
                set("_PUSHtextState", _PUSHtextState, "push");
                // "pushhold", which otherwise sends this sound, is skipped on this path.
                tell("SOUND", msg::PUSH);
                set("_PUSHTimer", _PUSHTimer, 0);
            }
            set("_ButtonWait", _ButtonWait, false);
        }
    } else if (_PUSHtextState == "pushend") {
        set("_PUSHTimer", _PUSHTimer, _PUSHTimer + 1);
        // Restarting also zeroes the counter, so the end test just below can't cancel the new
        // round in the same step.
        if (_InputSTATE == 3 && _SPEED < _MAXSPEED) {
            set("_PUSHtextState", _PUSHtextState, "pushback");
            set("_PUSHTimer", _PUSHTimer, 0);
        }
        if (_PUSHTimer > 30) {
            set("_PUSHtextState", _PUSHtextState, NONE_TEXT);
            set("_PUSHALL", _PUSHALL, false);
            set("_PUSHTimer", _PUSHTimer, 0);
        }
    } else if (_isGrounded && _SPEED < _MAXSPEED && !_PUSHALL && !_SLOWALL && !flag(attr::physic::land) &&
               _InputSTATE == 3 && !flag(attr::physic::MANUAL) && !_ONSPOT && !flag(attr::turn::CHANGESTANCE)) {
        set("_PUSHtextState", _PUSHtextState, "pushhold");
        set("_PUSHALL", _PUSHALL, true);
    }
    // This stands after the machine so that it also cancels a state entered in this very step.
    // Friction then applies again in forces.
    if ((!_isGrounded && _PUSHALL) || flag(attr::turn::isFAKIE)) {
        set("_PUSHtextState", _PUSHtextState, NONE_TEXT);
        set("_PUSHALL", _PUSHALL, false);
        set("_PUSHTimer", _PUSHTimer, 0);
    }
}

// _textSLOW holds the phase and _SLOWtextState the same phase with its side, "b" or "f". The
// counter rises in "slow_start", rests in "slow_cycle" and falls in "slow_end", so a short slowing
// also ends quickly: let go at count 8, it ends 9 steps later.
void Design_10_10_SPEED::slowing() {
    // The caller passes the "b" name of the phase it is in. With the name of another phase the
    // comparison would fail and a "b" slowing would end as "fslowend".
    auto slowEnd = [this](const char* backSide) {
        set("_textSLOW", _textSLOW, "slow_end");
        tell("SOUND", msg::SLOW_END);
        set("_SLOWtextState", _SLOWtextState, _SLOWtextState == backSide ? "bslowend" : "fslowend");
    };
    if (_isGrounded && _SPEED > 0 && _InputSTATE == 2 && _textSLOW == NONE_TEXT && !_PUSHALL) {
        endManual();
        bool goofy = gameFlag(gameattr::GOOFY);
        // Equal GOOFY and _SWITCHSTANCE flags pick the right pressure, differing ones the left.
        // With both false and a right pressure of 0.5 the side is "bslow".
        double p = goofy == _SWITCHSTANCE ? _RightPressure : _LeftPressure;
        set("_SLOWtextState", _SLOWtextState, p > 0 ? "bslow" : "fslow");
        set("_SLOWALL", _SLOWALL, true);
        set("_textSLOW", _textSLOW, "slow_start");
        tell("SOUND", _SLOWtextState == "fslow" && _PUSHtextState == NONE_TEXT ? msg::SLOW_START_FS
                                                                          : msg::SLOW_START_BS);
    }
    const bool letGo = _InputSTATE == 12 || _InputSTATE == 0;
    if (_textSLOW == "slow_start") {
        set("_SLOWTimer", _SLOWTimer, _SLOWTimer + 1);
        set("_SPEED", _SPEED, _SPEED - 0.1);
        // Held at 0 here because onSpot and the friction formula work on this value afterwards.
        if (_SPEED < 0) set("_SPEED", _SPEED, 0);
        if (letGo) {
            slowEnd("bslow");
        } else if (_SLOWTimer > 20) {
            set("_textSLOW", _textSLOW, "slow_cycle");
            set("_SLOWtextState", _SLOWtextState, _SLOWtextState == "bslow" ? "bslowcycle" : "fslowcycle");
        }
    } else if (_textSLOW == "slow_cycle") {
        set("_SPEED", _SPEED, _SPEED - 0.5);
        if (_SPEED < 0) set("_SPEED", _SPEED, 0);
        if (letGo) slowEnd("bslowcycle");
    } else if (_textSLOW == "slow_end") {
        set("_SLOWTimer", _SLOWTimer, _SLOWTimer - 1);
        if (_SLOWTimer < 0) {
            set("_SLOWTimer", _SLOWTimer, 0);
            set("_textSLOW", _textSLOW, NONE_TEXT);
            set("_SLOWALL", _SLOWALL, false);
            set("_SLOWtextState", _SLOWtextState, NONE_TEXT);
        }
        // Input 2 during the ending resumes the slowing without resetting the counter.
        if (_InputSTATE == 2) {
            set("_textSLOW", _textSLOW, "slow_start");
            // The side comes from the ending text, not from the pressures as in a fresh start, so
            // it doesn't change in the middle of a slowing.
            bool back = _SLOWtextState == "bslowend";
            set("_SLOWtextState", _SLOWtextState, back ? "bslow" : "fslow");
            tell("SOUND", back ? msg::SLOW_START_BS : msg::SLOW_START_FS);
        }
    }
    // Slowing needs the ground; in the air it is dropped at once, without the ending phase or its
    // sound.
    if (!_isGrounded && _SLOWALL) {
        set("_SLOWTimer", _SLOWTimer, 0);
        set("_textSLOW", _textSLOW, NONE_TEXT);
        set("_SLOWALL", _SLOWALL, false);
        set("_SLOWtextState", _SLOWtextState, NONE_TEXT);
    }
    if (_textSLOW == NONE_TEXT && _SLOWTimer != 0) set("_SLOWTimer", _SLOWTimer, 0);
}

// The parts build on each other's result, so their order changes the outcome. Turning and friction
// come before the limits, then grinds, ramps, the air and landings add or take their share.
void Design_10_10_SPEED::forces() {
    if ((_LeftPressure == 1 || _RightPressure == 1) && _SPEED > 10) set("_SPEED", _SPEED, _SPEED - _TurnSlowdown);
    // Friction is full at a standstill and fades to nothing at _MAXSPEED + 10: with a top speed of
    // 40, a speed of 25 loses half of _friction. The 10 also keeps the divisor from being 0 when
    // _MAXSPEED is 0.
    if (!_PUSHALL && !_SLOWALL) set("_SPEED", _SPEED, _SPEED - ((1 - _SPEED / (_MAXSPEED + 10)) * _friction));
    if (_SPEED < 0) set("_SPEED", _SPEED, 0);
    // Speed gained further down is held to this limit only in the next step.
    if (_SPEED > _SPEEDLIMIT) set("_SPEED", _SPEED, _SPEEDLIMIT);
    if (flag(attr::grind::isGrinding)) {
        set("_CurrentTileIDRAIL", _CurrentTileIDRAIL, num(attr::rail::CurrentTileIDRAIL));
        set("_CurrentTILESET", _CurrentTILESET, num(attr::grind::TileSET));
        // Off a "trans" tile the grind takes _grindfriction away. On one, tile sets 38 to 41 cost
        // 0.7 uphill and otherwise give 1.5 times _grindfriction.
        if (num(attr::rail::RAILANGLE) == -1) {
            if (text(attr::ground::GroundState) == "trans") {
                if (38 <= _CurrentTILESET && _CurrentTILESET <= 41)
                    set("_SPEED", _SPEED, _UPHILLRAIL ? _SPEED - 0.7 : _SPEED + _grindfriction * 1.5);
            } else {
                set("_SPEED", _SPEED, _SPEED > 0 ? _SPEED - _grindfriction : 0);
            }
        } else {
            // Comparing the whole part with the number itself rejects a fractional id: 4.5 is cut
            // to 4 and no longer matches.
            int id = rt::intPart(_CurrentTileIDRAIL);
            bool sloped = id == _CurrentTileIDRAIL && (id == 1 || id == 2 || id == 4 || id == 5 || id == 7 ||
                                                      id == 8 || id == 10 || id == 11);
            if (sloped) {
                bool stairs = _CurrentTILESET == 54 || _CurrentTILESET == 57;
                // Uphill costs a fixed amount, 1 on sets 54 and 57 and 0.5 elsewhere. Otherwise
                // the gain scales with _grindfriction, three times or twice.
                if (_UPHILLRAIL) set("_SPEED", _SPEED, _SPEED - (stairs ? 1 : 0.5));
                else set("_SPEED", _SPEED, _SPEED + (_grindfriction * (stairs ? 3 : 2)));
            }
        }
    }
    // The ratio carries the sign, so the same formula speeds him up or slows him down. Ghosts and
    // bails are left out.
    if (_GroundSTATE == "trans" && _isGrounded && !flag(attr::input::GHOST) && !flag(attr::physic::isBAILING) &&
        !flag(attr::physic::BAILEND)) {
        const double t = _TransSpeedPhysic, r = _DirectionRATIO;
        bool manual = flag(attr::physic::MANUAL);
        // Up pressure doubles the effect in both directions, a manual only when the ratio is
        // negative. With t at 0.2 and r at -0.5 the plain change is -0.1 and the doubled one -0.2.
        if (num(attr::input::UpPressure) > 0.6 && !flag(attr::grind::isGrinding) && !manual) {
            set("_SPEED", _SPEED, _SPEED + (t * 2 * r));
            set("_PUMPTRANS", _PUMPTRANS, true);
        } else if (manual && r < 0) {
            set("_SPEED", _SPEED, _SPEED + (t * 2 * r));
            set("_PUMPTRANS", _PUMPTRANS, true);
        } else {
            set("_SPEED", _SPEED, _SPEED + (t * r));
            set("_PUMPTRANS", _PUMPTRANS, false);
        }
    } else {
        set("_PUMPTRANS", _PUMPTRANS, false);
    }
    // Over a ramp direction the jump flag costs _jumpslowdown in each step it is set, in place of
    // air friction. Elsewhere only hang or fall slows him.
    if (flag(attr::physic::jump) && _TransTYPE != NONE_TEXT) {
        set("_SPEED", _SPEED, _SPEED - _jumpslowdown);
        if (_SPEED < 0) set("_SPEED", _SPEED, 0);
    } else if ((flag(attr::physic::hang) || flag(attr::physic::fall)) && _SPEED > 0) {
        set("_SPEED", _SPEED, _SPEED - _airfriction);
        if (_SPEED < 0) set("_SPEED", _SPEED, 0);
    }
    // _landfriction is added, so a positive setting speeds him up while the landing text stands;
    // the floor below covers a negative one.
    if (text(attr::physic::LANDtext) == "land" && _SPEED < _MAXSPEED && !_ONSPOT) {
        set("_SPEED", _SPEED, _SPEED + _landfriction);
        if (_SPEED < 0) set("_SPEED", _SPEED, 0);
    }
}

void Design_10_10_SPEED::describe(rt::ClassBuilder<Design_10_10_SPEED>& c) {
    using T = Design_10_10_SPEED;
    // The first string of an attribute is the text the set calls pass for that field, so a rename
    // has to change both.
    c.name("scripts.Design_10_10_SPEED")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_GroundSTATE", "Ground_STATE", &T::_GroundSTATE)
        .attribute("_PUSHTimer", "PUSH_Timer", &T::_PUSHTimer)
        .attribute("_ButtonWait", "ButtonWait", &T::_ButtonWait)
        .attribute("_InputSTATE", "Input_STATE", &T::_InputSTATE)
        .attribute("_PUSHALL", "PUSH_ALL", &T::_PUSHALL)
        .attribute("_SPEED", "SPEED", &T::_SPEED)
        .attribute("_PUSHSPAM", "PUSH_SPAM", &T::_PUSHSPAM)
        .attribute("_PUSHState", "PUSH_State", &T::_PUSHState)
        .attribute("_PUSHtextState", "PUSH_textState", &T::_PUSHtextState)
        .attribute("_SLOWALL", "SLOW_ALL", &T::_SLOWALL)
        .attribute("_SLOWtextState", "SLOW_textState", &T::_SLOWtextState)
        .attribute("_SLOWTimer", "SLOW_Timer", &T::_SLOWTimer)
        .attribute("_LeftPressure", "Left_Pressure", &T::_LeftPressure)
        .attribute("_RightPressure", "Right_Pressure", &T::_RightPressure)
        .attribute("_PUSHForce", "PUSH_Force", &T::_PUSHForce)
        .attribute("_MAXSPEED", "MAX_SPEED", &T::_MAXSPEED)
        .attribute("_isGrounded", "isGrounded", &T::_isGrounded)
        .attribute("_TransTYPE", "Trans_TYPE", &T::_TransTYPE)
        .attribute("_DirectionRATIO", "Direction_RATIO", &T::_DirectionRATIO)
        .attribute("_TurnSlowdown", "Turn_Slowdown", &T::_TurnSlowdown)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE)
        .attribute("_TransSpeedPhysic", "TransSpeedPhysic", &T::_TransSpeedPhysic)
        .attribute("_PUSHVariable", "PUSH_Variable", &T::_PUSHVariable)
        .attribute("_friction", "friction", &T::_friction)
        .attribute("_textSLOW", "textSLOW", &T::_textSLOW)
        .attribute("_airfriction", "air_friction", &T::_airfriction)
        .attribute("_grindfriction", "grind_friction", &T::_grindfriction)
        .attribute("_PUMPTRANS", "PUMP_TRANS", &T::_PUMPTRANS)
        .attribute("_CurrentTileIDRAIL", "Current_TileID_RAIL", &T::_CurrentTileIDRAIL)
        .attribute("_UPHILLRAIL", "UPHILL_RAIL", &T::_UPHILLRAIL)
        .attribute("_jumpslowdown", "jump_slowdown", &T::_jumpslowdown)
        .attribute("_SPEEDLIMIT", "SPEED_LIMIT", &T::_SPEEDLIMIT)
        .attribute("_ONSPOT", "ON_SPOT", &T::_ONSPOT)
        .attribute("_OnSpotSTATE", "OnSpot_STATE", &T::_OnSpotSTATE)
        .attribute("_OnSpotTIMER", "OnSpot_TIMER", &T::_OnSpotTIMER)
        .attribute("_landfriction", "land_friction", &T::_landfriction)
        .attribute("_CurrentTILESET", "Current_TILESET", &T::_CurrentTILESET)
        .event(msg::CLEAR, &T::_customEvent_clear);
}

}  // namespace scripts
