#pragma once

#include "scripts/hud/TargetDigitSheet.h"

namespace scripts {

// Tens digit of the chosen map's remaining target or high score; away below ten.
class ActorEvents_187 : public TargetDigitSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_187>& c);

    explicit ActorEvents_187(rt::Ref<rt::Object> owner = nullptr);

protected:
    void showDigit(double count) override;
};

}  // namespace scripts
