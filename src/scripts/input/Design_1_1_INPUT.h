/*
 * Declares a player behaviour that keeps its working state in public fields and splits the work
 * over private methods. Those methods return nothing, so a value that one of them computes reaches
 * another through a field or through the engine. The numbers start at 0, the flags at false and
 * the strings empty, and the image reference starts with nothing attached to it.
 */
#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace com::brevant::graphics {
// A forward declaration is enough because the class is named here just as the target of a
// reference; source that creates or uses the image needs the full header.
class BitmapWrapper;
}

namespace scripts {

// The player's controls: turns the named controls into pressures, an action
// state, a bumper state and trick choices every step, and runs the zoom
// cycle, the trick memory, free roam and the spawn point.
class Design_1_1_INPUT : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_1_1_INPUT>& c);

    // The owner may be left out, in which case the base class receives a null reference.
    explicit Design_1_1_INPUT(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    // Its text form is the bare class name, without the package.
    std::string toString() const override;
    void _customEvent_ghost();
    void _customEvent_trick();

    std::string _inputtext;
    double _LeftPressure = 0;
    double _RightPressure = 0;
    double _AnalogSensitivity = 0;
    double _INPUTState = 0;
    double _BUMPERState = 0;
    double _RAnalogLeft = 0;
    double _RAnalogRight = 0;
    double _RAnalogUp = 0;
    double _RAnalogDown = 0;
    std::string _TrickSTATE;
    double _AnalogTrickNUM = 0;
    double _REALBumper = 0;
    bool _PUMP = false;
    bool _FASTROT = false;
    std::string _RotationSTATE;
    double _AirFastTurn = 0;
    std::string _TrickMEMORY;
    std::string _RotationMEMORY;
    bool _MEMORY = false;
    bool _GHOST = false;
    double _GhostRight = 0;
    double _GhostLeft = 0;
    double _GhostAnalogStart = 0;
    double _GhostSpeed = 0;
    double _GhostDirection = 0;
    double _GhostLT = 0;
    double _GhostRT = 0;
    double _GhostMEMDIR = 0;
    double _GhostMEMPOSX = 0;
    double _GhostMEMPOSY = 0;
    double _GhostMEMHEIGHT = 0;
    double _zoomstate = 0;
    bool _ZOOMED = false;
    double _ZoomNumber = 0;
    double _testanlge = 0;
    double _Zoom1 = 0;
    double _Zoom2 = 0;
    double _Zoom3 = 0;
    bool _imgisAttached = false;
    rt::Ref<com::brevant::graphics::BitmapWrapper> _imgInstSpawner;
    double _GhostIMGPOSX = 0;
    double _GhostIMGPOSY = 0;
    bool _GhostMEMSTANCE = false;
    bool _MEMORYLOCK = false;
    double _NUMMemoryTimer = 0;
    bool _MEMORYLockHOLD = false;
    bool _NoUNGHOST = false;
    double _UpPressure = 0;
    double _REPLAYFrame = 0;
    bool _REPLAYisSTART = false;
    std::string _FlipSpeedSTATE;
    std::string _FlipSpeedMEMORY;

private:
    void step();
    void onKeyG(bool isPressed);
    void zoomCycle();
    void controls();
    void trickChoice();
    void trickMemory();
    void actionState();
    void bumpers();
    void speedChoices();
    void freeRoam();
    void storeOrRespawn();
    void storeFirstSpawn();
    void showMarker();
    void hideMarker();
    // Being const, it cannot update _zoomstate, _ZOOMED or _ZoomNumber, so its caller has to keep
    // those in line with the zoom it passes.
    void setEngineZoom(double zoom) const;
};

}  // namespace scripts
