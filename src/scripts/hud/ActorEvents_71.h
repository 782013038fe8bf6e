#pragma once

#include <string>

#include "scripts/hud/HudSheet.h"

namespace com::brevant::graphics {
class BitmapWrapper;
}

namespace scripts {

// The flip-speed icon, and the trick-memory pictures on the display: the
// memory picture while a trick is kept, the lock picture in its place while
// the memory is locked, never both.
class ActorEvents_71 : public HudSheet {
public:
    static void describe(rt::ClassBuilder<ActorEvents_71>& c);

    explicit ActorEvents_71(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    std::string _trickSTATE;
    std::string _rotationSTATE;
    double _ROTMOD = 0;
    bool _NOLLIE = false;
    bool _isMIRROR = false;
    double _DIRECTION = 0;
    bool _SWITCHSTANCE = false;
    bool _ANIMRegNol = false;
    double _IconRotationON = 0;
    std::string _StanceShowed;
    std::string _TrickDone;
    bool _GHOST = false;
    rt::Ref<com::brevant::graphics::BitmapWrapper> _imgInstTrickMem;
    rt::Ref<com::brevant::graphics::BitmapWrapper> _imgInstTrickMenLock;
    bool _IMGisATTACHED = false;
    bool _TRICKMEMORY = false;
    bool _TRICKMEMLOCK = false;
    bool _LOCKisATTCHED = false;
    std::string _FlipSpeedSTATE;

protected:
    void copyFrom(Actor& player) override;
    void rule() override;

private:
    void removeMemory();
    void removeLock();
};

}  // namespace scripts
