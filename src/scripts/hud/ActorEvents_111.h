#pragma once

#include "scripts/hud/ChallengeDigitSheet.h"

namespace scripts {

// Units digit of the challenge counter.
class ActorEvents_111 : public ChallengeDigitSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_111>& c);

    explicit ActorEvents_111(rt::Ref<rt::Object> owner = nullptr);

protected:
    void rule() override;
};

}  // namespace scripts
