/*
 * Finds the map tile under the player in every step and derives the ground height and ramp
 * direction from it. Pixel positions become a tile and a place within it, the tile gives an index
 * into the map lists, and tileKind turns the tile set into a direction or a height. step then
 * works out the height of ramps, and mapEdge moves a player at the border back inside. The results
 * stay in attributes, where other behaviours can read them.
 */
#include "scripts/movement/Design_31_31_GROUND.h"

#include <cmath>

#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {

using com::brevant::behavior::ActorScript;

}  // namespace

Design_31_31_GROUND::Design_31_31_GROUND(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

// The scene size has to be known before the first step, since the tile index and the border tests
// use it; step doesn't read it again.
void Design_31_31_GROUND::init() {
    set("_GroundState", _GroundState, "flat");
    set("_TransTYPE", _TransTYPE, "none");
    set("_SceneWidth", _SceneWidth, gameNumber(gameattr::Scene_Width));
    set("_SceneHeight", _SceneHeight, gameNumber(gameattr::Scene_Height));
    everyStep(&Design_31_31_GROUND::step);
}

void Design_31_31_GROUND::step() {
    // Tiles are 32 pixels wide and high. At x 100 and y 70 the tile is column 3, row 2, and the
    // place within it is 0.125 and 0.1875.
    const double x = actorX(), y = actorY();
    set("_PlayerPOSX", _PlayerPOSX, std::floor(x / 32));
    set("_PlayerPOSY", _PlayerPOSY, std::floor(y / 32));
    set("_PlayerInTilePOSX", _PlayerInTilePOSX, x / 32 - _PlayerPOSX);
    set("_PlayerInTilePOSY", _PlayerInTilePOSY, y / 32 - _PlayerPOSY);
    // The lists hold the map row by row. With a width of 50, column 3 of row 2 is item 103, its
    // front neighbour 104 and its lower one 153.
    const double i = std::trunc(_PlayerPOSX + _PlayerPOSY * _SceneWidth);
    set("_CurrentTileSET", _CurrentTileSET, gameListNumber(gameattr::MAP_TileSET, i));
    set("_CurrentTileID", _CurrentTileID, gameListNumber(gameattr::MAP_TileID, i));
    set("_FrontTileSET", _FrontTileSET, gameListNumber(gameattr::MAP_TileSET, i + 1));
    set("_DownTileSET", _DownTileSET, gameListNumber(gameattr::MAP_TileSET, i + _SceneWidth));
    set("_BackTileSET", _BackTileSET, gameListNumber(gameattr::MAP_TileSET, i - 1));
    set("_UpTileSET", _UpTileSET, gameListNumber(gameattr::MAP_TileSET, i - _SceneWidth));
    set("_GroundState", _GroundState, 28 < _CurrentTileSET && _CurrentTileSET < 50 ? "trans" : "flat");
    // This must come after the neighbours are read, which the corners need, and before the ramp
    // heights, which depend on _TransTYPE.
    tileKind();
    // A ramp runs between -16 * L and 16 less. With L at 1 and X at 0.25, "left" gives 4 - 16 - 16
    // = -28 and "right" gives -16 - 4 = -20. With "none" the height set by tileKind stands.
    const double X = _PlayerInTilePOSX, Y = _PlayerInTilePOSY, L = _CurrentTileID;
    if (_TransTYPE == "left") set("_GROUND", _GROUND, 16 * X - 16 * L - 16);
    else if (_TransTYPE == "right") set("_GROUND", _GROUND, -16 * L - 16 * X);
    else if (_TransTYPE == "up") set("_GROUND", _GROUND, 16 * Y - 16 * L - 16);
    else if (_TransTYPE == "down") set("_GROUND", _GROUND, -16 * L - 16 * Y);
    // Comes last, so after a move the tile values still describe the old place until the next
    // step.
    mapEdge();
}

// A kind that no branch names leaves _TransTYPE and _GROUND as the previous step had them. Ramp
// kinds set only the direction; their height follows in step.
void Design_31_31_GROUND::tileKind() {
    const double kind = _CurrentTileSET, X = _PlayerInTilePOSX, Y = _PlayerInTilePOSY, L = _CurrentTileID;
    const double flat = -16 * L, stepUp = 16 - 16 * L;
    if (kind == 27 || kind == 28) {
        set("_GROUND", _GROUND, flat);
        set("_TransTYPE", _TransTYPE, "none");
    } else if (kind == 54) {
        set("_GROUND", _GROUND, X > 0.5 ? flat : stepUp);
        set("_TransTYPE", _TransTYPE, "none");
    } else if (kind == 57) {
        set("_GROUND", _GROUND, Y > 0.5 ? flat : stepUp);
        set("_TransTYPE", _TransTYPE, "none");
    } else if (kind == 56) {
        set("_GROUND", _GROUND, X <= 0.5 && Y <= 0.5 ? stepUp : flat);
        set("_TransTYPE", _TransTYPE, "none");
    } else if (kind == 38) {
        set("_TransTYPE", _TransTYPE, "left");
    } else if (kind == 39) {
        set("_TransTYPE", _TransTYPE, "right");
    } else if (kind == 40) {
        set("_TransTYPE", _TransTYPE, "up");
    } else if (kind == 41) {
        set("_TransTYPE", _TransTYPE, "down");
    } else if (kind >= 42 && kind <= 45) {
        // A corner joins two ramp directions along a diagonal; side A is where the test holds.
        struct Corner {
            bool sideA;
            const char *a, *b;
            bool swapped;
        };
        Corner c;
        if (kind == 42) c = {X < 1 - Y, "left", "down", _BackTileSET == 41 && _DownTileSET == 38};
        else if (kind == 43) c = {X < Y, "down", "right", _FrontTileSET == 41 && _DownTileSET == 39};
        else if (kind == 44) c = {X < Y, "left", "up", _UpTileSET == 38 && _BackTileSET == 40};
        else c = {X < 1 - Y, "up", "right", _FrontTileSET == 40 && _UpTileSET == 39};
        // Swapped neighbours exchange the two directions. For kind 42 at X 0.2 and Y 0.3 the test
        // 0.2 < 0.7 holds and gives "left"; with set 41 behind and 38 below it gives "down".
        bool first = c.sideA != c.swapped;
        set("_TransTYPE", _TransTYPE, first ? c.a : c.b);
    }
}

// A player within 5 pixels of the border is put one tile inward: with a width of 50, an x of 1597
// is above 1595 and becomes 1565. x is tested first, so in a corner y has to wait for the next
// step.
void Design_31_31_GROUND::mapEdge() {
    com::brevant::models::Actor* a = body();
    if (!a) return;
    double x = actorX();
    if (x < 5) {
        a->setX(x + 32);
    } else if (x > 32 * _SceneWidth - 5) {
        a->setX(x - 32);
    } else {
        double y = actorY();
        if (y < 5) a->setY(y + 32);
        else if (y > 32 * _SceneHeight - 5) a->setY(y - 32);
        else return;
    }
    // Reached only after a move. A ghost is spared the bail but still gets the messages below and
    // loses its speed.
    if (!flag(attr::input::GHOST)) {
        tell("PHYSIC", msg::BAIL);
        write(attr::physic::txtBAILType, "map edge");
    }
    tell("PHYSIC", msg::DIR);
    tell("GRIND", msg::CLEAR);
    write(attr::speed::SPEED, 0);
}

void Design_31_31_GROUND::describe(rt::ClassBuilder<Design_31_31_GROUND>& c) {
    using T = Design_31_31_GROUND;
    c.name("scripts.Design_31_31_GROUND")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_SceneWidth", "Scene_Width", &T::_SceneWidth)
        .attribute("_SceneHeight", "Scene_Height", &T::_SceneHeight)
        .attribute("_PlayerPOSX", "Player_POSX", &T::_PlayerPOSX)
        .attribute("_PlayerPOSY", "Player_POSY", &T::_PlayerPOSY)
        .attribute("_CurrentTileSET", "Current_TileSET", &T::_CurrentTileSET)
        .attribute("_CurrentTileID", "Current_TileID", &T::_CurrentTileID)
        .attribute("_GROUND", "GROUND", &T::_GROUND)
        .attribute("_PlayerInTilePOSX", "PlayerInTile_POSX", &T::_PlayerInTilePOSX)
        .attribute("_PlayerInTilePOSY", "PlayerInTile_POSY", &T::_PlayerInTilePOSY)
        .attribute("_TransTYPE", "Trans_TYPE", &T::_TransTYPE)
        .attribute("_FrontTileSET", "Front_TileSET", &T::_FrontTileSET)
        .attribute("_DownTileSET", "Down_TileSET", &T::_DownTileSET)
        .attribute("_BackTileSET", "Back_TileSET", &T::_BackTileSET)
        .attribute("_UpTileSET", "Up_TileSET", &T::_UpTileSET)
        .attribute("_GroundState", "Ground_State", &T::_GroundState)
        .attribute("_isGROUNDED", "isGROUNDED", &T::_isGROUNDED);
}

}  // namespace scripts
