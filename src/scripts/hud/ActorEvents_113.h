#pragma once

#include "scripts/hud/ChallengeDigitSheet.h"

namespace scripts {

// Tens digit of the challenge counter; away below ten.
class ActorEvents_113 : public ChallengeDigitSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_113>& c);

    explicit ActorEvents_113(rt::Ref<rt::Object> owner = nullptr);

protected:
    void rule() override;
};

}  // namespace scripts
