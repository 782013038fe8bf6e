/*
 * Gives compile-time names to behaviour attributes, each a behaviour name paired with a field
 * name, both string literals. The constants sit in one namespace per behaviour under
 * scripts::attr, and a namespace is reopened further down when another group of users needs more
 * of the same behaviour. Code that uses a constant such as attr::physic::HEIGHT gets both strings
 * together, so it cannot pair a field with the wrong owner. Nothing here runs or holds changing
 * state. The compiler checks the constant's name but not the text inside it, so a wrong literal in
 * this header still compiles.
 */
#pragma once

// The attributes one player behaviour reads or writes of another, each named
// once here, so a misspelt name fails to compile instead of reading null.
// Append-only: each behaviour's block lists what others use of it.

namespace scripts {

// A plain aggregate of two pointers filled in order by brace initialisation, so swapping the two
// strings would compile and name something else. It owns nothing: the literals live as long as the
// program, so a copy is cheap and stays valid.
struct AttributeRef {
    // The text that picks the behaviour. It need not resemble the enclosing namespace: padcursor
    // below uses "ActorEvents_116".
    const char* behavior;
    // The field's name with its leading underscore, which the constant's own name drops.
    const char* field;
};

namespace attr {

namespace input {
// LeftPressure and RightPressure also exist in turn, where they name TURN's own fields of the same
// spelling. The namespace decides which one is meant, so keep the qualifier: importing both
// namespaces would make the bare name ambiguous.
inline constexpr AttributeRef LeftPressure{"INPUT", "_LeftPressure"};
inline constexpr AttributeRef RightPressure{"INPUT", "_RightPressure"};
inline constexpr AttributeRef UpPressure{"INPUT", "_UpPressure"};
inline constexpr AttributeRef AnalogSensitivity{"INPUT", "_AnalogSensitivity"};
inline constexpr AttributeRef INPUTState{"INPUT", "_INPUTState"};
// One of three constants with this name. input, physic and grind each have one, for the fields of
// INPUT, PHYSIC and GRIND, so changing one leaves the other two as they were.
inline constexpr AttributeRef BUMPERState{"INPUT", "_BUMPERState"};
inline constexpr AttributeRef FASTROT{"INPUT", "_FASTROT"};
inline constexpr AttributeRef GHOST{"INPUT", "_GHOST"};
inline constexpr AttributeRef GhostSpeed{"INPUT", "_GhostSpeed"};
inline constexpr AttributeRef GhostDirection{"INPUT", "_GhostDirection"};
// Capitals vary from field to field, as TrickSTATE here and GroundState in ground show. Copy a
// spelling exactly instead of inferring it from a neighbour.
inline constexpr AttributeRef TrickSTATE{"INPUT", "_TrickSTATE"};
inline constexpr AttributeRef RotationSTATE{"INPUT", "_RotationSTATE"};
inline constexpr AttributeRef FlipSpeedSTATE{"INPUT", "_FlipSpeedSTATE"};
}  // namespace input

namespace physic {
// physic continues in two later blocks. They form one scope, so repeating a constant in a later
// block is a redefinition error; search the whole header before adding one.
inline constexpr AttributeRef HEIGHT{"PHYSIC", "_HEIGHT"};
inline constexpr AttributeRef isGrounded{"PHYSIC", "_isGrounded"};
inline constexpr AttributeRef isBAILING{"PHYSIC", "_isBAILING"};
inline constexpr AttributeRef BAILEND{"PHYSIC", "_BAILEND"};
inline constexpr AttributeRef BAILAIR{"PHYSIC", "_BAILAIR"};
inline constexpr AttributeRef BAILCHECK{"PHYSIC", "_BAILCHECK"};
inline constexpr AttributeRef MANUAL{"PHYSIC", "_MANUAL"};
inline constexpr AttributeRef MANUALtext{"PHYSIC", "_MANUALtext"};
inline constexpr AttributeRef DUCKING{"PHYSIC", "_DUCKING"};
inline constexpr AttributeRef land{"PHYSIC", "_land"};
inline constexpr AttributeRef LANDtext{"PHYSIC", "_LANDtext"};
// jump stands for the field "_jump" alone. JUMPTimer and JUMPtextSTATE, in the next physic block,
// are fields of their own.
inline constexpr AttributeRef jump{"PHYSIC", "_jump"};
inline constexpr AttributeRef hang{"PHYSIC", "_hang"};
inline constexpr AttributeRef fall{"PHYSIC", "_fall"};
inline constexpr AttributeRef txtBAILType{"PHYSIC", "_txtBAILType"};
inline constexpr AttributeRef BUMPERState{"PHYSIC", "_BUMPERState"};
inline constexpr AttributeRef FAKIEDROP{"PHYSIC", "_FAKIEDROP"};
}  // namespace physic

namespace turn {
// TURN has three fields with similar names: this one, DIRECTIONDISPLAY and SHADOWDirection further
// down. Each compiles in place of the others.
inline constexpr AttributeRef DIRECTION{"TURN", "_DIRECTION"};
inline constexpr AttributeRef LeftPressure{"TURN", "_LeftPressure"};
inline constexpr AttributeRef RightPressure{"TURN", "_RightPressure"};
inline constexpr AttributeRef SWITCHSTANCE{"TURN", "_SWITCHSTANCE"};
inline constexpr AttributeRef isFAKIE{"TURN", "_isFAKIE"};
inline constexpr AttributeRef NOLLIE{"TURN", "_NOLLIE"};
inline constexpr AttributeRef ROTATION{"TURN", "_ROTATION"};
inline constexpr AttributeRef CHANGESTANCE{"TURN", "_CHANGESTANCE"};
inline constexpr AttributeRef landbool{"TURN", "_landbool"};
}  // namespace turn

namespace speed {
inline constexpr AttributeRef SPEED{"SPEED", "_SPEED"};
inline constexpr AttributeRef MAXSPEED{"SPEED", "_MAXSPEED"};
inline constexpr AttributeRef SPEEDLIMIT{"SPEED", "_SPEEDLIMIT"};
inline constexpr AttributeRef PUSHALL{"SPEED", "_PUSHALL"};
inline constexpr AttributeRef SLOWALL{"SPEED", "_SLOWALL"};
// SLOWtextState and textSLOW are two distinct SPEED fields. Both have the same type here, so the
// compiler cannot notice when one is used for the other.
inline constexpr AttributeRef SLOWtextState{"SPEED", "_SLOWtextState"};
inline constexpr AttributeRef textSLOW{"SPEED", "_textSLOW"};
inline constexpr AttributeRef ONSPOT{"SPEED", "_ONSPOT"};
inline constexpr AttributeRef OnSpotSTATE{"SPEED", "_OnSpotSTATE"};
inline constexpr AttributeRef OnSpotTIMER{"SPEED", "_OnSpotTIMER"};
}  // namespace speed

namespace ground {
inline constexpr AttributeRef GROUND{"GROUND", "_GROUND"};
// physic has a TransTYPE as well, in its second block. This one reads GROUND's field, that one
// PHYSIC's.
inline constexpr AttributeRef TransTYPE{"GROUND", "_TransTYPE"};
inline constexpr AttributeRef GroundState{"GROUND", "_GroundState"};
// Not to be mixed up with TileSET and RAILTileSET, which belong to GRIND.
inline constexpr AttributeRef CurrentTileSET{"GROUND", "_CurrentTileSET"};
}  // namespace ground

namespace trans {
inline constexpr AttributeRef DirectionRATIO{"TRANS", "_DirectionRATIO"};
}  // namespace trans

namespace rail {
inline constexpr AttributeRef CurrentTileIDRAIL{"RAIL", "_CurrentTileIDRAIL"};
inline constexpr AttributeRef HEIGHTCollision{"RAIL", "_HEIGHTCollision"};
inline constexpr AttributeRef RAILANGLE{"RAIL", "_RAILANGLE"};
// The field "_BAIL" of RAIL. It is separate from isBAILING in physic and from the message
// msg::BAIL, which is a bare string and not an AttributeRef.
inline constexpr AttributeRef BAIL{"RAIL", "_BAIL"};
}  // namespace rail

namespace grind {
inline constexpr AttributeRef isGrinding{"GRIND", "_isGrinding"};
inline constexpr AttributeRef canGRIND{"GRIND", "_canGRIND"};
inline constexpr AttributeRef txtGrindSlide{"GRIND", "_txtGrindSlide"};
// The one constant whose name is not simply the field without its underscore. The field is
// "_180GRIND", and a C++ identifier cannot begin with a digit, so the number moves to the end.
inline constexpr AttributeRef GRIND180{"GRIND", "_180GRIND"};
inline constexpr AttributeRef FAKIEFIFTY{"GRIND", "_FAKIEFIFTY"};
inline constexpr AttributeRef GrindFALL{"GRIND", "_GrindFALL"};
inline constexpr AttributeRef GrindTIMER{"GRIND", "_GrindTIMER"};
inline constexpr AttributeRef TRICKGrind{"GRIND", "_TRICKGrind"};
inline constexpr AttributeRef OVERDETECT{"GRIND", "_OVERDETECT"};
inline constexpr AttributeRef isRAILING{"GRIND", "_isRAILING"};
inline constexpr AttributeRef STUCK{"GRIND", "_STUCK"};
inline constexpr AttributeRef NUMGrindOut{"GRIND", "_NUMGrindOut"};
inline constexpr AttributeRef TileSET{"GRIND", "_TileSET"};
}  // namespace grind

namespace anim {
inline constexpr AttributeRef ActorSTATE{"ANIM", "_ActorSTATE"};
inline constexpr AttributeRef POSX{"ANIM", "_POSX"};
inline constexpr AttributeRef POSY{"ANIM", "_POSY"};
inline constexpr AttributeRef BAILENDFrame{"ANIM", "_BAILENDFrame"};
inline constexpr AttributeRef duckTIMER{"ANIM", "_duckTIMER"};
inline constexpr AttributeRef TURNAnimNUM{"ANIM", "_TURNAnimNUM"};
}  // namespace anim

namespace sound {
// SOUND's own field; physic::DuckingTIME has the same field text but the owner PHYSIC.
inline constexpr AttributeRef DuckingTIME{"SOUND", "_DuckingTIME"};
}  // namespace sound

namespace timer {
inline constexpr AttributeRef ChallengeSTATE{"TIMER", "_ChallengeSTATE"};
// TIMER and GAP each have a "_RotSIDE", which is why the gap namespace below repeats this name.
inline constexpr AttributeRef RotSIDE{"TIMER", "_RotSIDE"};
}  // namespace timer

namespace gap {
inline constexpr AttributeRef RotSIDE{"GAP", "_RotSIDE"};
}  // namespace gap

// --- what the trick and grind behaviours use of the others, and the others of TRICKS ---
namespace physic {
inline constexpr AttributeRef DuckingTIME{"PHYSIC", "_DuckingTIME"};
inline constexpr AttributeRef JumpTransBOOST{"PHYSIC", "_JumpTransBOOST"};
inline constexpr AttributeRef SpeedRatio{"PHYSIC", "_SpeedRatio"};
inline constexpr AttributeRef TransTYPE{"PHYSIC", "_TransTYPE"};
inline constexpr AttributeRef HeightINCRjump{"PHYSIC", "_HeightINCRjump"};
inline constexpr AttributeRef FALLtime{"PHYSIC", "_FALLtime"};
inline constexpr AttributeRef grindOUTtext{"PHYSIC", "_grindOUTtext"};
inline constexpr AttributeRef grindOUTMEM{"PHYSIC", "_grindOUTMEM"};
inline constexpr AttributeRef JUMPtextSTATE{"PHYSIC", "_JUMPtextSTATE"};
inline constexpr AttributeRef JUMPTimer{"PHYSIC", "_JUMPTimer"};
inline constexpr AttributeRef FORCEDLAND{"PHYSIC", "_FORCEDLAND"};
// The INPUT prefix is part of the field's name. The owner is PHYSIC, so the constant belongs here
// and not in input.
inline constexpr AttributeRef INPUTDuckingTIME{"PHYSIC", "_INPUTDuckingTIME"};
inline constexpr AttributeRef FAKIEJUMP{"PHYSIC", "_FAKIEJUMP"};
// A second field beside FAKIEJUMP, not a replacement for it; the two differ by the final digit
// alone.
inline constexpr AttributeRef FAKIEJUMP2{"PHYSIC", "_FAKIEJUMP2"};
}  // namespace physic
namespace turn {
inline constexpr AttributeRef DIRECTIONDISPLAY{"TURN", "_DIRECTIONDISPLAY"};
inline constexpr AttributeRef STUCKLAND{"TURN", "_STUCKLAND"};
}  // namespace turn
namespace speed {
inline constexpr AttributeRef UPHILLRAIL{"SPEED", "_UPHILLRAIL"};
}  // namespace speed
namespace rail {
inline constexpr AttributeRef RAILSIDE{"RAIL", "_RAILSIDE"};
inline constexpr AttributeRef RAILHEIGHT{"RAIL", "_RAILHEIGHT"};
}  // namespace rail
namespace anim {
inline constexpr AttributeRef DISPLAYBOARD{"ANIM", "_DISPLAYBOARD"};
}  // namespace anim
namespace tricks {
inline constexpr AttributeRef CURRENTTrick{"TRICKS", "_CURRENTTrick"};
inline constexpr AttributeRef CATCH{"TRICKS", "_CATCH"};
inline constexpr AttributeRef CATCHFLIP{"TRICKS", "_CATCHFLIP"};
inline constexpr AttributeRef FLIPorHEEL{"TRICKS", "_FLIPorHEEL"};
inline constexpr AttributeRef StartHeight{"TRICKS", "_StartHeight"};
inline constexpr AttributeRef BoardDIRECTION{"TRICKS", "_BoardDIRECTION"};
}  // namespace tricks

// --- what the trick timer reads of the others ---
namespace ground {
// The similarly named CurrentTileIDRAIL belongs to RAIL and sits in the rail namespace.
inline constexpr AttributeRef CurrentTileID{"GROUND", "_CurrentTileID"};
}  // namespace ground

// --- what the heads-up display reads of the player ---
namespace input {
inline constexpr AttributeRef MEMORY{"INPUT", "_MEMORY"};
inline constexpr AttributeRef MEMORYLOCK{"INPUT", "_MEMORYLOCK"};
}  // namespace input
namespace turn {
inline constexpr AttributeRef SHADOWDirection{"TURN", "_SHADOWDirection"};
inline constexpr AttributeRef SwitchingStanceTIMER{"TURN", "_SwitchingStanceTIMER"};
}  // namespace turn
namespace speed {
inline constexpr AttributeRef PUSHtextState{"SPEED", "_PUSHtextState"};
inline constexpr AttributeRef PUSHTimer{"SPEED", "_PUSHTimer"};
inline constexpr AttributeRef SLOWTimer{"SPEED", "_SLOWTimer"};
}  // namespace speed
namespace grind {
inline constexpr AttributeRef BUMPERState{"GRIND", "_BUMPERState"};
inline constexpr AttributeRef txtPossibleSIDE{"GRIND", "_txtPossibleSIDE"};
}  // namespace grind
namespace timer {
inline constexpr AttributeRef TIMERisON{"TIMER", "_TIMERisON"};
inline constexpr AttributeRef ChallengeCOUNTER{"TIMER", "_ChallengeCOUNTER"};
// Spelled Counter here but COUNTER in ChallengeCOUNTER above. The difference is in the field texts
// too, so evening out the case would name another field.
inline constexpr AttributeRef LASTChallengeCounter{"TIMER", "_LASTChallengeCounter"};
inline constexpr AttributeRef RandomChallenge{"TIMER", "_RandomChallenge"};
inline constexpr AttributeRef TrickTimer{"TIMER", "_TrickTimer"};
inline constexpr AttributeRef DefaultTrickTimer{"TIMER", "_DefaultTrickTimer"};
}  // namespace timer

// --- what the sound and scenery-mask behaviours read of the others ---
namespace rail {
inline constexpr AttributeRef PlayerInTILEPOSX{"RAIL", "_PlayerInTILEPOSX"};
inline constexpr AttributeRef PlayerInTILEPOSY{"RAIL", "_PlayerInTILEPOSY"};
}  // namespace rail

// --- what the animation behaviour reads of the others ---
namespace physic {
inline constexpr AttributeRef LANDTimer{"PHYSIC", "_LANDTimer"};
inline constexpr AttributeRef BAILDirection{"PHYSIC", "_BAILDirection"};
inline constexpr AttributeRef txtBAILSpeed{"PHYSIC", "_txtBAILSpeed"};
}  // namespace physic
namespace turn {
inline constexpr AttributeRef NUMChangeStance{"TURN", "_NUMChangeStance"};
inline constexpr AttributeRef txtBAILSide{"TURN", "_txtBAILSide"};
}  // namespace turn
namespace speed {
inline constexpr AttributeRef PUMPTRANS{"SPEED", "_PUMPTRANS"};
}  // namespace speed
namespace grind {
inline constexpr AttributeRef GRINDText{"GRIND", "_GRINDText"};
inline constexpr AttributeRef alttxtSIDECHECK{"GRIND", "_alttxtSIDECHECK"};
inline constexpr AttributeRef RAILTileSET{"GRIND", "_RAILTileSET"};
}  // namespace grind
namespace tricks {
inline constexpr AttributeRef TextFlipRotation{"TRICKS", "_TextFlipRotation"};
inline constexpr AttributeRef TextFlipAngle{"TRICKS", "_TextFlipAngle"};
inline constexpr AttributeRef TextDirection{"TRICKS", "_TextDirection"};
}  // namespace tricks

// Read or written by the menus and the loading screen.
namespace input {
inline constexpr AttributeRef zoomstate{"INPUT", "_zoomstate"};
}  // namespace input
namespace anim {
inline constexpr AttributeRef InstImgAnimFrame{"ANIM", "_InstImgAnimFrame"};
}  // namespace anim
namespace animcreate {
// The behaviour text is "ANIM_Create", a different owner from "ANIM", so these constants have a
// namespace of their own instead of joining anim.
inline constexpr AttributeRef CHOOSELOOK{"ANIM_Create", "_CHOOSELOOK"};
inline constexpr AttributeRef CLOTHSTATE{"ANIM_Create", "_CLOTHSTATE"};
}  // namespace animcreate
namespace padcursor {
// The behaviour text here equals the name of a class registered in GameClasses.cpp. The compiler
// does not tie the two together, so renaming the class would leave this string unchanged.
inline constexpr AttributeRef InputSetupCOUNTER{"ActorEvents_116", "_InputSetupCOUNTER"};
inline constexpr AttributeRef listButtonState{"ActorEvents_116", "_listButtonState"};
}  // namespace padcursor

}  // namespace attr
}  // namespace scripts
