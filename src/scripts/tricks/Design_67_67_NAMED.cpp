/*
 * Makes the class known to the runtime by name, with a factory and a table that ties attribute
 * names to C++ members, and gives it empty behaviour. All the work is in describe; init and
 * forwardMessage have empty bodies, so an instance keeps its members' starting values until
 * something sets them through the registered names or directly.
 */
#include "scripts/tricks/Design_67_67_NAMED.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

// The owner reference is handed straight on to ActorScript; this class keeps no copy of its own.
Design_67_67_NAMED::Design_67_67_NAMED(rt::Ref<rt::Object> owner) : ActorScript(std::move(owner)) {}

void Design_67_67_NAMED::init() {}

// The parameter has no name because the message is dropped. The base's version is not called from
// here either, so nothing it might do with a message happens for this behaviour.
void Design_67_67_NAMED::forwardMessage(const std::string&) {}

// Each entry gives an attribute name with a leading underscore, a second name and the member that
// holds the value. Both names are plain strings that the compiler can't check against the member,
// so renaming a member leaves them as they are, and changing a string changes what lookups by name
// find.
void Design_67_67_NAMED::describe(rt::ClassBuilder<Design_67_67_NAMED>& c) {
    using T = Design_67_67_NAMED;
    // For three entries the member is named differently from the strings: "180GRIND" is grind180
    // and "180or360" is turn180or360, since a C++ name can't begin with a digit, and "bail" is
    // bailText.
    c.name("scripts.Design_67_67_NAMED")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_TrickSTATE", "TrickSTATE", &T::TrickSTATE)
        .attribute("_TRICKNAMED", "TRICK_NAMED", &T::TRICKNAMED)
        .attribute("_RotationSTATE", "RotationSTATE", &T::RotationSTATE)
        .attribute("_STANCENAMED", "STANCE_NAMED", &T::STANCENAMED)
        .attribute("_startDIR", "startDIR", &T::startDIR)
        .attribute("_180GRIND", "180GRIND", &T::grind180)
        .attribute("_ROTATION", "ROTATION", &T::ROTATION)
        .attribute("_ROTSIDE", "ROT_SIDE", &T::ROTSIDE)
        .attribute("_LeftPressure", "Left_Pressure", &T::LeftPressure)
        .attribute("_RotationMOD", "Rotation_MOD", &T::RotationMOD)
        .attribute("_RightPressure", "Right_Pressure", &T::RightPressure)
        .attribute("_INVERTTRICK", "INVERT_TRICK", &T::INVERTTRICK)
        .attribute("_INVERTSHUV", "INVERT_SHUV", &T::INVERTSHUV)
        .attribute("_startTRICK", "startTRICK", &T::startTRICK)
        .attribute("_STANCESHOWED", "STANCE_SHOWED", &T::STANCESHOWED)
        .attribute("_DROP", "DROP", &T::DROP)
        .attribute("_MANUALSTATE", "MANUAL_STATE", &T::MANUALSTATE)
        .attribute("_MANUALBOOL", "MANUAL_BOOL", &T::MANUALBOOL)
        .attribute("_TRICKDONE", "TRICK_DONE", &T::TRICKDONE)
        .attribute("_MANUALDROP", "MANUAL_DROP", &T::MANUALDROP)
        .attribute("_MANUALCOMBO", "MANUAL_COMBO", &T::MANUALCOMBO)
        .attribute("_txtManualMEMORY", "txt_ManualMEMORY", &T::txtManualMEMORY)
        .attribute("_isGrinding", "isGrinding", &T::isGrinding)
        .attribute("_GRINDBOOL", "GRIND_BOOL", &T::GRINDBOOL)
        .attribute("_MANUALWAIT", "MANUAL_WAIT", &T::MANUALWAIT)
        .attribute("_RotSideNUM", "RotSide_NUM", &T::RotSideNUM)
        .attribute("_SLIDEOUT", "SLIDE_OUT", &T::SLIDEOUT)
        .attribute("_180or360", "180or360", &T::turn180or360)
        .attribute("_StuckAddedROT", "Stuck_AddedROT", &T::StuckAddedROT)
        .attribute("_GRINDOUT", "GRIND_OUT", &T::GRINDOUT)
        .attribute("_SLOWBOARD", "SLOW_BOARD", &T::SLOWBOARD)
        .attribute("_txtShiftySIDE", "txt_Shifty_SIDE", &T::txtShiftySIDE)
        .attribute("_TrickmapVALUE", "Trick_mapVALUE", &T::TrickmapVALUE)
        .attribute("_CharPosMOD", "CharPos_MOD", &T::CharPosMOD)
        .attribute("_bail", "bail", &T::bailText)
        .attribute("_BOARDINCR", "BOARD_INCR", &T::BOARDINCR)
        .attribute("_BOARDHANG", "BOARD_HANG", &T::BOARDHANG)
        .attribute("_isBAILING", "isBAILING", &T::isBAILING)
        .attribute("_BAILCOUNTER", "BAIL_COUNTER", &T::BAILCOUNTER)
        .attribute("_CharPosPROG", "CharPos_PROG", &T::CharPosPROG)
        .attribute("_TrickmapUNLOCK", "Trick_mapUNLOCK", &T::TrickmapUNLOCK)
        .attribute("_INVERTROT", "INVERT_ROT", &T::INVERTROT)
        .attribute("_txtTrickGrind", "txt_TrickGrind", &T::txtTrickGrind)
        .attribute("_CHECKINVERT", "CHECK_INVERT", &T::CHECKINVERT);
}

}  // namespace scripts
