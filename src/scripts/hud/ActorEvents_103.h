#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace scripts {

// The timing gauge: by colour and fill, how far the skater has got in
// ducking (green), pushing (blue), slowing down (red) or switching stance
// (yellow).
class ActorEvents_103 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_103>& c);

    explicit ActorEvents_103(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    bool _GHOST = false;
    double _DuckingTime = 0;
    double _PushTimer = 0;
    double _StanceTimer = 0;
    std::string _txtpushState;
    double _PushTimerGROW = 0;
    double _SlowTimer = 0;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;
};

}  // namespace scripts
