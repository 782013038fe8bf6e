/*
 * Turns the skater's speed into a frame by measuring it in two scales, one below the top speed and
 * one between the top speed and the limit. copyFrom() fetches the three speeds, and rule() derives
 * the width of one frame in each scale before it picks a band. The frame and the band's name are
 * stored in fields.
 */
#include "scripts/hud/ActorEvents_105.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace scripts {

ActorEvents_105::ActorEvents_105(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_105::init() {
    anchor();
    toTop();
    follow();
}

void ActorEvents_105::copyFrom(Actor& p) {
    copy(p, attr::speed::SPEED, "_SPEED", _SPEED);
    copy(p, attr::speed::MAXSPEED, "_MAXSPEED", _MAXSPEED);
    copy(p, attr::speed::SPEEDLIMIT, "_SPEEDLIMIT", _SPEEDLIMIT);
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
}

void ActorEvents_105::rule() {
    if (_GHOST) {
        hide();
        return;
    }
    show();
    set("_NUMMaxSpeed", _NUMMaxSpeed, _MAXSPEED * 0.125);
    set("_NUMSpeedLimit", _NUMSpeedLimit, (_SPEEDLIMIT - _MAXSPEED) * 0.25);
    // Eight frames up to the top speed, one for a window of 3 above it, four more up to the limit.
    double f;
    std::string band;
    if (_SPEED < _MAXSPEED) {
        // With a top speed of 40 a frame is 5 wide, so speed 12 gives frame 2. The strict
        // comparison above keeps the result below 8, and keeps a zero top speed out of this
        // division for speeds of zero or more.
        f = std::floor(_SPEED / _NUMMaxSpeed);
        band = "low";
    } else if (_SPEED < _MAXSPEED + 3) {
        f = 8;
        band = "med";
    } else {
        // With a top speed of 40 and a limit of 60 a frame is again 5 wide: 43 still gives 8, 50
        // gives 10 and 60 gives 12.
        f = std::floor((_SPEED - _MAXSPEED) / _NUMSpeedLimit) + 8;
        band = "high";
    }
    set("_FrameNUM", _FrameNUM, f);
    set("_test", _test, band);
    frame(_FrameNUM);
}

void ActorEvents_105::describe(rt::ClassBuilder<ActorEvents_105>& c) {
    using T = ActorEvents_105;
    c.name("scripts.ActorEvents_105")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_SPEED", "SPEED", &T::_SPEED)
        .attribute("_MAXSPEED", "MAX_SPEED", &T::_MAXSPEED)
        .attribute("_SPEEDLIMIT", "SPEED_LIMIT", &T::_SPEEDLIMIT)
        .attribute("_FrameNUM", "Frame_NUM", &T::_FrameNUM)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_NUMMaxSpeed", "NUM_MaxSpeed", &T::_NUMMaxSpeed)
        .attribute("_NUMSpeedLimit", "NUM_SpeedLimit", &T::_NUMSpeedLimit)
        .attribute("_test", "test", &T::_test);
}

}  // namespace scripts
