/*
 * Chooses one of twelve frames while the free-roam flag is set and hides the sheet otherwise.
 * copyFrom() brings the skater's values into the fields, and rule() then works from those fields,
 * so the copy has to come first. The frame is a sum of three independent parts: input device,
 * ground kind and stance.
 */
#include "scripts/hud/ActorEvents_101.h"

#include "runtime/ClassBuilder.h"
#include "scripts/GameAttributes.h"

namespace scripts {

ActorEvents_101::ActorEvents_101(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_101::init() {
    anchor();
    toTop();
    follow();
}

void ActorEvents_101::copyFrom(Actor& p) {
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
    copy(p, attr::turn::SWITCHSTANCE, "_SWITCH", _SWITCH);
    copy(p, attr::ground::TransTYPE, "_TransTYPE", _TransTYPE);
    copy(p, attr::ground::CurrentTileSET, "_CurrentTileSET", _CurrentTileSET);
    copy(p, attr::rail::CurrentTileIDRAIL, "_CurrentRAIL", _CurrentRAIL);
}

void ActorEvents_101::rule() {
    if (!_GHOST) {
        hide();
        return;
    }
    show();
    double base = gameFlag(gameattr::KEYBOARD) ? 6 : 0;
    double kind = 4;
    // A rail or ramp keeps kind 4. On the keyboard in switch stance that gives 6 + 4 + 1 = 11, the
    // last frame.
    if (_TransTYPE == "none" && _CurrentRAIL == -1) kind = _CurrentTileSET == 28 ? 2 : 0;
    frame(base + kind + (_SWITCH ? 1 : 0));
}

void ActorEvents_101::describe(rt::ClassBuilder<ActorEvents_101>& c) {
    using T = ActorEvents_101;
    c.name("scripts.ActorEvents_101")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_SWITCH", "SWITCH", &T::_SWITCH)
        .attribute("_TransTYPE", "TransTYPE", &T::_TransTYPE)
        .attribute("_CurrentTileSET", "Current_TileSET", &T::_CurrentTileSET)
        .attribute("_CurrentRAIL", "Current_RAIL", &T::_CurrentRAIL);
}

}  // namespace scripts
