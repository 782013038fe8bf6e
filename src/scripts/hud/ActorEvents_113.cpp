/*
 * Shows the tens digit of the running or last challenge count, and hides for counts up to 9, so no
 * leading zero appears.
 */
#include "scripts/hud/ActorEvents_113.h"

namespace scripts {

ActorEvents_113::ActorEvents_113(rt::Ref<rt::Object> owner) : ChallengeDigitSheet(std::move(owner)) {}

void ActorEvents_113::rule() {
    if (_TIMERisON && _ChallengeCOUNTER > 9) {
        show();
        frame(tensDigit(_ChallengeCOUNTER));
    } else if (_ONSPOT && _LASTChallengeCounter > 9) {
        // The last count is read directly here, and the counter field keeps its value.
        show();
        frame(tensDigit(_LASTChallengeCounter));
    } else {
        hide();
    }
}

void ActorEvents_113::describe(rt::ClassBuilder<ActorEvents_113>& c) {
    c.name("scripts.ActorEvents_113")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<ActorEvents_113>)
        .method("onUpdate", &ActorEvents_113::onUpdate);
    describeAttributes(c);
}

}  // namespace scripts
