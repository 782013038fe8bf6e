#pragma once

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The random-challenge sign: which challenge a run asks for, framed by how
// far the map's target is, or the on-the-spot sign between runs.
class ActorEvents_109 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_109>& c);

    explicit ActorEvents_109(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    double _RandomChallenge = 0;
    bool _TIMERisON = false;
    bool _ONSPOT = false;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
