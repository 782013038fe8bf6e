#pragma once

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The trick timer gauge: the time left for the current trick of a challenge
// run, from full (frame 18) to empty (frame 0).
class ActorEvents_107 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_107>& c);

    explicit ActorEvents_107(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    double _Timer = 0;
    double _DefaultTimer = 0;
    bool _TIMERisON = false;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
