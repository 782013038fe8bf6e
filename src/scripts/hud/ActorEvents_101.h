#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// Shown during free roam only: the stance and the kind of ground under the
// roaming view (flat, the special tile set, ramp or rail), in the keyboard or
// the gamepad version.
class ActorEvents_101 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_101>& c);

    explicit ActorEvents_101(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    bool _GHOST = false;
    bool _SWITCH = false;
    std::string _TransTYPE;
    double _CurrentTileSET = 0;
    double _CurrentRAIL = 0;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
