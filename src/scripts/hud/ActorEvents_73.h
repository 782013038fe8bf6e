#pragma once

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The stance arrow: regular or switch, nollie or not, and, where the game
// data turns it on, the skater's direction.
class ActorEvents_73 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_73>& c);

    explicit ActorEvents_73(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    double _DIRECTION = 0;
    bool _NOLLIE = false;
    bool _SWITCHSTANCE = false;
    bool _CHECKGROW = false;
    double _RotateICON = 0;
    double _NUMMOD = 0;
    double _IconRotationON = 0;
    bool _GHOST = false;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
