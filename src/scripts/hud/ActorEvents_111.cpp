/*
 * Shows the units digit of the running challenge count, or of the last one while the skater is on
 * the spot.
 */
#include "scripts/hud/ActorEvents_111.h"

namespace scripts {

ActorEvents_111::ActorEvents_111(rt::Ref<rt::Object> owner) : ChallengeDigitSheet(std::move(owner)) {}

void ActorEvents_111::rule() {
    if (_TIMERisON) {
        show();
        frame(unitsDigit(_ChallengeCOUNTER));
    } else if (_ONSPOT) {
        set("_ChallengeCOUNTER", _ChallengeCOUNTER, _LASTChallengeCounter);
        // The last count has just overwritten the counter field, so the field and the digit agree
        // between runs.
        show();
        frame(unitsDigit(_ChallengeCOUNTER));
    } else {
        hide();
    }
}

void ActorEvents_111::describe(rt::ClassBuilder<ActorEvents_111>& c) {
    c.name("scripts.ActorEvents_111")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<ActorEvents_111>)
        .method("onUpdate", &ActorEvents_111::onUpdate);
    describeAttributes(c);
}

}  // namespace scripts
