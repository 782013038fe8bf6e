#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The shove-it and varial icon, with the board's rotation speed.
class ActorEvents_94 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_94>& c);

    explicit ActorEvents_94(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    std::string _TrickSTATE;
    std::string _RotationSTATE;
    double _FrameMOD = 0;
    bool _GHOST = false;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
