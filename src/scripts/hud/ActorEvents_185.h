#pragma once

#include "scripts/hud/TargetDigitSheet.h"

namespace scripts {

// Units digit of the chosen map's remaining target or high score.
class ActorEvents_185 : public TargetDigitSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_185>& c);

    explicit ActorEvents_185(rt::Ref<rt::Object> owner = nullptr);

protected:
    void showDigit(double count) override;
};

}  // namespace scripts
