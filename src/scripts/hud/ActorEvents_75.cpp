/*
 * Shows, while the player grinds outside ghost mode, the animation whose name is the exit text
 * copied from the player. The base class fills the copies once a step and then calls rule(), which
 * either hides the actor or shows it and selects the animation.
 */
#include "scripts/hud/ActorEvents_75.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

ActorEvents_75::ActorEvents_75(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_75::init() {
    anchor();
    toTop();
    follow();
}

void ActorEvents_75::copyFrom(Actor& p) {
    copy(p, attr::grind::isGrinding, "_isGrinding", _isGrinding);
    copy(p, attr::physic::grindOUTtext, "_txtGrindOUT", _txtGrindOUT);
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
    copy(p, attr::grind::BUMPERState, "_TriggerState", _TriggerState);
    copy(p, attr::grind::txtPossibleSIDE, "_txtGrind", _txtGrind);
}

void ActorEvents_75::rule() {
    // Leaving here keeps an exit text from an earlier grind from selecting an animation while no
    // grind is running.
    if (_GHOST || !_isGrinding) {
        hide();
        return;
    }
    show();
    // The animations are named after the exit directions.
    animation(_txtGrindOUT);
}

void ActorEvents_75::describe(rt::ClassBuilder<ActorEvents_75>& c) {
    using T = ActorEvents_75;
    c.name("scripts.ActorEvents_75")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_txtGrindOUT", "txt_GrindOUT", &T::_txtGrindOUT)
        .attribute("_isGrinding", "isGrinding", &T::_isGrinding)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_txtGrind", "txt_Grind", &T::_txtGrind)
        .attribute("_TriggerState", "Trigger_State", &T::_TriggerState)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE);
}

}  // namespace scripts
