/*
 * Draws scenery pictures in front of the skater according to the map cell he is in. init expands
 * run-length text files into two per-cell game lists, one with the mask to show in a cell and one
 * with the mask anchored there, then turns the anchors into screen positions and loads the
 * pictures. onUpdate finds the skater's cell, looks up its mask, removes what was shown and
 * attaches what the mask's type asks for. The _LOOPMASK counter is shared by the loading passes
 * and must be 0 before each.
 */
#include "scripts/scenery/Design_106_106_NEWMASK.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "DataUtils.h"
#include "FileSave.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/Actor.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "scripts/TextLines.h"
#include "scripts/scoring/MapTable.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;

// Layers of the play scene by id: the masks go in front on the skater's layer,
// or on the map's layer for a skater high above the ground.
const char* const SKATER_LAYER = "1";
const char* const MAP_LAYER = "0";
constexpr int IN_FRONT = 1;
// A skater this far above the ground is drawn on the map's layer.
constexpr double HIGH_ABOVE = 16;
// Skater-relative masks sit this far left of his cell's corner (types 3 and 4), and this far up.
constexpr double AROUND_X3 = 90, AROUND_X4 = 64, AROUND_Y = 16;
// No map has more masks than this; a larger number in a file indexes nothing.
constexpr double MOST_MASKS = 65536;
// Without a usable map size, tables are still cut at this many cells.
constexpr double MOST_CELLS = 1 << 20;

// The item of a list at a number's integer part; null outside the list.
rt::Dynamic item(const rt::Ref<rt::Array>& list, double at) {
    // Range and finiteness are checked before the cast, so the index is valid. A value such as
    // -0.5 is refused and not cut to item 0, while 3.9 reads item 3.
    if (!list || !std::isfinite(at) || at < 0 || at >= list->length()) return rt::Dynamic();
    return list->get(static_cast<int>(at));
}
// An absent entry counts as 0, so a short offset list means no offset and a short type list means
// a type that shows nothing.
double number(const rt::Ref<rt::Array>& list, double at) { return rt::toNumber(item(list, at)); }

// The count of a run: the decimal number at the start of its line, cut to a whole number; 0 without one.
double runCount(const rt::Dynamic& line) {
    if (line.isNull()) return 0;
    // A count of 3.8 becomes 3. Negative, infinite and unreadable counts become 0, so the running
    // total in expandInto never falls.
    double n = std::trunc(rt::parseFloat(line.toText()));
    return std::isfinite(n) && n > 0 ? n : 0;
}

std::string maskMapName() { return Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(); }

// Hands back the list held by the game attribute, not a copy. expandInto relies on this: it fills
// the list in place and does not store it again.
rt::Ref<rt::Array> maskGameList(const char* name) {
    auto list = Script::getGameAttribute(name).array();
    if (!list) {
        // The game data names both lists; without them, they start empty here.
        list = rt::Array::make();
        Script::setGameAttribute(name, list);
    }
    return list;
}
}  // namespace

Design_106_106_NEWMASK::Design_106_106_NEWMASK(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

rt::Ref<rt::Array> Design_106_106_NEWMASK::readLines(const char* suffix) {
    set("_gettext", _gettext, DataUtils::getTextData(MapTable::path(maskMapName(), suffix)));
    // _gettext holds just the latest file's text; callers keep the separate list of its lines.
    return TextLines::list(_gettext);
}

// Values and counts are parallel: values 5 and -1 with counts 2 and 3 give the table 5, 5, -1, -1,
// -1. The read position is _LOOPMASK and not i, so it must be 0 on entry. Where the count list is
// shorter, the leftover values get no cells.
void Design_106_106_NEWMASK::expandInto(const char* gameAttribute, const rt::Ref<rt::Array>& values,
                                        const rt::Ref<rt::Array>& counts, const char* countSuffix) {
    auto table = maskGameList(gameAttribute);
    table->clear();
    // Entries past the map are never read; a run count beyond it is cut there.
    double width = gameNumber(gameattr::Scene_Width), height = gameNumber(gameattr::Scene_Height);
    // A map of 100 by 50 has room for 5000 cells. A missing, NaN or oversized dimension fails one
    // of the tests and gives MOST_CELLS.
    double room = width >= 1 && height >= 1 && width * height < MOST_CELLS ? width * height : MOST_CELLS;
    double total = 0;
    bool cut = false;
    int n = values->length();
    for (int i = 0; i < n; ++i) {
        double k = _LOOPMASK;
        double count = runCount(item(counts, k));
        // With room 10, total 8 and a count of 5, the run is cut to 2. Later runs then get 0
        // cells, and total never passes room.
        if (total + count > room) {
            cut = cut || count > 0;
            count = room - total;
        }
        total += count;
        rt::Dynamic value = item(values, k);
        for (double c = 0; c < count; ++c) table->push(value);
        set("_LOOPMASK", _LOOPMASK, _LOOPMASK + 1);
    }
    // Reported once after the loop, however many runs were cut.
    if (cut)
        rt::traceHere("ERROR: " + std::string(FileSave::DATA_FOLDER) + MapTable::path(maskMapName(), countSuffix) +
                      ": its runs cover more than the map's " + rt::floatToText(room) + " cells; the rest is left out");
}

void Design_106_106_NEWMASK::init() {
    set("_GetListmask", _GetListmask, readLines("_mask.txt"));
    set("_GetListXmask", _GetListXmask, readLines("_xmask.txt"));
    expandInto(gameattr::LIST_Mask_NUMBER, _GetListmask, _GetListXmask, "_xmask.txt");
    set("_LOOPMASK", _LOOPMASK, 0);
    set("_GetListanchor", _GetListanchor, readLines("_anchor.txt"));
    set("_GetListXanchor", _GetListXanchor, readLines("_xanchor.txt"));
    // Must come before anchorPass, which reads its anchors from the table filled here.
    expandInto(gameattr::LIST_Mask_ANCHOR, _GetListanchor, _GetListXanchor, "_xanchor.txt");
    set("_LOOPMASK", _LOOPMASK, 0);
    set("_ListXPOS", _ListXPOS, rt::Array::make());
    set("_ListYPOS", _ListYPOS, rt::Array::make());
    set("_ListZPOS", _ListZPOS, rt::Array::make());
    // A mask that no cell anchors keeps these values, so attachSingle would place it at its offset
    // plus -1.
    for (int i = 0; i < PRESET_POSITIONS; ++i) {
        _ListXPOS->push(-1);
        _ListYPOS->push(-1);
        _ListZPOS->push(-1);
    }
    anchorPass();
    set("_LOOPMASK", _LOOPMASK, 0);
    set("_ListMaskType", _ListMaskType, readLines("_masktype.txt"));
    set("_ListDupMaskA", _ListDupMaskA, readLines("_maska.txt"));
    set("_ListDupMaskB", _ListDupMaskB, readLines("_maskb.txt"));
    set("_listoffsetPOSX", _listoffsetPOSX, readLines("_offsetx.txt"));
    set("_listoffsetPOSY", _listoffsetPOSY, readLines("_offsety.txt"));
    set("_ImgListMask", _ImgListMask, rt::Array::make());
    // The type list decides how many pictures are loaded. Picture k belongs to mask k, starting at
    // 0.png, so the position in the list must match the mask number.
    for (int k = 0; k < _ListMaskType->length(); ++k)
        _ImgListMask->push(
            rt::Ref<rt::Object>(DataUtils::getImageData(maskMapName() + "/mask/" + std::to_string(k) + ".png")));
    everyStep(&Design_106_106_NEWMASK::step);
}

// Gives each anchored mask its place on screen. The anchor table is read row by row, and the entry
// in a cell is the number of the mask that stands there. If two cells name the same mask, the
// later one wins.
void Design_106_106_NEWMASK::anchorPass() {
    double width = gameNumber(gameattr::Scene_Width);
    double height = gameNumber(gameattr::Scene_Height);
    auto anchors = maskGameList(gameattr::LIST_Mask_ANCHOR);
    auto levels = Script::getGameAttribute(gameattr::MAP_TileID).array();
    int n = anchors->length();
    // Rows come from dividing by the width: without a usable width no cell has a place.
    if (!(width >= 1) || !std::isfinite(width)) {
        if (n > 0) rt::traceHere("ERROR: Scene_Width is not a positive number; the scenery masks get no anchors");
        set("_LOOPMASK", _LOOPMASK, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        double at = _LOOPMASK;
        rt::Dynamic e = item(anchors, at);
        // An entry of -1 marks a cell that anchors no mask.
        if (rt::parseInt(e.isNull() ? std::string() : e.toText()) != -1) {
            // With width 10, cell 23 is row 2, column 3, giving _NUMXPOS 96 and _NUMYPOS 64. A
            // level of 2 gives _NUMZPOS -32; a cell without a level counts as 0.
            double row = std::floor(at / width);
            set("_NUMXPOS", _NUMXPOS, (at - width * row) * 32);
            set("_NUMYPOS", _NUMYPOS, row * 32);
            set("_NUMZPOS", _NUMZPOS, number(levels, at) * -16);
            double k = rt::toNumber(e);
            // An entry that is no number, or too large to be a mask, has no place to go.
            if (std::isfinite(k) && std::trunc(k) >= 0 && k < MOST_MASKS) {
                int m = static_cast<int>(k);
                // Projects the square grid to a slanted view. For the cell above and height 20, X
                // is 640 + 32 = 672 and Y is 80 + 32 = 112. Adding height * 32 keeps X positive:
                // column 0 of the last row still comes out at 32.
                _ListXPOS->set(m, height * 32 + (_NUMXPOS - _NUMYPOS));
                _ListYPOS->set(m, (_NUMXPOS + _NUMYPOS) * 0.5 - _NUMZPOS);
                _ListZPOS->set(m, _NUMZPOS);
            }
        }
        set("_LOOPMASK", _LOOPMASK, _LOOPMASK + 1);
    }
}

// --- every step ---

void Design_106_106_NEWMASK::onUpdate(double, const rt::Dynamic&) {
    set("_HEIGHT", _HEIGHT, num(attr::physic::HEIGHT));
    set("_GROUND", _GROUND, num(attr::ground::GROUND));
    // Without an actor the position counts as 0, 0. Multiplying by 0.03125 divides by the cell
    // size of 32, so x 180 and y 500 give cell 5, 15. _ISOPOSX and _ISOPOSY then use the same
    // projection as anchorPass, with the ground height in place of the level.
    double x = body() ? body()->getX() : 0;
    double y = body() ? body()->getY() : 0;
    set("_PlayerPOSX", _PlayerPOSX, rt::intPart(std::floor(x * 0.03125)));
    set("_PlayerPOSY", _PlayerPOSY, rt::intPart(std::floor(y * 0.03125)));
    set("_ISOPOSX", _ISOPOSX, gameNumber(gameattr::Scene_Height) * 32 + (_PlayerPOSX * 32 - _PlayerPOSY * 32));
    set("_ISOPOSY", _ISOPOSY, (_PlayerPOSX * 32 + _PlayerPOSY * 32) * 0.5 - _GROUND);
    // Cells are numbered row by row as in anchorPass: with width 10, column 3 of row 2 is cell 23.
    double cell = static_cast<double>(rt::intPart(gameNumber(gameattr::Scene_Width) * _PlayerPOSY + _PlayerPOSX));
    rt::Dynamic entry = item(Script::getGameAttribute(gameattr::LIST_Mask_NUMBER).array(), cell);
    // Off the table there is no scenery to show.
    set("_MASKNUMBER", _MASKNUMBER, entry.isNull() ? -1 : rt::toNumber(entry));
    // A changed number is held back for one step. Going from mask 5 to 9, the first step leaves
    // picture 5 up and the next removes it and attaches 9. If the number changes again meanwhile,
    // _IMGLAG is already set, so the old picture still goes. With nothing attached, the new mask
    // appears at once.
    if (_MASKNUMBER != _lastMASKNUMBER && !_IMGLAG) {
        set("_IMGLAG", _IMGLAG, true);
    } else {
        set("_IMGLAG", _IMGLAG, false);
        // Pictures are taken down and attached again even when the number stays the same. This
        // lets types 3 and 4 follow the skater and types 5 to 8 react to his place within the
        // tile.
        if (_IMGisATTACH) {
            set("_IMGisATTACH", _IMGisATTACH, false);
            removeImage(_ImgInstMask);
        }
        if (_IMG2isATTACH) {
            set("_IMG2isATTACH", _IMG2isATTACH, false);
            removeImage(_ImgInstMask2);
        }
    }
    set("_lastMASKNUMBER", _lastMASKNUMBER, _MASKNUMBER);
    // _lastMASKNUMBER is stored before this point because attachComposite overwrites _MASKNUMBER;
    // stored later, it would make the next step see a change that never happened. A picture still
    // attached here is one being held back, so nothing new is added.
    if (_IMGisATTACH || _MASKNUMBER == -1 || !std::isfinite(_MASKNUMBER)) return;
    int m = rt::intPart(_MASKNUMBER);
    set("_MASKTYPE", _MASKTYPE, number(_ListMaskType, m));
    // Type 1 shows the mask's own picture, type 2 a pair of others, and types 3 and 4 a picture
    // placed around the skater. Types 5 and 7 act like 1, and 6 and 8 like 2, but only in the
    // first part of the tile along X (5, 6) or Y (7, 8). Other types show nothing.
    if (_MASKTYPE == 1) {
        attachSingle(m);
    } else if (_MASKTYPE == 2) {
        attachComposite();
    } else if (_MASKTYPE == 3 || _MASKTYPE == 4) {
        attachAroundSkater(m);
    } else if ((_MASKTYPE == 5 && inFirstPart(attr::rail::PlayerInTILEPOSX)) ||
               (_MASKTYPE == 7 && inFirstPart(attr::rail::PlayerInTILEPOSY))) {
        attachSingle(m);
    } else if ((_MASKTYPE == 6 && inFirstPart(attr::rail::PlayerInTILEPOSX)) ||
               (_MASKTYPE == 8 && inFirstPart(attr::rail::PlayerInTILEPOSY))) {
        attachComposite();
    }
}

bool Design_106_106_NEWMASK::inFirstPart(const AttributeRef& r) const {
    rt::Dynamic v = read(r);
    // Uses read and not num, since num would turn a missing value into 0. Here a missing value
    // means he is not in the first part.
    return v.isNumber() && v.toNumber() < FIRST_PART;
}

Design_106_106_NEWMASK::Instance Design_106_106_NEWMASK::instanceOf(int n) const {
    // A number past the pictures makes an instance that shows nothing.
    return BitmapWrapper::fromImage(item(_ImgListMask, n).objectAs<platform::media::BitmapData>());
}

// Draws picture n at its anchor position plus its own offset, so both lists are indexed by the
// same number. The attached flag must be set along with the instance, since onUpdate removes only
// what is flagged.
void Design_106_106_NEWMASK::attachSingle(int n) {
    set("_IMGisATTACH", _IMGisATTACH, true);
    set("_ImgInstMask", _ImgInstMask, instanceOf(n));
    attachImageToLayer(_ImgInstMask, 0, SKATER_LAYER, rt::intPart(number(_listoffsetPOSX, n) + number(_ListXPOS, n)),
                       rt::intPart(number(_listoffsetPOSY, n) + number(_ListYPOS, n)), IN_FRONT);
}

// Here the mask number is just a key to two others: if mask 12 has 3 in list A and 7 in list B,
// pictures 3 and 7 are shown, each at its own anchor.
void Design_106_106_NEWMASK::attachComposite() {
    set("_MaskNumREF", _MaskNumREF, _MASKNUMBER);
    // The key is saved before _MASKNUMBER is overwritten; otherwise the lookup in list B would use
    // the number found in list A. _MASKNUMBER is left at B's number until onUpdate sets it again.
    double ref = rt::intPart(_MaskNumREF);
    set("_MASKNUMBER", _MASKNUMBER, number(_ListDupMaskA, ref));
    attachSingle(rt::intPart(_MASKNUMBER));
    set("_MASKNUMBER", _MASKNUMBER, number(_ListDupMaskB, ref));
    // The second picture has its own instance and flag, because attachSingle has just used the
    // first pair and both must be removable.
    int b = rt::intPart(_MASKNUMBER);
    set("_IMG2isATTACH", _IMG2isATTACH, true);
    set("_ImgInstMask2", _ImgInstMask2, instanceOf(b));
    attachImageToLayer(_ImgInstMask2, 0, SKATER_LAYER, rt::intPart(number(_listoffsetPOSX, b) + number(_ListXPOS, b)),
                       rt::intPart(number(_listoffsetPOSY, b) + number(_ListYPOS, b)), IN_FRONT);
}

// Places picture m by the skater's cell and not by an anchor. With _GROUND 32, a _HEIGHT of 40
// gives 48 > 40 and the skater's layer, while a _HEIGHT of 48 or more gives the map's layer.
void Design_106_106_NEWMASK::attachAroundSkater(int m) {
    set("_LayerNUMBER", _LayerNUMBER, _GROUND + HIGH_ABOVE > _HEIGHT ? 1 : 0);
    set("_IMGisATTACH", _IMGisATTACH, true);
    set("_ImgInstMask", _ImgInstMask, instanceOf(m));
    double left = _MASKTYPE == 3 ? AROUND_X3 : AROUND_X4;
    attachImageToLayer(_ImgInstMask, 0, _LayerNUMBER == 1 ? SKATER_LAYER : MAP_LAYER, rt::intPart(_ISOPOSX - left),
                       rt::intPart(_ISOPOSY - AROUND_Y), IN_FRONT);
}

void Design_106_106_NEWMASK::describe(rt::ClassBuilder<Design_106_106_NEWMASK>& c) {
    using T = Design_106_106_NEWMASK;
    // The registered base is ActorScript although the class derives from PlayerScript, which
    // declares no describe of its own.
    c.name("scripts.Design_106_106_NEWMASK")
        .method("onUpdate", &Design_106_106_NEWMASK::onUpdate)
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_LOOPMASK", "LOOP_MASK", &T::_LOOPMASK)
        .attribute("_GetListanchor", "GetList_anchor", &T::_GetListanchor)
        .attribute("_GetListXanchor", "GetList_Xanchor", &T::_GetListXanchor)
        .attribute("_GetListmask", "GetList_mask", &T::_GetListmask)
        .attribute("_GetListXmask", "GetList_Xmask", &T::_GetListXmask)
        .attribute("_ListXPOS", "List_XPOS", &T::_ListXPOS)
        .attribute("_ListYPOS", "List_YPOS", &T::_ListYPOS)
        .attribute("_ListZPOS", "List_ZPOS", &T::_ListZPOS)
        .attribute("_NUMXPOS", "NUM_XPOS", &T::_NUMXPOS)
        .attribute("_NUMYPOS", "NUM_YPOS", &T::_NUMYPOS)
        .attribute("_NUMZPOS", "NUM_ZPOS", &T::_NUMZPOS)
        .attribute("_PlayerPOSX", "Player_POSX", &T::_PlayerPOSX)
        .attribute("_PlayerPOSY", "Player_POSY", &T::_PlayerPOSY)
        .attribute("_MASKNUMBER", "MASK_NUMBER", &T::_MASKNUMBER)
        .attribute("_MASKTYPE", "MASK_TYPE", &T::_MASKTYPE)
        .attribute("_HEIGHT", "HEIGHT", &T::_HEIGHT)
        .attribute("_ListMaskType", "List_MaskType", &T::_ListMaskType)
        .attribute("_ImgListMask", "ImgList_Mask", &T::_ImgListMask)
        .attribute("_IMGisATTACH", "IMG_isATTACH", &T::_IMGisATTACH)
        .attribute("_ImgInstMask", "ImgInst_Mask", &T::_ImgInstMask)
        .attribute("_IMG2isATTACH", "IMG2_isATTACH", &T::_IMG2isATTACH)
        .attribute("_ImgInstMask2", "ImgInst_Mask2", &T::_ImgInstMask2)
        .attribute("_ListDupMaskA", "List_DupMask_A", &T::_ListDupMaskA)
        .attribute("_ListDupMaskB", "List_DupMask_B", &T::_ListDupMaskB)
        .attribute("_MaskNumREF", "MaskNum_REF", &T::_MaskNumREF)
        .attribute("_ISOPOSX", "ISO_POSX", &T::_ISOPOSX)
        .attribute("_ISOPOSY", "ISO_POSY", &T::_ISOPOSY)
        .attribute("_GROUND", "GROUND", &T::_GROUND)
        .attribute("_listoffsetPOSX", "list_offset_POSX", &T::_listoffsetPOSX)
        .attribute("_listoffsetPOSY", "list_offset_POSY", &T::_listoffsetPOSY)
        .attribute("_IMGLAG", "IMG_LAG", &T::_IMGLAG)
        .attribute("_LayerNUMBER", "Layer_NUMBER", &T::_LayerNUMBER)
        .attribute("_lastMASKNUMBER", "last_MASK_NUMBER", &T::_lastMASKNUMBER);
}

}  // namespace scripts
