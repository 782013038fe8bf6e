/*
 * Copies the running counter, the last counter and the timer and on-spot flags from the player
 * once a step, leaving rule() to a subclass that draws its digit.
 */
#include "scripts/hud/ChallengeDigitSheet.h"

namespace scripts {

ChallengeDigitSheet::ChallengeDigitSheet(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ChallengeDigitSheet::init() {
    anchor();
    follow();
}

void ChallengeDigitSheet::copyFrom(Actor& p) {
    copy(p, attr::timer::ChallengeCOUNTER, "_ChallengeCOUNTER", _ChallengeCOUNTER);
    copy(p, attr::timer::TIMERisON, "_TIMERisON", _TIMERisON);
    copy(p, attr::timer::LASTChallengeCounter, "_LASTChallengeCounter", _LASTChallengeCounter);
    copy(p, attr::speed::ONSPOT, "_ONSPOT", _ONSPOT);
}

}  // namespace scripts
