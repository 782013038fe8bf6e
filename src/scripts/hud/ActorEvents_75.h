#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// During a grind, the sign of the direction in which it can be left.
class ActorEvents_75 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_75>& c);

    explicit ActorEvents_75(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    std::string _txtGrindOUT;
    bool _isGrinding = false;
    bool _GHOST = false;
    std::string _txtGrind;
    double _TriggerState = 0;
    bool _SWITCHSTANCE = false;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
