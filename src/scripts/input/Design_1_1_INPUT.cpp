/*
 * Turns keys and analog pressures into the trick, action, bumper and speed states kept in this
 * behavior's attributes. step() moves the zoom first, then runs either the normal controls or, in
 * ghost mode, a free-roaming movement that drives the actor directly. The states persist between
 * steps, so the order of the parts matters: a trick is chosen before it can be stored or given a
 * speed. Ghost mode is toggled by key or event, and also offers a stored spawn point with a marker
 * image.
 */
#include "scripts/input/Design_1_1_INPUT.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "DataUtils.h"
#include "com/brevant/Engine.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "scripts/movement/Angles.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "scripts/TuningIndex.h"

namespace scripts {

namespace {

using com::brevant::behavior::ActorScript;


// "none" -> "fast" -> "slow" -> "none"; no text for any other, which stays.
std::string nextSpeedChoice(const std::string& choice) {
    if (choice == "none") return "fast";
    if (choice == "fast") return "slow";
    if (choice == "slow") return "none";
    return {};
}


}  // namespace

Design_1_1_INPUT::Design_1_1_INPUT(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

// The zoom settings must be read before _zoomstate takes _Zoom2. Starting with _ZoomNumber 1,
// whose target is that same value, means zoomCycle() has nothing to move until the zoom key is
// used.
void Design_1_1_INPUT::init() {
    set("_AnalogSensitivity", _AnalogSensitivity, 50);
    set("_TrickSTATE", _TrickSTATE, NONE_TEXT);
    set("_TrickMEMORY", _TrickMEMORY, NONE_TEXT);
    set("_RotationSTATE", _RotationSTATE, NONE_TEXT);
    set("_RotationMEMORY", _RotationMEMORY, NONE_TEXT);
    set("_FlipSpeedSTATE", _FlipSpeedSTATE, NONE_TEXT);
    set("_FlipSpeedMEMORY", _FlipSpeedMEMORY, NONE_TEXT);
    set("_BUMPERState", _BUMPERState, 1);
    set("_imgInstSpawner", _imgInstSpawner,
        com::brevant::graphics::BitmapWrapper::fromImage(DataUtils::getImageData("BG_Tile.png")));
    set("_Zoom1", _Zoom1, setting(tuning::ZOOM1));
    set("_Zoom2", _Zoom2, setting(tuning::ZOOM1 + 1));
    set("_Zoom3", _Zoom3, setting(tuning::ZOOM1 + 2));
    set("_ZoomNumber", _ZoomNumber, 1);
    set("_zoomstate", _zoomstate, _Zoom2);
    setEngineZoom(_zoomstate);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // Runs after init() has returned, so the stored spawn is the place and height the actor has by
    // then. The weak pointer keeps neither this callback nor the key listener below from letting
    // the behavior go.
    runLater(100, rt::Function([weak](const rt::Args&) {
                 if (auto self = std::static_pointer_cast<Design_1_1_INPUT>(weak.lock())) self->storeFirstSpawn();
                 return rt::Dynamic();
             }),
             actor());
    everyStep(&Design_1_1_INPUT::step);
    addKeyStateListener("Key G", rt::Function([weak](const rt::Args& a) {
                            auto self = std::static_pointer_cast<Design_1_1_INPUT>(weak.lock());
                            // A call without arguments counts as not pressed.
                            if (self) self->onKeyG(!a.empty() && a[0].toFlag());
                            return rt::Dynamic();
                        }));
}

std::string Design_1_1_INPUT::toString() const { return "Design_1_1_INPUT"; }

void Design_1_1_INPUT::setEngineZoom(double zoom) const {
    if (com::brevant::Engine* e = theEngine()) e->setZoom(zoom);
}

// This comes from the key listener and not through step(), so it checks for itself that the
// behavior is enabled and the engine is not paused. Releases are ignored, otherwise one tap would
// toggle twice, and ghost mode cannot be toggled by this key in the air.
void Design_1_1_INPUT::onKeyG(bool isPressed) {
    if (!behaviorEnabled() || !isPressed || !flag(attr::physic::isGrounded)) return;
    com::brevant::Engine* e = theEngine();
    if (e && e->isPaused()) return;
    _customEvent_ghost();
}

// Zoom works in both modes. freeRoam() comes after controls(), so when it leaves ghost mode the
// normal controls resume only with the next step and do not read the same key release again.
void Design_1_1_INPUT::step() {
    zoomCycle();
    if (!_GHOST) controls();
    if (_GHOST) freeRoam();
}

void Design_1_1_INPUT::zoomCycle() {
    // The number runs 1, 2, 0, 1, which selects _Zoom2, _Zoom3, _Zoom1 and _Zoom2 again.
    if (isKeyReleased("Key C")) {
        set("_ZoomNumber", _ZoomNumber, _ZoomNumber + 1);
        if (_ZoomNumber > 2) set("_ZoomNumber", _ZoomNumber, 0);
    }
    double target;
    // A number outside 0 to 2 has no target and leaves the zoom where it is.
    if (_ZoomNumber == 1) target = _Zoom2;
    else if (_ZoomNumber == 2) target = _Zoom3;
    else if (_ZoomNumber == 0) target = _Zoom1;
    else return;
    if (_zoomstate == target) return;
    set("_zoomstate", _zoomstate, _zoomstate + (target > _zoomstate ? 0.01 : -0.01));
    // Sums of 0.01 rarely equal the target exactly, and without this the zoom would jitter around
    // it. On the way to 1.2, a state of about 1.19 lies between 1.18 and 1.22 and becomes exactly
    // 1.2.
    if (target - 0.02 < _zoomstate && _zoomstate < target + 0.02) set("_zoomstate", _zoomstate, target);
    setEngineZoom(_zoomstate);
}

// Runs each step outside ghost mode. The analog values are read before trickChoice() uses them,
// and the choice is made before trickMemory() may store it and speedChoices() checks it.
void Design_1_1_INPUT::controls() {
    set("_LeftPressure", _LeftPressure, pressure("left"));
    set("_RightPressure", _RightPressure, pressure("right"));
    set("_UpPressure", _UpPressure, pressure("up"));
    // The two key edges switch the flag, which holds its value in between.
    if (isKeyPressed("KeyCTRL")) set("_FASTROT", _FASTROT, true);
    else if (isKeyReleased("KeyCTRL")) set("_FASTROT", _FASTROT, false);
    // The reset comes before trickChoice(), so a direction still held selects its trick again in
    // this same step.
    if (isKeyReleased("Key V")) {
        set("_TrickSTATE", _TrickSTATE, NONE_TEXT);
        set("_RotationSTATE", _RotationSTATE, NONE_TEXT);
        set("_BUMPERState", _BUMPERState, 1);
    }
    set("_RAnalogDown", _RAnalogDown, pressure("Key4"));
    set("_RAnalogLeft", _RAnalogLeft, pressure("Key2"));
    set("_RAnalogRight", _RAnalogRight, pressure("Key3"));
    set("_RAnalogUp", _RAnalogUp, pressure("Key1"));
    trickChoice();
    trickMemory();
    if (isKeyReleased("Key Z")) tell("SOUND", msg::SKIP);
    actionState();
    bumpers();
    speedChoices();
}

// Maps eight directions to tricks. With no direction active nothing is written, so the last choice
// stands after the key or stick is let go.
void Design_1_1_INPUT::trickChoice() {
    bool keyboard = gameFlag(gameattr::KEYBOARD);
    bool goofy = gameFlag(gameattr::GOOFY);
    bool down2, up2Left, up2Right, downRight, down, up, left, right;
    if (keyboard) {
        down2 = isKeyDown("Key4") && isKeyDown("Key2");
        up2Left = isKeyDown("Key1") && isKeyDown("Key2");
        up2Right = isKeyDown("Key1") && isKeyDown("Key3");
        downRight = isKeyDown("Key4") && isKeyDown("Key3");
        down = isKeyDown("Key4");
        up = isKeyDown("Key1");
        left = isKeyDown("Key2");
        right = isKeyDown("Key3");
    } else {
        // A diagonal needs more than 0.5 on both axes, a single direction more than 0.8 on one.
        // Down 0.6 with left 0.6 is a diagonal, while down 0.7 alone chooses nothing.
        down2 = _RAnalogDown > 0.5 && _RAnalogLeft > 0.5;
        up2Left = _RAnalogUp > 0.5 && _RAnalogLeft > 0.5;
        up2Right = _RAnalogUp > 0.5 && _RAnalogRight > 0.5;
        downRight = _RAnalogDown > 0.5 && _RAnalogRight > 0.5;
        down = _RAnalogDown > 0.8;
        up = _RAnalogUp > 0.8;
        left = _RAnalogLeft > 0.8;
        right = _RAnalogRight > 0.8;
    }
    // Diagonals are tested first because two held keys also satisfy the single tests below. Goofy
    // swaps left and right: up with left is "shuvflip" for regular and "inward" for goofy, while
    // plain up and down ignore the stance.
    if (down2) set("_TrickSTATE", _TrickSTATE, goofy ? "varialheel" : "hardflip");
    else if (up2Left) set("_TrickSTATE", _TrickSTATE, goofy ? "inward" : "shuvflip");
    else if (up2Right) set("_TrickSTATE", _TrickSTATE, goofy ? "shuvflip" : "inward");
    else if (downRight) set("_TrickSTATE", _TrickSTATE, goofy ? "hardflip" : "varialheel");
    else if (down) set("_TrickSTATE", _TrickSTATE, "varial");
    else if (up) set("_TrickSTATE", _TrickSTATE, "shuv");
    else if (left) set("_TrickSTATE", _TrickSTATE, goofy ? "heel" : "flip");
    else if (right) set("_TrickSTATE", _TrickSTATE, goofy ? "flip" : "heel");
}

// One key has two uses. A tap stores the current choice or brings the stored one back; holding it
// for 45 steps with a filled memory toggles the lock.
void Design_1_1_INPUT::trickMemory() {
    // Once the lock has been toggled, _MEMORYLockHOLD stops the counting until the key is
    // released, so one long hold toggles it once.
    if (isKeyDown("Key T") && _MEMORY && !_MEMORYLockHOLD) {
        set("_NUMMemoryTimer", _NUMMemoryTimer, _NUMMemoryTimer + 1);
        if (_NUMMemoryTimer >= 45) {
            set("_MEMORYLockHOLD", _MEMORYLockHOLD, true);
            set("_MEMORYLOCK", _MEMORYLOCK, !_MEMORYLOCK);
            set("_NUMMemoryTimer", _NUMMemoryTimer, 0);
        }
    }
    if (!isKeyReleased("Key T")) return;
    set("_NUMMemoryTimer", _NUMMemoryTimer, 0);
    // The release that ends a long hold only clears the hold flag; otherwise it would also recall
    // the trick. A tap with "flip" chosen and an empty memory stores "flip" and resets the choice
    // to "none"; the next tap brings it back.
    if (_MEMORYLockHOLD) {
        set("_MEMORYLockHOLD", _MEMORYLockHOLD, false);
    } else if (_MEMORY) {
        _customEvent_trick();
    } else if (_TrickSTATE != NONE_TEXT) {
        set("_MEMORY", _MEMORY, true);
        set("_TrickMEMORY", _TrickMEMORY, _TrickSTATE);
        set("_RotationMEMORY", _RotationMEMORY, _RotationSTATE);
        set("_FlipSpeedMEMORY", _FlipSpeedMEMORY, _FlipSpeedSTATE);
        set("_TrickSTATE", _TrickSTATE, NONE_TEXT);
        set("_RotationSTATE", _RotationSTATE, NONE_TEXT);
        set("_FlipSpeedSTATE", _FlipSpeedSTATE, NONE_TEXT);
    }
}

// Reached by a tap of the memory key and by the trick event. All three stored choices come back
// together, replacing the current ones.
void Design_1_1_INPUT::_customEvent_trick() {
    set("_TrickSTATE", _TrickSTATE, _TrickMEMORY);
    set("_RotationSTATE", _RotationSTATE, _RotationMEMORY);
    set("_FlipSpeedSTATE", _FlipSpeedSTATE, _FlipSpeedMEMORY);
    // A locked memory keeps its contents, so the same trick can be recalled again and again.
    if (_MEMORYLOCK) return;
    set("_TrickMEMORY", _TrickMEMORY, NONE_TEXT);
    set("_RotationMEMORY", _RotationMEMORY, NONE_TEXT);
    set("_FlipSpeedMEMORY", _FlipSpeedMEMORY, NONE_TEXT);
    set("_MEMORY", _MEMORY, false);
}

// State 0 is idle, 1 to 4 mean Space, W, E or Q is held, and 11 to 14 mean that key was just
// released. The release states last until the next call, which puts them back to 0.
void Design_1_1_INPUT::actionState() {
    if (_INPUTState == 0) {
        // These tests are separate, so of several keys pressed in one step the last one tested
        // wins: Q over E, E over W, W over Space.
        if (isKeyPressed("Space")) set("_INPUTState", _INPUTState, 1);
        if (isKeyPressed("Key W")) set("_INPUTState", _INPUTState, 2);
        if (isKeyPressed("Key E")) set("_INPUTState", _INPUTState, 3);
        if (isKeyPressed("Key Q")) set("_INPUTState", _INPUTState, 4);
    } else if (_INPUTState > 10) {
        set("_INPUTState", _INPUTState, 0);
    }
    bool space = isKeyReleased("Space"), w = isKeyReleased("Key W"), e = isKeyReleased("Key E"), q = isKeyReleased("Key Q");
    // Only the release of the key that set the state completes the action. With Space held the
    // state is 1; releasing Space gives 11, but releasing W first gives 0 and cancels it.
    if (space && _INPUTState == 1) set("_INPUTState", _INPUTState, 11);
    else if (w && _INPUTState == 2) set("_INPUTState", _INPUTState, 12);
    else if (e && _INPUTState == 3) set("_INPUTState", _INPUTState, 13);
    else if (q && _INPUTState == 4) set("_INPUTState", _INPUTState, 14);
    else if (space || w || e || q) set("_INPUTState", _INPUTState, 0);
}

// The state is latched: A sets 2, D sets 3, and it stays after the key is let go. During a grind
// it is frozen, so the value from before the grind holds.
void Design_1_1_INPUT::bumpers() {
    if (flag(attr::grind::isGrinding)) return;
    // The test for both keys precedes the single ones, so pressing D while A is down gives 1 and
    // not 3. During a manual only the resets to 1 still work.
    if (gameFlag(gameattr::KEYBOARD) && isKeyReleased("Key S")) set("_BUMPERState", _BUMPERState, 1);
    else if (isKeyDown("Key A") && isKeyDown("Key D")) set("_BUMPERState", _BUMPERState, 1);
    else if (isKeyPressed("Key A") && !flag(attr::physic::MANUAL)) set("_BUMPERState", _BUMPERState, 2);
    else if (isKeyPressed("Key D") && !flag(attr::physic::MANUAL)) set("_BUMPERState", _BUMPERState, 3);
}

void Design_1_1_INPUT::speedChoices() {
    // An empty answer means the present text is not in the cycle, and it is left unchanged. Three
    // presses starting at "none" give "fast", "slow" and "none".
    auto cycleSpeedChoice = [this](const char* name, std::string& choice) {
        std::string next = nextSpeedChoice(choice);
        if (!next.empty()) set(name, choice, next);
    };
    // Rotation speed applies only to tricks other than "flip" and "heel"; flip speed below accepts
    // any chosen trick.
    if (isKeyPressed("Key R") && _TrickSTATE != "none" && _TrickSTATE != "flip" && _TrickSTATE != "heel")
        cycleSpeedChoice("_RotationSTATE", _RotationSTATE);
    if (isKeyPressed("Key F") && _TrickSTATE != "none") cycleSpeedChoice("_FlipSpeedSTATE", _FlipSpeedSTATE);
}

// Toggles ghost mode for the key listener, the ghost event and the Space key of freeRoam(). Either
// direction can be refused, in which case nothing changes.
void Design_1_1_INPUT::_customEvent_ghost() {
    if (_GHOST) {
        // Ghost mode cannot end while the current tile set is 28, a transition type is set or a
        // rail tile is current.
        if (num(attr::ground::CurrentTileSET) == 28 || text(attr::ground::TransTYPE) != "none" ||
            num(attr::rail::CurrentTileIDRAIL) != -1)
            return;
        set("_GhostSpeed", _GhostSpeed, 0);
        // The ghost speed and the player's speed are both zeroed, so normal movement resumes from
        // a standstill.
        write(attr::speed::SPEED, 0);
        set("_GHOST", _GHOST, false);
        if (_imgisAttached) hideMarker();
        return;
    }
    // Entering is refused while a bail is running or ending.
    if (flag(attr::physic::isBAILING) || flag(attr::physic::BAILEND)) return;
    tell("SOUND", msg::CLEARFX);
    tell("PHYSIC", msg::CLEAR);
    tell("SPEED", msg::CLEAR);
    tell("TRICKS", msg::CLEAR);
    tell("SOUND", msg::HYPEOFF);
    // An x of 0 stands for no stored marker position.
    if (_GhostIMGPOSX != 0) showMarker();
    set("_INPUTState", _INPUTState, 0);
    set("_BUMPERState", _BUMPERState, 1);
    set("_GhostSpeed", _GhostSpeed, 0);
    set("_GhostDirection", _GhostDirection, num(attr::turn::DIRECTION));
    write(attr::turn::NOLLIE, false);
    set("_GhostDirection", _GhostDirection, Angles::wrapOnceBelow(_GhostDirection, 0));
    // Free roam starts from a standstill with the bail flags cleared, before _GHOST itself is
    // switched on.
    write(attr::speed::SPEED, 0);
    write(attr::physic::isBAILING, false);
    write(attr::physic::BAILEND, false);
    write(attr::physic::BAILAIR, false);
    set("_GHOST", _GHOST, true);
}

// Steers and moves the actor in ghost mode: the keys adjust direction and speed, special keys may
// leave, store or respawn, and the velocity is applied last so that it reflects all of these.
void Design_1_1_INPUT::freeRoam() {
    set("_GhostAnalogStart", _GhostAnalogStart, _AnalogSensitivity / 100);
    // Cuts off the dead zone and stretches the rest back to 0 to 1, so turning starts gently at
    // its edge. With sensitivity 50 the start is 0.5: pressure 0.75 gives 0.25 / 0.5 = 0.5, and
    // pressure 0.5 gives 0.
    auto afterDeadZone = [this](double p) {
        return p > _GhostAnalogStart ? (p - _GhostAnalogStart) / (1 - _GhostAnalogStart) : 0.0;
    };
    set("_GhostLeft", _GhostLeft, afterDeadZone(pressure("left")));
    set("_GhostRight", _GhostRight, afterDeadZone(pressure("right")));
    // Full pressure turns by 3 per step, half of the remaining range by 1.5. Equal pressure on
    // both sides cancels out.
    if (_GhostLeft > 0) set("_GhostDirection", _GhostDirection, _GhostDirection - (3 * _GhostLeft));
    if (_GhostRight > 0) set("_GhostDirection", _GhostDirection, _GhostDirection + (3 * _GhostRight));
    set("_GhostDirection", _GhostDirection, Angles::snapAcross(_GhostDirection, 0, 360));
    // Speed grows by 1 per step up to 60. Braking takes 2 per step while moving forward, then 1
    // per step in reverse down to -15.
    if (isKeyDown("Key E")) {
        set("_GhostSpeed", _GhostSpeed, _GhostSpeed + 1);
        if (_GhostSpeed > 60) set("_GhostSpeed", _GhostSpeed, 60);
    } else if (isKeyDown("Key W")) {
        set("_GhostSpeed", _GhostSpeed, _GhostSpeed - (_GhostSpeed > 0 ? 2 : 1));
        if (_GhostSpeed < -15) set("_GhostSpeed", _GhostSpeed, -15);
    } else {
        set("_GhostSpeed", _GhostSpeed, _GhostSpeed - 1);
        // This also ends reverse movement at once: from -15 the step gives -16, which becomes 0.
        if (_GhostSpeed < 0) set("_GhostSpeed", _GhostSpeed, 0);
    }
    // If ghost mode ends here the speed is already 0, so the velocity set at the end of this same
    // step stops the actor.
    if (isKeyReleased("Space")) _customEvent_ghost();
    if (isKeyReleased("Key Z")) tell("SOUND", msg::SKIP);
    if (isKeyReleased("Key Q")) write(attr::turn::SWITCHSTANCE, !flag(attr::turn::SWITCHSTANCE));
    storeOrRespawn();
    if (body()) body()->setVelocity(_GhostDirection, _GhostSpeed);
}

// F stores the current place as the spawn, R returns to it. Storing returns early, so both keys
// released in one step only store.
void Design_1_1_INPUT::storeOrRespawn() {
    if (isKeyReleased("Key F") && text(attr::ground::TransTYPE) == "none" && num(attr::rail::CurrentTileIDRAIL) == -1) {
        // The one marker image is detached before it is attached at its new place. POSX 500 and
        // POSY 300 put it at 468 and 284.
        if (_imgisAttached) hideMarker();
        set("_GhostIMGPOSX", _GhostIMGPOSX, num(attr::anim::POSX) - 32);
        set("_GhostIMGPOSY", _GhostIMGPOSY, num(attr::anim::POSY) - 16);
        showMarker();
        set("_GhostMEMDIR", _GhostMEMDIR, _GhostDirection);
        set("_GhostMEMPOSX", _GhostMEMPOSX, actorX());
        set("_GhostMEMPOSY", _GhostMEMPOSY, actorY());
        set("_GhostMEMHEIGHT", _GhostMEMHEIGHT, num(attr::physic::HEIGHT));
        set("_GhostMEMSTANCE", _GhostMEMSTANCE, flag(attr::turn::SWITCHSTANCE));
        return;
    }
    // A stored x of 0 means there is no spawn to return to.
    if (!isKeyReleased("Key R") || _GhostMEMPOSX == 0) return;
    if (_imgisAttached) hideMarker();
    write(attr::speed::SPEED, 0);
    set("_GhostSpeed", _GhostSpeed, 0);
    set("_GhostDirection", _GhostDirection, _GhostMEMDIR);
    write(attr::physic::HEIGHT, _GhostMEMHEIGHT);
    if (body()) {
        body()->setX(_GhostMEMPOSX);
        body()->setY(_GhostMEMPOSY);
    }
    write(attr::turn::SWITCHSTANCE, _GhostMEMSTANCE);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // Ghost mode ends after a delay, so freeRoam() keeps running at the restored place until then.
    // Setting the flag directly skips the tile and rail checks of _customEvent_ghost().
    runLater(100, rt::Function([weak](const rt::Args&) {
                 if (auto self = std::static_pointer_cast<Design_1_1_INPUT>(weak.lock()))
                     self->set("_GHOST", self->_GHOST, false);
                 return rt::Dynamic();
             }),
             actor());
}

// Gives the respawn key a place to return to before the player has stored one. The marker itself
// is not attached here; entering ghost mode does that.
void Design_1_1_INPUT::storeFirstSpawn() {
    set("_GhostMEMDIR", _GhostMEMDIR, 0);
    set("_GhostIMGPOSX", _GhostIMGPOSX, num(attr::anim::POSX) - 32);
    set("_GhostIMGPOSY", _GhostIMGPOSY, num(attr::anim::POSY) - 16);
    set("_GhostMEMPOSX", _GhostMEMPOSX, actorX());
    set("_GhostMEMPOSY", _GhostMEMPOSY, actorY());
    set("_GhostMEMHEIGHT", _GhostMEMHEIGHT, num(attr::physic::HEIGHT));
}

void Design_1_1_INPUT::showMarker() {
    // A scene without a layer of id 0 simply shows no marker.
    attachImageToLayer(_imgInstSpawner, 0, "0", rt::intPart(_GhostIMGPOSX), rt::intPart(_GhostIMGPOSY), 1);
    set("_imgisAttached", _imgisAttached, true);
}

void Design_1_1_INPUT::hideMarker() {
    // The image object stays in _imgInstSpawner, so showMarker() can attach it again.
    removeImage(_imgInstSpawner);
    set("_imgisAttached", _imgisAttached, false);
}

void Design_1_1_INPUT::describe(rt::ClassBuilder<Design_1_1_INPUT>& c) {
    using T = Design_1_1_INPUT;
    // The first name of an attribute is the one set() announces for that member, so the two must
    // stay the same. The events at the end let other behaviors toggle ghost mode and recall the
    // stored trick.
    c.name("scripts.Design_1_1_INPUT")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_inputtext", "input_text", &T::_inputtext)
        .attribute("_LeftPressure", "Left_Pressure", &T::_LeftPressure)
        .attribute("_RightPressure", "Right_Pressure", &T::_RightPressure)
        .attribute("_AnalogSensitivity", "Analog_Sensitivity", &T::_AnalogSensitivity)
        .attribute("_INPUTState", "INPUT_State", &T::_INPUTState)
        .attribute("_BUMPERState", "BUMPER_State", &T::_BUMPERState)
        .attribute("_RAnalogLeft", "RAnalog_Left", &T::_RAnalogLeft)
        .attribute("_RAnalogRight", "RAnalog_Right", &T::_RAnalogRight)
        .attribute("_RAnalogUp", "RAnalog_Up", &T::_RAnalogUp)
        .attribute("_RAnalogDown", "RAnalog_Down", &T::_RAnalogDown)
        .attribute("_TrickSTATE", "Trick_STATE", &T::_TrickSTATE)
        .attribute("_AnalogTrickNUM", "AnalogTrick_NUM", &T::_AnalogTrickNUM)
        .attribute("_REALBumper", "REAL_Bumper", &T::_REALBumper)
        .attribute("_PUMP", "PUMP", &T::_PUMP)
        .attribute("_FASTROT", "FAST_ROT", &T::_FASTROT)
        .attribute("_RotationSTATE", "Rotation_STATE", &T::_RotationSTATE)
        .attribute("_AirFastTurn", "Air_Fast_Turn", &T::_AirFastTurn)
        .attribute("_TrickMEMORY", "Trick_MEMORY", &T::_TrickMEMORY)
        .attribute("_RotationMEMORY", "Rotation_MEMORY", &T::_RotationMEMORY)
        .attribute("_MEMORY", "MEMORY", &T::_MEMORY)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_GhostRight", "Ghost_Right", &T::_GhostRight)
        .attribute("_GhostLeft", "Ghost_Left", &T::_GhostLeft)
        .attribute("_GhostAnalogStart", "Ghost_AnalogStart", &T::_GhostAnalogStart)
        .attribute("_GhostSpeed", "Ghost_Speed", &T::_GhostSpeed)
        .attribute("_GhostDirection", "Ghost_Direction", &T::_GhostDirection)
        .attribute("_GhostLT", "Ghost_LT", &T::_GhostLT)
        .attribute("_GhostRT", "Ghost_RT", &T::_GhostRT)
        .attribute("_GhostMEMDIR", "GhostMEM_DIR", &T::_GhostMEMDIR)
        .attribute("_GhostMEMPOSX", "GhostMEM_POSX", &T::_GhostMEMPOSX)
        .attribute("_GhostMEMPOSY", "GhostMEM_POSY", &T::_GhostMEMPOSY)
        .attribute("_GhostMEMHEIGHT", "GhostMEM_HEIGHT", &T::_GhostMEMHEIGHT)
        .attribute("_zoomstate", "zoomstate", &T::_zoomstate)
        .attribute("_ZOOMED", "ZOOMED", &T::_ZOOMED)
        .attribute("_ZoomNumber", "Zoom_Number", &T::_ZoomNumber)
        .attribute("_testanlge", "test_anlge", &T::_testanlge)
        .attribute("_Zoom1", "Zoom1", &T::_Zoom1)
        .attribute("_Zoom2", "Zoom2", &T::_Zoom2)
        .attribute("_Zoom3", "Zoom3", &T::_Zoom3)
        .attribute("_imgisAttached", "img_isAttached", &T::_imgisAttached)
        .attribute("_imgInstSpawner", "imgInst_Spawner", &T::_imgInstSpawner)
        .attribute("_GhostIMGPOSX", "Ghost_IMG_POSX", &T::_GhostIMGPOSX)
        .attribute("_GhostIMGPOSY", "Ghost_IMG_POSY", &T::_GhostIMGPOSY)
        .attribute("_GhostMEMSTANCE", "GhostMEM_STANCE", &T::_GhostMEMSTANCE)
        .attribute("_MEMORYLOCK", "MEMORY_LOCK", &T::_MEMORYLOCK)
        .attribute("_NUMMemoryTimer", "NUM_MemoryTimer", &T::_NUMMemoryTimer)
        .attribute("_MEMORYLockHOLD", "MEMORY_LockHOLD", &T::_MEMORYLockHOLD)
        .attribute("_NoUNGHOST", "NoUNGHOST", &T::_NoUNGHOST)
        .attribute("_UpPressure", "Up_Pressure", &T::_UpPressure)
        .attribute("_REPLAYFrame", "REPLAY_Frame", &T::_REPLAYFrame)
        .attribute("_REPLAYisSTART", "REPLAY_isSTART", &T::_REPLAYisSTART)
        .attribute("_FlipSpeedSTATE", "FlipSpeed_STATE", &T::_FlipSpeedSTATE)
        .attribute("_FlipSpeedMEMORY", "FlipSpeed_MEMORY", &T::_FlipSpeedMEMORY)
        .event(msg::GHOST, &T::_customEvent_ghost)
        .event(msg::TRICK, &T::_customEvent_trick);
}

}  // namespace scripts
