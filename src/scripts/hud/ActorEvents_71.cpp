/*
 * Shows the trick state as a frame of the sheet and, beside it, at most one of two pictures for
 * trick memory and its lock. init() creates both pictures once, and rule() only attaches and
 * removes them. Two flags record which picture is on the display, so rule() acts on changes and
 * doesn't attach again at every update. Both pictures share one position, which is why the lock
 * replaces the memory picture.
 */
#include "scripts/hud/ActorEvents_71.h"

#include "DataUtils.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "runtime/ClassBuilder.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;

// Where both pictures go on the display.
constexpr int PICTURE_X = 70;
constexpr int PICTURE_Y = 610;
}  // namespace

ActorEvents_71::ActorEvents_71(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_71::init() {
    anchor();
    toTop();
    stanceGrowth();
    set("_imgInstTrickMem", _imgInstTrickMem,
        BitmapWrapper::fromImage(DataUtils::getImageData("menu/ui_trickmem.png")));
    set("_imgInstTrickMenLock", _imgInstTrickMenLock,
        BitmapWrapper::fromImage(DataUtils::getImageData("menu/ui_trickmemlock.png")));
    follow();
}

void ActorEvents_71::copyFrom(Actor& p) {
    copy(p, attr::input::GHOST, "_GHOST", _GHOST);
    copy(p, attr::input::MEMORY, "_TRICKMEMORY", _TRICKMEMORY);
    copy(p, attr::input::MEMORYLOCK, "_TRICKMEMLOCK", _TRICKMEMLOCK);
    copy(p, attr::input::FlipSpeedSTATE, "_FlipSpeedSTATE", _FlipSpeedSTATE);
    copy(p, attr::input::TrickSTATE, "_trickSTATE", _trickSTATE);
}

void ActorEvents_71::removeMemory() {
    // The picture and its flag change together. A flag left true would keep rule() from attaching
    // the picture again.
    Script::removeImage(_imgInstTrickMem);
    set("_IMGisATTACHED", _IMGisATTACHED, false);
}

void ActorEvents_71::removeLock() {
    Script::removeImage(_imgInstTrickMenLock);
    set("_LOCKisATTCHED", _LOCKisATTCHED, false);
}

void ActorEvents_71::rule() {
    if (_GHOST) {
        hide();
        // The pictures are attached to the display apart from this actor, so hiding the actor
        // doesn't take them away. Clearing their flags lets rule() bring them back after free
        // roam.
        if (_IMGisATTACHED) removeMemory();
        if (_LOCKisATTCHED) removeLock();
        return;
    }
    show();
    // With a trick chosen, "fast" gives frame 2, "slow" gives 3 and any other flip speed gives 1.
    if (_trickSTATE == "none") frame(0);
    else frame(_FlipSpeedSTATE == "fast" ? 2 : _FlipSpeedSTATE == "slow" ? 3 : 1);

    if (_TRICKMEMLOCK && !_LOCKisATTCHED) {
        // The memory picture has to go first because the lock is drawn in the same place. The lock
        // needs no active memory to appear.
        if (_IMGisATTACHED) removeMemory();
        Script::attachImageToHUD(_imgInstTrickMenLock, PICTURE_X, PICTURE_Y);
        set("_LOCKisATTCHED", _LOCKisATTCHED, true);
    } else if (_TRICKMEMORY && !_LOCKisATTCHED && !_IMGisATTACHED) {
        // This is reached only while neither picture is attached, so the memory picture can't
        // cover the lock.
        Script::attachImageToHUD(_imgInstTrickMem, PICTURE_X, PICTURE_Y);
        set("_IMGisATTACHED", _IMGisATTACHED, true);
    }
    if (!_TRICKMEMORY && _IMGisATTACHED) removeMemory();
    // If the lock ends while memory stays on, the lock picture is still attached when the branches
    // above run, so only the removal happens now. The next call finds both flags false and
    // attaches the memory picture.
    if (!_TRICKMEMLOCK && _LOCKisATTCHED) removeLock();
}

void ActorEvents_71::describe(rt::ClassBuilder<ActorEvents_71>& c) {
    using T = ActorEvents_71;
    // Each field is registered under its own name and a second spelling, both tied to the same
    // member, so renaming a field means changing its entry here too.
    c.name("scripts.ActorEvents_71")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_trickSTATE", "trick_STATE", &T::_trickSTATE)
        .attribute("_rotationSTATE", "rotation_STATE", &T::_rotationSTATE)
        .attribute("_ROTMOD", "ROT_MOD", &T::_ROTMOD)
        .attribute("_NOLLIE", "NOLLIE", &T::_NOLLIE)
        .attribute("_isMIRROR", "isMIRROR", &T::_isMIRROR)
        .attribute("_DIRECTION", "DIRECTION", &T::_DIRECTION)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE)
        .attribute("_ANIMRegNol", "ANIM_RegNol", &T::_ANIMRegNol)
        .attribute("_IconRotationON", "IconRotation_ON", &T::_IconRotationON)
        .attribute("_StanceShowed", "Stance_Showed", &T::_StanceShowed)
        .attribute("_TrickDone", "Trick_Done", &T::_TrickDone)
        .attribute("_GHOST", "GHOST", &T::_GHOST)
        .attribute("_imgInstTrickMem", "imgInst_TrickMem", &T::_imgInstTrickMem)
        .attribute("_imgInstTrickMenLock", "imgInst_TrickMenLock", &T::_imgInstTrickMenLock)
        .attribute("_IMGisATTACHED", "IMG_isATTACHED", &T::_IMGisATTACHED)
        .attribute("_TRICKMEMORY", "TRICK_MEMORY", &T::_TRICKMEMORY)
        .attribute("_TRICKMEMLOCK", "TRICK_MEMLOCK", &T::_TRICKMEMLOCK)
        .attribute("_LOCKisATTCHED", "LOCK_isATTCHED", &T::_LOCKisATTCHED)
        .attribute("_FlipSpeedSTATE", "FlipSpeed_STATE", &T::_FlipSpeedSTATE);
}

}  // namespace scripts
