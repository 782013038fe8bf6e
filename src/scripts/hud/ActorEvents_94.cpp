/*
 * Turns the chosen trick and its rotation speed into one of six icon frames, or hides the icon for
 * tricks without board rotation and in ghost mode. The base class refreshes the copied texts
 * before each call of rule().
 */
#include "scripts/hud/ActorEvents_94.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

ActorEvents_94::ActorEvents_94(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_94::init() {
    anchor();
    toTop();
    stanceGrowth();
    follow();
}

void ActorEvents_94::copyFrom(Actor& p) {
    copy(p, attr::input::TrickSTATE, "_TrickSTATE", _TrickSTATE);
    copy(p, attr::input::RotationSTATE, "_RotationSTATE", _RotationSTATE);
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
}

void ActorEvents_94::rule() {
    const std::string& t = _TrickSTATE;
    // An unknown trick text is not caught here and is drawn with the frames from 0 on.
    if (_GHOST || t == "none" || t == "flip" || t == "heel") {
        hide();
        return;
    }
    show();
    set("_FrameMOD", _FrameMOD, 0);
    if (t == "varial" || t == "varialheel" || t == "hardflip") set("_FrameMOD", _FrameMOD, 3);
    double speed = _RotationSTATE == "fast" ? 1 : _RotationSTATE == "slow" ? 2 : 0;
    // A fast "hardflip" gives 3 + 1 = frame 4, or frame 10 on a mirrored actor with at least
    // twelve frames.
    letteredFrame(_FrameMOD + speed, 6);
}

void ActorEvents_94::describe(rt::ClassBuilder<ActorEvents_94>& c) {
    using T = ActorEvents_94;
    c.name("scripts.ActorEvents_94")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_TrickSTATE", "Trick_STATE", &T::_TrickSTATE)
        .attribute("_RotationSTATE", "Rotation_STATE", &T::_RotationSTATE)
        .attribute("_FrameMOD", "Frame_MOD", &T::_FrameMOD)
        .attribute("_GHOST", "GHOST", &T::_GHOST);
}

}  // namespace scripts
