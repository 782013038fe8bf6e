#pragma once

#include "runtime/ClassBuilder.h"
#include "scripts/hud/HudSheet.h"

namespace scripts {

// One digit of the challenge counter: of the running challenge run, or, while
// the skater stands on the spot between runs, of the last one.
class ChallengeDigitSheet : public HudSheet {
public:
    explicit ChallengeDigitSheet(rt::Ref<rt::Object> owner);

    void init() override;

    double _ChallengeCOUNTER = 0;
    double _SHOWDizaine = 0;
    double _SHOWUniter = 0;
    bool _TIMERisON = false;
    bool _TURNOFF = false;
    double _LASTChallengeCounter = 0;
    bool _ONSPOT = false;

protected:
    // Both digits declare the same attributes.
    template <class T>
    static void describeAttributes(rt::ClassBuilder<T>& c) {
        c.attribute("_ChallengeCOUNTER", "ChallengeCOUNTER", &T::_ChallengeCOUNTER)
            .attribute("_SHOWDizaine", "SHOW_Dizaine", &T::_SHOWDizaine)
            .attribute("_SHOWUniter", "SHOW_Uniter", &T::_SHOWUniter)
            .attribute("_TIMERisON", "TIMER_isON", &T::_TIMERisON)
            .attribute("_TURNOFF", "TURNOFF", &T::_TURNOFF)
            .attribute("_LASTChallengeCounter", "LAST_ChallengeCounter", &T::_LASTChallengeCounter)
            .attribute("_ONSPOT", "ONSPOT", &T::_ONSPOT);
    }

    void copyFrom(Actor& player) override;
};

}  // namespace scripts
