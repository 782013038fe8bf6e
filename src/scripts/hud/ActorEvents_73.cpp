/*
 * Picks one icon frame from the player's switch and nollie flags and, where enabled, turns the
 * icon to the player's direction. init() places and scales the actor, then follow() has the base
 * class call copyFrom() and rule() once a step, so rule() works on the copied values only. In
 * ghost mode the icon is hidden and its frame and angle are left as they were.
 */
#include "scripts/hud/ActorEvents_73.h"

#include <numbers>

#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"

namespace scripts {

ActorEvents_73::ActorEvents_73(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_73::init() {
    anchor();
    stanceGrowth();
    // Made second of the display's actors, the arrow goes over the later ones once they exist.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // The callback holds a weak pointer, so the pending timer does not keep the sheet alive and
    // does nothing once it is gone.
    com::brevant::behavior::Script::runLater(100, rt::Function([weak](const rt::Args&) {
                                                 auto self = std::static_pointer_cast<ActorEvents_73>(weak.lock());
                                                 if (self) self->toTop();
                                                 return rt::Dynamic();
                                             }),
                                             rt::Dynamic(actor()));
    follow();
}

void ActorEvents_73::copyFrom(Actor& p) {
    copy(p, attr::turn::DIRECTION, "_DIRECTION", _DIRECTION);
    copy(p, attr::turn::NOLLIE, "_NOLLIE", _NOLLIE);
    copy(p, attr::turn::SWITCHSTANCE, "_SWITCHSTANCE", _SWITCHSTANCE);
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
}

void ActorEvents_73::rule() {
    if (_GHOST) {
        hide();
        return;
    }
    show();
    // The sum is in degrees and is converted to radians: direction 45 gives 180 degrees, passed on
    // as pi.
    if (_IconRotationON != 0)
        if (Actor* a = body()) a->setAngle((_DIRECTION + 135) * std::numbers::pi / 180);
    set("_NUMMOD", _NUMMOD, _SWITCHSTANCE ? 2 : 0);
    // Switch with nollie gives 2 + 1 = frame 3, or frame 7 on a mirrored actor with at least eight
    // frames.
    letteredFrame(_NUMMOD + (_NOLLIE ? 1 : 0), 4);
}

void ActorEvents_73::describe(rt::ClassBuilder<ActorEvents_73>& c) {
    using T = ActorEvents_73;
    c.name("scripts.ActorEvents_73")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_DIRECTION", "DIRECTION", &T::_DIRECTION)
        .attribute("_NOLLIE", "NOLLIE", &T::_NOLLIE)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE)
        .attribute("_CHECKGROW", "CHECK_GROW", &T::_CHECKGROW)
        .attribute("_RotateICON", "Rotate_ICON", &T::_RotateICON)
        .attribute("_NUMMOD", "NUM_MOD", &T::_NUMMOD)
        .attribute("_IconRotationON", "IconRotation_ON", &T::_IconRotationON)
        .attribute("_GHOST", "GHOST", &T::_GHOST);
}

}  // namespace scripts
