#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The skater's shadow: projected from the player's map position and ground
// height into the view, shown once he has been in the air for more than
// three steps, its frame chosen by direction and by the ramp under him.
class ActorEvents_36 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_36>& c);

    explicit ActorEvents_36(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    double _DIRECTION = 0;
    double _POSX = 0;
    double _POSY = 0;
    double _POSZ = 0;
    std::string _GroundSTATE;
    bool _isGrounded = false;
    bool _isGrinding = false;
    double _BOARDDIR = 0;
    bool _DISPLAYBOARD = false;
    bool _isJumping = false;
    double _1stFrametimer = 0;
    bool _WAIT = false;
    bool _isBailing = false;
    double _FlipRotation = 0;
    bool _MANUAL = false;
    std::string _TRANSType;
    bool _BAILEND = false;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
