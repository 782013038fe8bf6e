#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The bumper icon: one frame per bumper state, the two sides swapped while
// the skater rides switch.
class ActorEvents_183 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_183>& c);

    explicit ActorEvents_183(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    std::string _txtGrindOUT;
    bool _isGrinding = false;
    bool _GHOST = false;
    std::string _txtGrind;
    double _TriggerState = 0;
    bool _SWITCHSTANCE = false;
    bool _MANUAL = false;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
