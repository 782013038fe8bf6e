#include "scripts/movement/Design_81_81_RAIL.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {

using com::brevant::behavior::ActorScript;


}  // namespace

Design_81_81_RAIL::Design_81_81_RAIL(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void Design_81_81_RAIL::init() { everyStep(&Design_81_81_RAIL::step); }

void Design_81_81_RAIL::step() {
    set("_DIRECTION", _DIRECTION, num(attr::turn::DIRECTION));
    const double x = actorX(), y = actorY();
    set("_PlayerPOSX", _PlayerPOSX, std::floor(x / 32));
    set("_PlayerPOSY", _PlayerPOSY, std::floor(y / 32));
    set("_PlayerInTILEPOSX", _PlayerInTILEPOSX, x / 32 - _PlayerPOSX);
    set("_PlayerInTILEPOSY", _PlayerInTILEPOSY, y / 32 - _PlayerPOSY);
    auto probe = [this](const char* list) {
        return gameListNumber(list, std::trunc(_PlayerPOSX + gameNumber(gameattr::Scene_Width) * _PlayerPOSY));
    };
    set("_CurrentTileIDRAIL", _CurrentTileIDRAIL, probe(gameattr::MAP_TileID_RAIL));
    set("_CurrentTileID", _CurrentTileID, probe(gameattr::MAP_TileID));
    set("_CurrentTileSET", _CurrentTileSET, probe(gameattr::MAP_TileSET));
    if (_CurrentTileIDRAIL == -1) {
        if (_RAILANGLE != -1) {
            set("_RAILANGLE", _RAILANGLE, -1);
            set("_RAILSIDE", _RAILSIDE, "none");
        }
    } else {
        set("_RAILHEIGHT", _RAILHEIGHT, _CurrentTileIDRAIL < 6 ? 32 : 48);
        railTop();
        rt::Dynamic height = read(attr::physic::HEIGHT);
        if (!flag(attr::grind::isGrinding) && !flag(attr::input::GHOST) && !_BAIL && height.isNumber() &&
            height.toNumber() < _HEIGHTCollision) {
            set("_BAIL", _BAIL, true);
            tell("PHYSIC", msg::BAILRAIL);
            tell("SPEED", msg::CLEAR);
            write(attr::physic::txtBAILType, "height rail");
        }
    }
    if (_BAIL && _CurrentTileIDRAIL == -1) set("_BAIL", _BAIL, false);
}

void Design_81_81_RAIL::railTop() {
    const double id = _CurrentTileIDRAIL, d = _DIRECTION, h = _RAILHEIGHT, l = _CurrentTileID;
    const double X = _PlayerInTILEPOSX, Y = _PlayerInTILEPOSY, kind = _CurrentTileSET;
    if (3 <= id && id <= 8) {
        set("_RAILANGLE", _RAILANGLE, 1);
        if (between(90, d, 270) || between(-270, d, -90)) set("_RAILSIDE", _RAILSIDE, "back");
        else if (between(-90, d, 90) || d > 270 || d < -270) set("_RAILSIDE", _RAILSIDE, "front");
        if (id == 3 || id == 6) set("_COLLISION", _COLLISION, h - 16 * l);
        else if (id == 5 || id == 8) set("_COLLISION", _COLLISION, h + 16 * Y - 16 * l - 16);
        else if (id == 4 || id == 7)
            set("_COLLISION", _COLLISION, kind == 57 ? h + 32 - 16 * l - 32 * Y : h - 16 * l - 16 * Y);
        set("_HEIGHTCollision", _HEIGHTCollision, between(0.45, X, 0.55) ? _COLLISION : num(attr::ground::GROUND));
        return;
    }
    set("_RAILANGLE", _RAILANGLE, 0);
    if (between(0, d, 180) || between(-360, d, -180)) set("_RAILSIDE", _RAILSIDE, "down");
    else if (between(180, d, 360) || between(-180, d, 0)) set("_RAILSIDE", _RAILSIDE, "up");
    if (id == 0 || id == 9) set("_COLLISION", _COLLISION, h - 16 * l);
    else if (id == 1 || id == 10)
        set("_COLLISION", _COLLISION, h + 16 * X - 16 * l - 16);
    else if (id == 2 || id == 11)
        set("_COLLISION", _COLLISION, kind == 54 ? h + 32 - 16 * l - 32 * X : h - 16 * l - 16 * X);
    set("_HEIGHTCollision", _HEIGHTCollision, between(0.45, Y, 0.55) ? _COLLISION : num(attr::ground::GROUND));
}

void Design_81_81_RAIL::describe(rt::ClassBuilder<Design_81_81_RAIL>& c) {
    using T = Design_81_81_RAIL;
    c.name("scripts.Design_81_81_RAIL")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_CurrentTileIDRAIL", "Current_TileID_RAIL", &T::_CurrentTileIDRAIL)
        .attribute("_PlayerPOSX", "Player_POSX", &T::_PlayerPOSX)
        .attribute("_PlayerPOSY", "Player_POSY", &T::_PlayerPOSY)
        .attribute("_RAILANGLE", "RAIL_ANGLE", &T::_RAILANGLE)
        .attribute("_RAILHEIGHT", "RAIL_HEIGHT", &T::_RAILHEIGHT)
        .attribute("_PlayerInTILEPOSX", "Player_InTILE_POSX", &T::_PlayerInTILEPOSX)
        .attribute("_PlayerInTILEPOSY", "Player_InTILE_POSY", &T::_PlayerInTILEPOSY)
        .attribute("_COLLISION", "COLLISION", &T::_COLLISION)
        .attribute("_CurrentTileID", "Current_TileID", &T::_CurrentTileID)
        .attribute("_BAIL", "BAIL", &T::_BAIL)
        .attribute("_HEIGHTCollision", "HEIGHT_Collision", &T::_HEIGHTCollision)
        .attribute("_DIRECTION", "DIRECTION", &T::_DIRECTION)
        .attribute("_RAILSIDE", "RAIL_SIDE", &T::_RAILSIDE)
        .attribute("_CurrentTileSET", "Current_TileSET", &T::_CurrentTileSET);
}

}  // namespace scripts
