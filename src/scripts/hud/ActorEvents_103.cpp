/*
 * Shows one timing gauge at a time, with an animation for the colour and a frame for the fill.
 * copyFrom() takes the timers and the push state from the skater, and rule() tests them in a fixed
 * order, so the first active one wins: ducking, pushing, slowing, then stance. The push fill is
 * remembered between updates, while the other fills follow their timers directly.
 */
#include "scripts/hud/ActorEvents_103.h"

#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace scripts {

ActorEvents_103::ActorEvents_103(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_103::init() {
    anchor();
    toTop();
    follow();
}

void ActorEvents_103::copyFrom(Actor& p) {
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
    copy(p, attr::physic::INPUTDuckingTIME, "_DuckingTime", _DuckingTime);
    auto stance = attr::turn::SwitchingStanceTIMER;
    set("_StanceTimer", _StanceTimer, rt::toNumber(p.getValue(stance.behavior, stance.field)) * 2.222);
    // The stance timer above is stored already scaled, so the limits in rule() apply to the scaled
    // value: a raw 14 becomes about 31.1 and just passes 30, and a raw 41 becomes about 91.1 and
    // gives the last frame.
    copy(p, attr::speed::PUSHtextState, "_txtpushState", _txtpushState);
    copy(p, attr::speed::PUSHTimer, "_PushTimer", _PushTimer);
    copy(p, attr::speed::SLOWTimer, "_SlowTimer", _SlowTimer);
}

void ActorEvents_103::rule() {
    if (_GHOST) {
        hide();
        return;
    }
    show();
    if (_DuckingTime > 0) {
        animation("green");
        frame(_DuckingTime > 39 ? 2 : _DuckingTime > 20 ? 1 : 0);
    } else if (_txtpushState == "pushhold" || _txtpushState == "push") {
        animation("blue");
        // A push that follows a charged hold still shows the full frame.
        if (_txtpushState == "pushhold") set("_PushTimerGROW", _PushTimerGROW, _PushTimer > 30 ? 100 : 50);
        // The fill is written only during a hold: a timer of 31 stores 100 and gives frame 1. A
        // plain push reads what the latest hold stored, or frame 0 before the first one.
        frame(_PushTimerGROW == 100 ? 1 : 0);
    } else if (_SlowTimer > 0) {
        animation("red");
        frame(_SlowTimer > 19 ? 3 : _SlowTimer > 14 ? 2 : _SlowTimer > 9 ? 1 : 0);
    } else if (_StanceTimer > 30) {
        animation("yellow");
        frame(_StanceTimer > 90 ? 4 : _StanceTimer > 75 ? 3 : _StanceTimer > 60 ? 2 : _StanceTimer > 45 ? 1 : 0);
    } else {
        animation("empty");
        frame(0);
    }
}

void ActorEvents_103::describe(rt::ClassBuilder<ActorEvents_103>& c) {
    using T = ActorEvents_103;
    c.name("scripts.ActorEvents_103")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_DuckingTime", "Ducking_Time", &T::_DuckingTime)
        .attribute("_PushTimer", "Push_Timer", &T::_PushTimer)
        .attribute("_StanceTimer", "Stance_Timer", &T::_StanceTimer)
        .attribute("_txtpushState", "txt_pushState", &T::_txtpushState)
        .attribute("_PushTimerGROW", "Push_Timer_GROW", &T::_PushTimerGROW)
        .attribute("_SlowTimer", "Slow_Timer", &T::_SlowTimer);
}

}  // namespace scripts
