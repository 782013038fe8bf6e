/*
 * Places a shadow under the skater and picks its frame from a sheet laid out as five groups of 32
 * directions. copyFrom() takes position, direction and riding states from the player, and rule()
 * projects the position, decides on visibility, brings the direction into range and adds the start
 * of the ramp's group. A counter kept between updates delays the shadow after take-off. While the
 * board is drawn separately, its direction replaces the skater's.
 */
#include "scripts/hud/ActorEvents_36.h"

#include <cmath>

#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
// First frame of each ramp kind's group of 32 directions.
int groupStart(const std::string& trans) {
    if (trans == "none") return 0;
    if (trans == "down") return 32;
    if (trans == "left") return 64;
    if (trans == "right") return 96;
    if (trans == "up") return 128;
    // The -1 marks an unknown ramp name, and rule() then leaves the current frame alone.
    return -1;
}
}  // namespace

ActorEvents_36::ActorEvents_36(rt::Ref<rt::Object> owner) : HudSheet(std::move(owner)) {}

void ActorEvents_36::init() {
    if (Actor* a = body()) {
        a->makeAlwaysSimulate();
        // The shadow is mostly transparent and lies beneath the other actors, so it doesn't cover
        // the skater.
        if (a->view) a->view->alpha = 0.25;
        a->moveToBottom();
    }
    follow();
}

void ActorEvents_36::copyFrom(Actor& p) {
    set("_POSX", _POSX, p.getXCenter());
    set("_POSY", _POSY, p.getYCenter());
    copy(p, attr::ground::GROUND, "_POSZ", _POSZ);
    copy(p, attr::physic::isGrounded, "_isGrounded", _isGrounded);
    copy(p, attr::turn::SHADOWDirection, "_DIRECTION", _DIRECTION);
    auto board = attr::tricks::BoardDIRECTION;
    set("_BOARDDIR", _BOARDDIR, std::floor(rt::toNumber(p.getValue(board.behavior, board.field))));
    // The board direction above is rounded down because it becomes part of a frame number: 5.7
    // selects direction 5.
    copy(p, attr::anim::DISPLAYBOARD, "_DISPLAYBOARD", _DISPLAYBOARD);
    copy(p, attr::physic::isBAILING, "_isBailing", _isBailing);
    copy(p, attr::physic::MANUAL, "_MANUAL", _MANUAL);
    copy(p, attr::grind::isGrinding, "_isGrinding", _isGrinding);
    copy(p, attr::ground::TransTYPE, "_TRANSType", _TRANSType);
    copy(p, attr::physic::BAILEND, "_BAILEND", _BAILEND);
}

void ActorEvents_36::rule() {
    Actor* a = body();
    if (!a) return;
    // The map plane seen from its corner: x runs down-right, y down-left, height up.
    double h = gameNumber(gameattr::Scene_Height) * 32;
    // A skater at x 100, y 40 in a scene of height 10 lands at 60 + 320 - 20 = 360. The height
    // term shifts the view right, since x - y can be negative.
    a->setX((_POSX - _POSY) + h - 20);
    // Halving the sum flattens the map into the tilted view: the same skater at ground height 0
    // gets 70 - 0 - 30 = 40, and higher ground moves the shadow up.
    a->setY((_POSX + _POSY) / 2 - _POSZ - 30);

    if (_isGrounded || _isGrinding || _isBailing || _BAILEND) {
        hide();
        set("_1stFrametimer", _1stFrametimer, 0);
    } else {
        set("_1stFrametimer", _1stFrametimer, _1stFrametimer + 1);
        // The counter passes 3 on the fourth airborne step in a row. Touching ground or rail, or
        // bailing, resets it, so short hops show no shadow.
        if (_1stFrametimer > 3) show();
    }

    // A direction of -3 becomes 29, and 32 becomes 0. Both steps keep the number within its group
    // of 32; a 32 would otherwise select the first frame of the next ramp kind.
    if (_DIRECTION < 0) set("_DIRECTION", _DIRECTION, _DIRECTION + 32);
    if (_DIRECTION == 32) set("_DIRECTION", _DIRECTION, 0);

    double direction = _DIRECTION;
    if (_DISPLAYBOARD) {
        grow(gameFlag(gameattr::GOOFY) ? -1.5 : 1.5, 1.5);
        direction = _BOARDDIR;
    } else {
        // This restores the normal growth after a goofy board trick, which leaves a negative
        // horizontal value behind.
        grow(1.5, 1.5);
    }
    int start = groupStart(_TRANSType);
    // Direction 5 on a "left" ramp gives frame 64 + 5 = 69.
    if (start >= 0) frame(start + direction);
}

void ActorEvents_36::describe(rt::ClassBuilder<ActorEvents_36>& c) {
    using T = ActorEvents_36;
    c.name("scripts.ActorEvents_36")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<T>)
        .method("onUpdate", &T::onUpdate)
        .attribute("_DIRECTION", "DIRECTION", &T::_DIRECTION)
        .attribute("_POSX", "POS_X", &T::_POSX)
        .attribute("_POSY", "POS_Y", &T::_POSY)
        .attribute("_POSZ", "POS_Z", &T::_POSZ)
        .attribute("_GroundSTATE", "Ground_STATE", &T::_GroundSTATE)
        .attribute("_isGrounded", "isGrounded", &T::_isGrounded)
        .attribute("_isGrinding", "isGrinding", &T::_isGrinding)
        .attribute("_BOARDDIR", "BOARD_DIR", &T::_BOARDDIR)
        .attribute("_DISPLAYBOARD", "DISPLAY_BOARD", &T::_DISPLAYBOARD)
        .attribute("_isJumping", "isJumping", &T::_isJumping)
        .attribute("_1stFrametimer", "1stFrame_timer", &T::_1stFrametimer)
        .attribute("_WAIT", "WAIT", &T::_WAIT)
        .attribute("_isBailing", "isBailing", &T::_isBailing)
        .attribute("_FlipRotation", "Flip_Rotation", &T::_FlipRotation)
        .attribute("_MANUAL", "MANUAL", &T::_MANUAL)
        .attribute("_TRANSType", "TRANS_Type", &T::_TRANSType)
        .attribute("_BAILEND", "BAIL_END", &T::_BAILEND);
}

}  // namespace scripts
