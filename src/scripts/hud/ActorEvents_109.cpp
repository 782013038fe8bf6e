/*
 * Switches one sheet between two signs, with a running timer taking precedence over the
 * on-the-spot state. During a run the frame combines the challenge number copied from the skater
 * with a group offset that rule() reads from the game lists for the current map. With neither
 * state active the sheet is hidden.
 */
#include "scripts/hud/ActorEvents_109.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/GameLists.h"
#include "scripts/scoring/Design_111_111_GAP.h"
#include "scripts/GameAttributes.h"

namespace scripts {

ActorEvents_109::ActorEvents_109(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_109::init() {
    anchor();
    follow();
}

void ActorEvents_109::copyFrom(Actor& p) {
    copy(p, attr::timer::RandomChallenge, "_RandomChallenge", _RandomChallenge);
    copy(p, attr::timer::TIMERisON, "_TIMERisON", _TIMERisON);
    copy(p, attr::speed::ONSPOT, "_ONSPOT", _ONSPOT);
}

void ActorEvents_109::rule() {
    if (_TIMERisON) {
        show();
        animation("timer");
        double map = Design_111_111_GAP::mapNumber();
        // Groups of four: the target reached, the target still open, open with points earned.
        double group = 0;
        // The points matter only when the target entry counts as true. A null points entry is
        // treated like zero and stays in group 4.
        if (GameLists::gameListItem(gameattr::LIST_TARGET, map).toFlag()) {
            rt::Dynamic pts = GameLists::gameListItem(gameattr::LIST_PTS, map);
            group = !pts.isNull() && rt::toNumber(pts) > 0 ? 8 : 4;
        }
        // Challenge 2 gives frame 2, 6 or 10, depending on the group.
        frame(_RandomChallenge + group);
    } else if (_ONSPOT) {
        show();
        animation("onspot");
    } else {
        hide();
    }
}

void ActorEvents_109::describe(rt::ClassBuilder<ActorEvents_109>& c) {
    using T = ActorEvents_109;
    c.name("scripts.ActorEvents_109")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_RandomChallenge", "Random_Challenge", &T::_RandomChallenge)
        .attribute("_TIMERisON", "TIMER_isON", &T::_TIMERisON)
        .attribute("_ONSPOT", "ONSPOT", &T::_ONSPOT);
}

}  // namespace scripts
