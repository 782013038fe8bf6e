/*
 * Chooses the count for the current map from the target and high-score lists, according to the
 * copied timer and on-spot flags, and hands it to the subclass through showDigit(). With neither
 * flag set the actor is hidden and the last count stays stored.
 */
#include "scripts/hud/TargetDigitSheet.h"

#include "runtime/Convert.h"
#include "scripts/GameLists.h"
#include "scripts/scoring/Design_111_111_GAP.h"
#include "scripts/GameAttributes.h"

namespace scripts {

TargetDigitSheet::TargetDigitSheet(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void TargetDigitSheet::init() {
    anchor();
    follow();
}

void TargetDigitSheet::copyFrom(Actor& p) {
    copy(p, attr::timer::TIMERisON, "_TIMERisON", _TIMERisON);
    copy(p, attr::speed::ONSPOT, "_ONSPOT", _ONSPOT);
}

void TargetDigitSheet::rule() {
    double map = Design_111_111_GAP::mapNumber();
    double count = 0;
    if (_TIMERisON) {
        rt::Dynamic target = GameLists::gameListItem(gameattr::LIST_TARGET, map);
        // The running timer takes precedence over the on-spot flag. A target whose toFlag() is
        // false gives way to the high score.
        count = target.toFlag() ? rt::toNumber(target) : rt::toNumber(GameLists::gameListItem(gameattr::LIST_HIGHSCORE, map));
    } else if (_ONSPOT) {
        count = rt::toNumber(GameLists::gameListItem(gameattr::LIST_HIGHSCORE, map));
    } else {
        hide();
        return;
    }
    show();
    set("_ChallengeCOUNTER", _ChallengeCOUNTER, count);
    showDigit(count);
}

}  // namespace scripts
