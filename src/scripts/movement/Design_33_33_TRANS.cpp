/*
 * Turns the skater's heading and speed into two ratios while he is on a ramp. Each step refreshes
 * local copies of the ground, turn and speed attributes, then leaves early unless the ground state
 * is "trans". On a ramp the speed is divided by the top speed, and the heading is compared with
 * the side the ramp falls to. The results stay in fields, so values from the last ramp remain
 * after he rolls off it.
 */
#include "scripts/movement/Design_33_33_TRANS.h"

#include "runtime/ClassBuilder.h"
#include "scripts/movement/Angles.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
}

Design_33_33_TRANS::Design_33_33_TRANS(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void Design_33_33_TRANS::init() { everyStep(&Design_33_33_TRANS::step); }

void Design_33_33_TRANS::step() {
    set("_GroundSTATE", _GroundSTATE, text(attr::ground::GroundState));
    set("_TransTYPE", _TransTYPE, text(attr::ground::TransTYPE));
    set("_PUSHALL", _PUSHALL, flag(attr::speed::PUSHALL));
    set("_SLOWALL", _SLOWALL, flag(attr::speed::SLOWALL));
    set("_DIRECTION", _DIRECTION, num(attr::turn::DIRECTION));
    set("_SPEED", _SPEED, num(attr::speed::SPEED));
    set("_MAXSPEED", _MAXSPEED, num(attr::speed::MAXSPEED));
    set("_SWITCHSTANCE", _SWITCHSTANCE, flag(attr::turn::SWITCHSTANCE));
    // Off a ramp only _inTRANS changes, and it is set once on leaving; neither ratio is cleared,
    // so a reader has to look at _inTRANS first.
    if (_GroundSTATE != "trans") {
        if (_inTRANS) set("_inTRANS", _inTRANS, false);
        return;
    }
    set("_inTRANS", _inTRANS, true);
    set("_DIRECTION", _DIRECTION, Angles::wrapOnceBelow(_DIRECTION, 0));
    set("_SpeedRATIO", _SpeedRATIO, _SPEED / _MAXSPEED);
    // q counts quarter turns. On a "left" ramp downhill is 180: heading 180 gives 2 - 1 = 1,
    // heading 90 gives 0 and heading 0 gives -1. On a "down" ramp heading 45 gives 0.5. An
    // unlisted type leaves the old ratio in place.
    const double d = _DIRECTION, q = d / 90;
    // 1 - (angle between the heading and straight downhill) / 90, sector by sector.
    if (_TransTYPE == "left") set("_DirectionRATIO", _DirectionRATIO, d > 180 ? 3 - q : q - 1);
    else if (_TransTYPE == "right") set("_DirectionRATIO", _DirectionRATIO, d > 180 ? q - 3 : 1 - q);
    else if (_TransTYPE == "up") set("_DirectionRATIO", _DirectionRATIO, d > 270 ? 4 - q : d > 90 ? q - 2 : -q);
    else if (_TransTYPE == "down") set("_DirectionRATIO", _DirectionRATIO, d > 270 ? q - 4 : d > 90 ? 2 - q : q);
}

void Design_33_33_TRANS::describe(rt::ClassBuilder<Design_33_33_TRANS>& c) {
    using T = Design_33_33_TRANS;
    // The first string of each attribute is the name step() passes to set() for that field, so a
    // rename has to change both.
    c.name("scripts.Design_33_33_TRANS")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_GroundSTATE", "Ground_STATE", &T::_GroundSTATE)
        .attribute("_DIRECTION", "DIRECTION", &T::_DIRECTION)
        .attribute("_SpeedRATIO", "Speed_RATIO", &T::_SpeedRATIO)
        .attribute("_SPEED", "SPEED", &T::_SPEED)
        .attribute("_MAXSPEED", "MAX_SPEED", &T::_MAXSPEED)
        .attribute("_DirectionRATIO", "Direction_RATIO", &T::_DirectionRATIO)
        .attribute("_CurrentTileSET", "Current_TileSET", &T::_CurrentTileSET)
        .attribute("_CurrentTileID", "Current_TileID", &T::_CurrentTileID)
        .attribute("_TransTYPE", "Trans_TYPE", &T::_TransTYPE)
        .attribute("_PUSHALL", "PUSH_ALL", &T::_PUSHALL)
        .attribute("_SLOWALL", "SLOW_ALL", &T::_SLOWALL)
        .attribute("_inTRANS", "inTRANS", &T::_inTRANS)
        .attribute("_killPOSX", "kill_POSX", &T::_killPOSX)
        .attribute("_killPOSY", "kill_POSY", &T::_killPOSY)
        .attribute("_lastTRANS", "lastTRANS", &T::_lastTRANS)
        .attribute("_currentTRANS", "currentTRANS", &T::_currentTRANS)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE);
}

}  // namespace scripts
