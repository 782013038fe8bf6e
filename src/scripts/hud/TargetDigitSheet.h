#pragma once

#include "runtime/ClassBuilder.h"
#include "scripts/hud/HudSheet.h"

namespace scripts {

// One digit of the chosen map's count: during a challenge run the challenges
// still to do for the map's target, or its high score once the target is
// reached; on the spot between runs, the high score.
class TargetDigitSheet : public HudSheet {
public:
    explicit TargetDigitSheet(rt::Ref<rt::Object> owner);

    void init() override;

    double _ChallengeCOUNTER = 0;
    double _SHOWDizaine = 0;
    double _SHOWUniter = 0;
    bool _TIMERisON = false;
    bool _TURNOFF = false;
    bool _ONSPOT = false;

protected:
    template <class T>
    static void describeAttributes(rt::ClassBuilder<T>& c) {
        c.attribute("_ChallengeCOUNTER", "ChallengeCOUNTER", &T::_ChallengeCOUNTER)
            .attribute("_SHOWDizaine", "SHOW_Dizaine", &T::_SHOWDizaine)
            .attribute("_SHOWUniter", "SHOW_Uniter", &T::_SHOWUniter)
            .attribute("_TIMERisON", "TIMER_isON", &T::_TIMERisON)
            .attribute("_TURNOFF", "TURNOFF", &T::_TURNOFF)
            .attribute("_ONSPOT", "ONSPOT", &T::_ONSPOT);
    }

    void copyFrom(Actor& player) override;
    void rule() override;
    // Shows the sheet's digit of the map's count.
    virtual void showDigit(double count) = 0;
};

}  // namespace scripts
