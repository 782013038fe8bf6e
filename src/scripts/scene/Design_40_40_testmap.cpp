/*
 * Lays out the chosen map's ground once, when the scene starts, from a text list of picture names.
 * init hides tile layer 0, reads list.txt from the map's folder, and attaches the named pictures
 * to that layer while a column and a row counter move along. SceneEvents_0 shows the layer again
 * after the player and the display have been created.
 */
#include "scripts/scene/Design_40_40_testmap.h"
#include "scripts/GameConstants.h"

#include "DataUtils.h"
#include "com/brevant/behavior/Script.h"
#include "runtime/ClassBuilder.h"
#include "scripts/TextLines.h"
#include "scripts/GameAttributes.h"
#include "runtime/Convert.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

std::string testmapMapName() { return Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(); }
}  // namespace

void Design_40_40_testmap::init() {
    // Hidden until the player and the display are in place.
    Script::hideTileLayer(0, "0");
    set("_CurrentLOOP", _CurrentLOOP, 0.0);
    set("_getlist", _getlist, DataUtils::getTextData(testmapMapName() + "/list.txt"));
    set("_listTotalImage", _listTotalImage, TextLines::list(_getlist));
    // A missing list or picture is traced by the reader and leaves a placeholder
    // in its place: the map still plays, its tables decide what can be ridden.
    for (int k = 0; k < PIECES; ++k) {
        // Names are taken by position, so the order of lines in list.txt decides where each
        // picture lies.
        std::string name = _listTotalImage->get(rt::intPart(_CurrentLOOP)).toText();
        auto piece = instance(DataUtils::getImageData(testmapMapName() + "/" + name));
        // Pictures lie 1024 apart across and 704 down. The ninth name (k = 8) meets _LOOPX 2 and
        // _LOOPY 1, so it lands at 2048, 704.
        Script::attachImageToLayer(piece, 0, "0", rt::intPart(_LOOPX * 1024), rt::intPart(_LOOPY * 704), 2);
        set("_CurrentLOOP", _CurrentLOOP, _CurrentLOOP + 1);
        set("_LOOPX", _LOOPX, _LOOPX + 1);
        // After the sixth picture _LOOPX is 6, which is above 5, so the next one starts a new row;
        // thirty pictures make five rows.
        if (_LOOPX > PER_ROW - 1) {
            set("_LOOPX", _LOOPX, 0.0);
            set("_LOOPY", _LOOPY, _LOOPY + 1);
        }
    }
}

void Design_40_40_testmap::describe(rt::ClassBuilder<Design_40_40_testmap>& c) {
    using T = Design_40_40_testmap;
    c.name("scripts.Design_40_40_testmap")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_CurrentLOOP", "CurrentLOOP", &T::_CurrentLOOP)
        .attribute("_getlist", "getlist", &T::_getlist)
        .attribute("_listTotalImage", "list_TotalImage", &T::_listTotalImage)
        .attribute("_LOOPX", "LOOP_X", &T::_LOOPX)
        .attribute("_LOOPY", "LOOP_Y", &T::_LOOPY)
        .attribute("_imgGround", "img_Ground", &T::_imgGround)
        .attribute("_imgScreen", "img_Screen", &T::_imgScreen)
        .attribute("_SUCCES", "SUCCES", &T::_SUCCES)
        .attribute("_listIMG", "list_IMG", &T::_listIMG)
        .attribute("_ActorPOSX", "Actor_POSX", &T::_ActorPOSX)
        .attribute("_ActorPOSY", "Actor_POSY", &T::_ActorPOSY)
        .attribute("_bg", "bg", &T::_bg)
        .attribute("_blur", "blur", &T::_blur)
        .attribute("_Speed", "Speed", &T::_Speed);
}

}  // namespace scripts
