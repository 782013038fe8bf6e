#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The speedometer: the skater's speed against the speed model's top speed
// and upper limit, in thirteen frames.
class ActorEvents_105 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_105>& c);

    explicit ActorEvents_105(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    double _SPEED = 0;
    double _MAXSPEED = 0;
    double _SPEEDLIMIT = 0;
    double _FrameNUM = 0;
    bool _GHOST = false;
    double _NUMMaxSpeed = 0;
    double _NUMSpeedLimit = 0;
    std::string _test;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
