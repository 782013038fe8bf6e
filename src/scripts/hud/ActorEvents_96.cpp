/*
 * Shows the flip or heel frame for tricks that contain one and moves the icon to the left or right
 * by stance. It hides for "varial", "shuv", no trick and ghost mode; the base class copies the
 * trick text before rule() judges it.
 */
#include "scripts/hud/ActorEvents_96.h"

#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "scripts/GameAttributes.h"

namespace scripts {

ActorEvents_96::ActorEvents_96(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_96::init() {
    anchor();
    toTop();
    stanceGrowth();
    follow();
}

void ActorEvents_96::copyFrom(Actor& p) {
    copy(p, attr::input::TrickSTATE, "_TrickSTATE", _TrickSTATE);
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
}

void ActorEvents_96::rule() {
    const std::string& t = _TrickSTATE;
    if (_GHOST || t == "none" || t == "varial" || t == "shuv") {
        hide();
        return;
    }
    show();
    // Tricks not named here, such as "hardflip" and "shuvflip", count as flips and get frame 0.
    bool heel = t == "heel" || t == "varialheel" || t == "inward";
    // Flips on the left and heels on the right for a regular stance; goofy mirrors both.
    bool left = heel == gameFlag(gameattr::GOOFY);
    frame(heel ? 1 : 0);
    // A regular heel compares true with false and goes to x 120; a goofy heel compares true with
    // true and goes to 50.
    if (Actor* a = body()) a->setX(left ? 50 : 120);
}

void ActorEvents_96::describe(rt::ClassBuilder<ActorEvents_96>& c) {
    using T = ActorEvents_96;
    c.name("scripts.ActorEvents_96")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_TrickSTATE", "Trick_STATE", &T::_TrickSTATE)
        .attribute("_FrameMOD", "Frame_MOD", &T::_FrameMOD)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_FlipSpeedSTATE", "FlipSpeed_STATE", &T::_FlipSpeedSTATE);
}

}  // namespace scripts
