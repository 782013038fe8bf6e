/*
 * Declares a set of per-actor texts, flags and numbers that start empty, false or zero, and the
 * static describe that makes them reachable by name.
 */
#pragma once

#include <string>

#include "com/brevant/behavior/ActorScript.h"

namespace scripts {

// Only holds attributes: nothing reads or writes them, it registers no
// listener and answers no message, so an actor that carries it is unchanged.
class Design_67_67_NAMED : public com::brevant::behavior::ActorScript {
public:
    // A member added below stays invisible to lookups by name until describe lists it too.
    static void describe(rt::ClassBuilder<Design_67_67_NAMED>& c);

    // Explicit, so an object reference never turns into this behaviour by accident; the default
    // lets one be made without an owner.
    explicit Design_67_67_NAMED(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void forwardMessage(const std::string& message) override;

    std::string TrickSTATE;
    std::string TRICKNAMED;
    std::string RotationSTATE;
    std::string STANCENAMED;
    double startDIR = 0;
    // Registered under a name that starts with a digit, as is turn180or360.
    bool grind180 = false;
    double ROTATION = 0;
    std::string ROTSIDE;
    double LeftPressure = 0;
    double RotationMOD = 0;
    double RightPressure = 0;
    bool INVERTTRICK = false;
    bool INVERTSHUV = false;
    std::string startTRICK;
    std::string STANCESHOWED;
    bool DROP = false;
    std::string MANUALSTATE;
    bool MANUALBOOL = false;
    std::string TRICKDONE;
    bool MANUALDROP = false;
    bool MANUALCOMBO = false;
    std::string txtManualMEMORY;
    bool isGrinding = false;
    bool GRINDBOOL = false;
    bool MANUALWAIT = false;
    double RotSideNUM = 0;
    bool SLIDEOUT = false;
    // A text, unlike grind180, so it starts empty rather than false.
    std::string turn180or360;
    double StuckAddedROT = 0;
    bool GRINDOUT = false;
    bool SLOWBOARD = false;
    std::string txtShiftySIDE;
    std::string TrickmapVALUE;
    double CharPosMOD = 0;
    // Holds text; the flag isBAILING and the number BAILCOUNTER are separate members that nothing
    // here keeps in step with it.
    std::string bailText;
    double BOARDINCR = 0;
    double BOARDHANG = 0;
    bool isBAILING = false;
    double BAILCOUNTER = 0;
    double CharPosPROG = 0;
    std::string TrickmapUNLOCK;
    bool INVERTROT = false;
    std::string txtTrickGrind;
    bool CHECKINVERT = false;
};

}  // namespace scripts
