/*
 * Scales the remaining trick time to a frame number while the timer runs, and hides the gauge when
 * it doesn't. copyFrom() supplies the time left and the full time that rule() divides.
 */
#include "scripts/hud/ActorEvents_107.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace scripts {

ActorEvents_107::ActorEvents_107(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_107::init() {
    anchor();
    follow();
}

void ActorEvents_107::copyFrom(Actor& p) {
    copy(p, attr::timer::TrickTimer, "_Timer", _Timer);
    copy(p, attr::timer::DefaultTrickTimer, "_DefaultTimer", _DefaultTimer);
    copy(p, attr::timer::TIMERisON, "_TIMERisON", _TIMERisON);
}

void ActorEvents_107::rule() {
    if (!_TIMERisON) {
        hide();
        return;
    }
    // The division rounds down, so 90 left of 180 gives frame 9, and frame 18 appears only while
    // the whole time is left. The gauge reaches 0 before the time does, during the last
    // eighteenth.
    show();
    // Without a full time to measure against there is nothing left to show.
    frame(_DefaultTimer > 0 ? std::floor(_Timer / _DefaultTimer * 18) : 0);
}

void ActorEvents_107::describe(rt::ClassBuilder<ActorEvents_107>& c) {
    using T = ActorEvents_107;
    c.name("scripts.ActorEvents_107")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_Timer", "Timer", &T::_Timer)
        .attribute("_DefaultTimer", "DefaultTimer", &T::_DefaultTimer)
        .attribute("_TIMERisON", "TIMER_isON", &T::_TIMERisON);
}

}  // namespace scripts
