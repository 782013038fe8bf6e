/*
 * Uses the bumper state as the frame number, after exchanging states 2 and 3 for a skater in
 * switch stance. copyFrom() reads the state and the stance from the skater, and rule() hides the
 * icon during free roam before looking at either.
 */
#include "scripts/hud/ActorEvents_183.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

ActorEvents_183::ActorEvents_183(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_183::init() {
    anchor();
    toTop();
    follow();
}

void ActorEvents_183::copyFrom(Actor& p) {
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
    copy(p, attr::grind::BUMPERState, "_TriggerState", _TriggerState);
    copy(p, attr::turn::SWITCHSTANCE, "_SWITCHSTANCE", _SWITCHSTANCE);
    copy(p, attr::physic::MANUAL, "_MANUAL", _MANUAL);
    copy(p, attr::grind::isGrinding, "_isGrinding", _isGrinding);
}

void ActorEvents_183::rule() {
    if (_GHOST) {
        hide();
        return;
    }
    show();
    // The swap works on a local value, so the field keeps the state as the skater reported it.
    double state = _TriggerState;
    // The two cases must exclude each other: as separate tests, a 2 turned into 3 would be turned
    // straight back into 2.
    if (_SWITCHSTANCE && state == 2) state = 3;
    else if (_SWITCHSTANCE && state == 3) state = 2;
    frame(state);
}

void ActorEvents_183::describe(rt::ClassBuilder<ActorEvents_183>& c) {
    using T = ActorEvents_183;
    c.name("scripts.ActorEvents_183")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_txtGrindOUT", "txt_GrindOUT", &T::_txtGrindOUT)
        .attribute("_isGrinding", "isGrinding", &T::_isGrinding)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_txtGrind", "txt_Grind", &T::_txtGrind)
        .attribute("_TriggerState", "Trigger_State", &T::_TriggerState)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE)
        .attribute("_MANUAL", "MANUAL", &T::_MANUAL);
}

}  // namespace scripts
