#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The flip icon: which way the board flips, on the side of the screen that
// matches the stance.
class ActorEvents_96 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_96>& c);

    explicit ActorEvents_96(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    std::string _TrickSTATE;
    double _FrameMOD = 0;
    bool _GHOST = false;
    std::string _FlipSpeedSTATE;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
