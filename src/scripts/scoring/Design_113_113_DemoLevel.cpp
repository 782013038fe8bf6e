/*
 * Runs the map selection screen, where the player looks through a map's gaps, buys a locked map
 * with points, and starts or leaves. _SelectorY and _SelectorGAP choose the map and gap, and
 * together they index the game-wide record lists. _txtoverlaystate names the main panel in place
 * ("show", "select" or "unlock") and _txtboxstate the open prompt ("none", "unlock" or "lock");
 * the key handling branches on both. Pictures stay attached until removed, so these words and the
 * isATTACH flags must change together with the pictures they describe.
 */
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "DataUtils.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "runtime/ClassBuilder.h"
#include "scripts/scoring/ProgressRecords.h"
#include "scripts/TextLines.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {
using com::brevant::behavior::SceneScript;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;

constexpr double MAP_COUNT = 10;
// Also the stride of the gap records: the gap tracker stores gap k of a map at map * 10 + k, so
// both must use the same number.
constexpr double MAP_GAPS = 10;
constexpr double TASK_COLUMN_X = 640;
constexpr double LEAVE_FADE = 0.1;

// The text of item i of a list-valued game attribute; "null" where it has none.
std::string gameListText(const char* name, int i) {
    // A missing list, a bad index and a null entry are all safe to ask for; the first two give the
    // text of a null Dynamic.
    auto list = Script::getGameAttribute(name).array();
    return list && i >= 0 && i < list->length() ? list->get(i).toText() : rt::Dynamic().toText();
}
}  // namespace

ScreenSheet::ImageInstance Design_113_113_DemoLevel::asInstance(const rt::Dynamic& v) {
    return v.objectAs<BitmapWrapper>();
}

// An empty pointer is stored as a null Dynamic, which attach() and remove() then pass over.
rt::Dynamic Design_113_113_DemoLevel::held(const ImageInstance& i) {
    return i ? rt::Dynamic(rt::Ref<rt::Object>(i)) : rt::Dynamic();
}

// Does nothing for a picture field that holds no instance, so callers need not test it. With
// behind set, the picture goes to the back of its layer instead of the front.
void Design_113_113_DemoLevel::attach(const rt::Dynamic& picture, const char* layer, int x, int y, bool behind) {
    if (auto i = asInstance(picture)) Script::attachImageToLayer(i, 0, layer, x, y, behind ? Script::BACK : Script::FRONT);
}

void Design_113_113_DemoLevel::remove(const rt::Dynamic& picture) {
    if (auto i = asInstance(picture)) Script::removeImage(i);
}

void Design_113_113_DemoLevel::save(std::initializer_list<const char*> tags) { ProgressRecords::save(tags); }

// Gap 3 of map 2 gives 3 + 2 * 10 = 23, the index under which the gap tracker records it.
int Design_113_113_DemoLevel::gapIndex() const { return rt::intPart(_SelectorGAP + _SelectorY * MAP_GAPS); }

// 0 is locked, 1 unlocked and 2 landed, the value the gap tracker writes after a successful
// landing.
double Design_113_113_DemoLevel::gapState() const { return std::trunc(gameListNumber(gameattr::LIST_BOOLGAP, gapIndex())); }

// Line m of the price text belongs to map m. A map without a line costs 0, so confirm() accepts it
// with any balance that is not negative.
double Design_113_113_DemoLevel::price() const {
    int m = rt::intPart(_SelectorY);
    if (!_ListunlockPTS || m < 0 || m >= _ListunlockPTS->length()) return 0;
    return _ListunlockPTS->get(m).toNumber();
}

// Builds the screen for map 0. Pictures and lists come first, then the records and the checks that
// follow from them, and the step and draw handlers are registered last, since they use all of it.
void Design_113_113_DemoLevel::init() {
    set("_txtboxstate", _txtboxstate, std::string("none"));
    set("_XposgapInfo", _XposgapInfo, TASK_COLUMN_X);
    set("_ImgInstGapInfo", _ImgInstGapInfo, held(instance("menu/gapinfo1.png")));
    set("_ImgInstGapInfo2", _ImgInstGapInfo2, held(instance("menu/gapinfo2.png")));
    set("_ImgInstEndGame", _ImgInstEndGame, held(instance("menu/over/endgame.png")));
    // Attached from the start but made invisible; later code shows and hides it through alpha
    // alone, without attaching it again.
    attach(_ImgInstEndGame, "0", 248, 495);
    if (auto end = asInstance(_ImgInstEndGame)) end->alpha = 0;
    // The background goes behind everything on layer "0". No field keeps this instance, so nothing
    // here can remove it later.
    attach(held(instance(variant("menu/over/map.png"))), "0", 0, 0, true);
    set("_MaxMAP", _MaxMAP, MAP_COUNT);
    // The chosen map and the first thumbnail must name the same folder.
    Script::setGameAttribute(gameattr::MAP_CHOOSER, "map0");
    set("_imgShowMap", _imgShowMap, rt::Dynamic(rt::Ref<rt::Object>(picture("map0/thumb.png"))));
    set("_instShowIMG", _instShowIMG, held(instance(_imgShowMap.objectAs<platform::media::BitmapData>())));
    attach(_instShowIMG, "0", 250, 150);
    set("_gettext", _gettext, DataUtils::getTextData("text/pts.txt"));
    set("_ListunlockPTS", _ListunlockPTS, TextLines::list(_gettext));
    // Loaded before the unlock and end-of-game checks below.
    loadRecords();
    set("_ImgInstShow", _ImgInstShow, held(instance(variant("menu/over/playshow.png"))));
    set("_ImgInstShowSelect", _ImgInstShowSelect, held(instance(variant("menu/over/playselect.png"))));
    set("_ImgInstUnlock", _ImgInstUnlock, held(instance(variant("menu/over/unlock.png"))));
    set("_ImgInstSelectpts", _ImgInstSelectpts, held(instance(variant("menu/over/yesno.png"))));
    set("_ImgInstSelectnopts", _ImgInstSelectnopts, held(instance(variant("menu/over/notenough.png"))));
    // The panel and the word "show" are set as a pair, because _customEvent_img() decides by that
    // word which panel to take away.
    attach(_ImgInstShow, "1", 245, 145);
    set("_txtoverlaystate", _txtoverlaystate, std::string("show"));
    applyEarnedUnlocks();
    // _ENDGAME is read only after this call, so the end picture reflects the records just loaded.
    checkEndOfGame();
    if (_ENDGAME)
        if (auto end = asInstance(_ImgInstEndGame)) end->alpha = 1;
    onStep(&Design_113_113_DemoLevel::eachStep);
    drawWith(&Design_113_113_DemoLevel::drawScreen);
}

// Draws nothing when the argument is not a drawing canvas or the behavior is switched off.
void Design_113_113_DemoLevel::onDraw(const rt::Dynamic& g, double, double) {
    auto canvas = g.objectAs<com::brevant::graphics::G>();
    if (canvas && behaviorEnabled()) drawScreen(*canvas);
}

// Refreshes the texts for the chosen gap, then handles the keys: browser, gap selection, confirm,
// back. Confirm returns early, so one step never both confirms and goes back.
void Design_113_113_DemoLevel::onUpdate(double) {
    if (!behaviorEnabled()) return;
    // A state other than 0, 1 or 2 matches none of the tests and leaves the previous text in
    // place.
    double s = gapState();
    if (s == 0) set("_txtGAPSTATE", _txtGAPSTATE, std::string("LOCKED"));
    if (s == 1) set("_txtGAPSTATE", _txtGAPSTATE, std::string("UNLOCKED"));
    if (s == 2) set("_txtGAPSTATE", _txtGAPSTATE, std::string("LANDED"));
    set("_TXTTrickGap", _TXTTrickGap, gameListText(gameattr::LIST_TRICKGAP, rt::intPart(_SelectorY * MAP_GAPS + _SelectorGAP)));

    // The gap browser cannot be toggled while a prompt is open or while the map is locked.
    if (Script::isKeyReleased("Key Q") && _txtboxstate == "none" && _txtoverlaystate != "unlock") toggleBrowser();
    if (_SHOWOVER) {
        // The letter keys act on press and the arrows on release. If both directions arrive in one
        // step, previous wins and the selection moves once.
        bool previous = Script::isKeyPressed("Key C") || Script::isKeyReleased("left");
        bool next = !previous && (Script::isKeyPressed("Key T") || Script::isKeyReleased("right"));
        if (previous) {
            set("_SelectorGAP", _SelectorGAP, _SelectorGAP - 1);
            // The selection wraps around: from 0 it falls to -1 and becomes 9, and below, from 9
            // it rises to 10 and becomes 0.
            if (_SelectorGAP < 0) set("_SelectorGAP", _SelectorGAP, MAP_GAPS - 1);
        }
        if (next) {
            set("_SelectorGAP", _SelectorGAP, _SelectorGAP + 1);
            if (_SelectorGAP > MAP_GAPS - 1) set("_SelectorGAP", _SelectorGAP, 0.0);
        }
        // Only needed after a change, as it replaces the gap picture for the new selection.
        if (previous || next) _customEvent_check();
    }
    if (Script::isKeyReleased("Space") || Script::isKeyReleased("Key P")) {
        confirm();
        return;
    }
    // Backspace counts only when the KEYBOARD game attribute is set, while Key W always does.
    if (Script::isKeyReleased("Key W") || (Script::isKeyReleased("Backspace") && gameFlag(gameattr::KEYBOARD))) back();
}

// Opens or closes the gap browser. Closing removes whatever the browser attached, each piece
// guarded by its own flag, and puts the "show" panel back in place of "select".
void Design_113_113_DemoLevel::toggleBrowser() {
    if (_SHOWOVER) {
        set("_SHOWOVER", _SHOWOVER, false);
        // The end picture was hidden while the browser was open, so it returns here, but only if
        // the game is finished.
        if (_ENDGAME)
            if (auto end = asInstance(_ImgInstEndGame)) end->alpha = 1;
        if (_GAPisATTACH) {
            set("_GAPisATTACH", _GAPisATTACH, false);
            remove(_ImgInstGapInfo);
        }
        if (_IMGisATTACH) {
            set("_IMGisATTACH", _IMGisATTACH, false);
            remove(_instShowOVER);
        }
        if (_Gap2isATTACH) {
            set("_Gap2isATTACH", _Gap2isATTACH, false);
            remove(_ImgInstGapInfo2);
        }
        remove(_ImgInstShowSelect);
        attach(_ImgInstShow, "1", 245, 145);
        set("_txtoverlaystate", _txtoverlaystate, std::string("show"));
        return;
    }
    set("_SHOWOVER", _SHOWOVER, true);
    // The gap information is placed at 250, 500, almost on the end picture at 248, 495, so the
    // latter is hidden first.
    if (auto end = asInstance(_ImgInstEndGame)) end->alpha = 0;
    // Attaches the picture of the selected gap, and the second information panel when the gap is
    // not locked.
    _customEvent_check();
    set("_GAPisATTACH", _GAPisATTACH, true);
    attach(_ImgInstGapInfo, "0", 250, 500);
    // The flag prevents a second attach when the check above has already added this panel.
    if (gapState() != 0 && !_Gap2isATTACH) {
        set("_Gap2isATTACH", _Gap2isATTACH, true);
        attach(_ImgInstGapInfo2, "0", 605, 500);
    }
    remove(_ImgInstShow);
    attach(_ImgInstShowSelect, "1", 245, 145);
    set("_txtoverlaystate", _txtoverlaystate, std::string("select"));
}

// The meaning depends on the state: an open purchase prompt is accepted first, then a locked map
// opens a prompt, and otherwise the map is played.
void Design_113_113_DemoLevel::confirm() {
    if (_txtboxstate == "unlock") {
        auto unlocked = Script::getGameAttribute(gameattr::LIST_MapUnlockState).array();
        int m = rt::intPart(_SelectorY);
        // Marks the map as unlocked and takes its price from the points, then saves both records
        // together. With 12 points and a price of 5, 7 remain.
        if (unlocked && m >= 0) unlocked->set(m, 1);
        Script::setGameAttribute(gameattr::PTS, Script::getGameAttribute(gameattr::PTS).toNumber() - price());
        save({"lock", "gamepts"});
        set("_txtboxstate", _txtboxstate, std::string("none"));
        remove(_ImgInstUnlock);
        // The bought map now gets the "show" panel, and its word changes with it; left at
        // "unlock", the next confirm would offer the purchase again.
        attach(_ImgInstShow, "1", 245, 145);
        set("_txtoverlaystate", _txtoverlaystate, std::string("show"));
        remove(_ImgInstSelectpts);
        return;
    }
    if (_txtoverlaystate == "unlock") {
        // A balance equal to the price is enough. The prompt's word decides what confirm() and
        // back() do next: "unlock" can be accepted, "lock" only tells that the points fall short.
        if (Script::getGameAttribute(gameattr::PTS).toNumber() >= price()) {
            attach(_ImgInstSelectpts, "1", 400, 250);
            set("_txtboxstate", _txtboxstate, std::string("unlock"));
        } else {
            attach(_ImgInstSelectnopts, "1", 400, 250);
            set("_txtboxstate", _txtboxstate, std::string("lock"));
        }
        return;
    }
    _customEvent_play();
    // Cleared once the choice is made, because back() uses this flag to decide which scene to
    // return to.
    if (gameFlag(gameattr::isPLAYING)) Script::setGameAttribute(gameattr::isPLAYING, false);
}

// Closes one thing at a time: an open prompt first, and the screen itself only when there is none.
void Design_113_113_DemoLevel::back() {
    if (_txtboxstate == "unlock") {
        set("_txtboxstate", _txtboxstate, std::string("none"));
        remove(_ImgInstSelectpts);
        return;
    }
    if (_txtboxstate == "lock") {
        set("_txtboxstate", _txtboxstate, std::string("none"));
        remove(_ImgInstSelectnopts);
        return;
    }
    // With isPLAYING set, leaving returns to the play scene instead of the menu. The flag is
    // cleared on the way, so it serves for one return only.
    if (gameFlag(gameattr::isPLAYING)) {
        Script::setGameAttribute(gameattr::isPLAYING, false);
        switchWithFades(PLAY_SCENE, LEAVE_FADE, LEAVE_FADE);
        return;
    }
    switchWithFades(MENU_SCENE, LEAVE_FADE, LEAVE_FADE);
}

// Brings the gap pictures in line with the current selection. The old picture is removed before
// _instShowOVER is overwritten, as the field is the only handle on it.
void Design_113_113_DemoLevel::_customEvent_check() {
    if (_IMGisATTACH) {
        set("_IMGisATTACH", _IMGisATTACH, false);
        remove(_instShowOVER);
    }
    double s = gapState();
    if (s == 1 || s == 2) {
        set("_IMGisATTACH", _IMGisATTACH, true);
        // Landed pictures are numbered ten after the unlocked ones: gap 3 uses number 3 when
        // unlocked and 13 when landed, in the folder of its map. A locked gap gets no picture.
        double n = s == 1 ? _SelectorGAP : _SelectorGAP + MAP_GAPS;
        std::string file = "menu/over/" + rt::floatToText(_SelectorY) + "/" + rt::floatToText(n) + ".png";
        set("_instShowOVER", _instShowOVER, held(instance(file)));
        attach(_instShowOVER, "1", 250, 150);
    }
    // The second information panel is attached only while the selected gap is not locked. The flag
    // limits the work to a change between the two cases.
    if (s == 0 && _Gap2isATTACH) {
        set("_Gap2isATTACH", _Gap2isATTACH, false);
        remove(_ImgInstGapInfo2);
    } else if (s != 0 && !_Gap2isATTACH) {
        attach(_ImgInstGapInfo2, "0", 605, 500);
        set("_Gap2isATTACH", _Gap2isATTACH, true);
    }
}

// Replaces the main panel to suit the map now in _SelectorY, so the selection must be updated
// before this runs. The old panel is found through _txtoverlaystate, which still describes the
// previous map at this point.
void Design_113_113_DemoLevel::_customEvent_img() {
    if (_txtoverlaystate == "show") remove(_ImgInstShow);
    if (_txtoverlaystate == "select") remove(_ImgInstShowSelect);
    if (_txtoverlaystate == "unlock") remove(_ImgInstUnlock);
    if (gameListNumber(gameattr::LIST_MapUnlockState, rt::intPart(_SelectorY)) == 1) {
        // An open browser stays open when the new map is unlocked too; from either other state the
        // panel becomes "show".
        if (_txtoverlaystate == "select") {
            attach(_ImgInstShowSelect, "1", 245, 145);
        } else {
            set("_txtoverlaystate", _txtoverlaystate, std::string("show"));
            attach(_ImgInstShow, "1", 245, 145);
        }
        return;
    }
    // A locked map has no browser, so _SHOWOVER is cleared and the browser's pictures are removed.
    // Their flags are reset with them, so that toggleBrowser() can attach them afresh later.
    attach(_ImgInstUnlock, "1", 245, 145);
    set("_txtoverlaystate", _txtoverlaystate, std::string("unlock"));
    set("_SHOWOVER", _SHOWOVER, false);
    if (_GAPisATTACH) {
        remove(_ImgInstGapInfo);
        set("_GAPisATTACH", _GAPisATTACH, false);
    }
    if (_IMGisATTACH) {
        remove(_instShowOVER);
        set("_IMGisATTACH", _IMGisATTACH, false);
    }
    if (_Gap2isATTACH) {
        remove(_ImgInstGapInfo2);
        set("_Gap2isATTACH", _Gap2isATTACH, false);
    }
}

// Exposes the fields, methods and events by name; a renamed string breaks whoever looks it up.
// CHECK leads to the same handler that the key handling and toggleBrowser() call directly.
void Design_113_113_DemoLevel::describe(rt::ClassBuilder<Design_113_113_DemoLevel>& c) {
    using T = Design_113_113_DemoLevel;
    c.name("scripts.Design_113_113_DemoLevel")
        .base<SceneScript>()
        .attribute("_SelectorY", "Selector_Y", &T::_SelectorY)
        .attribute("_SelectorGAP", "Selector_GAP", &T::_SelectorGAP)
        .attribute("_MaxMAP", "MaxMAP", &T::_MaxMAP)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_ListunlockPTS", "List_unlockPTS", &T::_ListunlockPTS)
        .attribute("_imgShowMap", "img_ShowMap", &T::_imgShowMap)
        .attribute("_instShowIMG", "inst_ShowIMG", &T::_instShowIMG)
        .attribute("_ImgInstGapInfo", "ImgInst_GapInfo", &T::_ImgInstGapInfo)
        .attribute("_ImgInstGapInfo2", "ImgInst_GapInfo2", &T::_ImgInstGapInfo2)
        .attribute("_GAPisATTACH", "GAP_isATTACH", &T::_GAPisATTACH)
        .attribute("_Gap2isATTACH", "Gap2_isATTACH", &T::_Gap2isATTACH)
        .attribute("_instShowOVER", "inst_ShowOVER", &T::_instShowOVER)
        .attribute("_IMGisATTACH", "IMG_isATTACH", &T::_IMGisATTACH)
        .attribute("_SHOWOVER", "SHOW_OVER", &T::_SHOWOVER)
        .attribute("_txtGAPSTATE", "txt_GAP_STATE", &T::_txtGAPSTATE)
        .attribute("_TXTTrickGap", "TXT_TrickGap", &T::_TXTTrickGap)
        .attribute("_XposgapInfo", "Xpos_gapInfo", &T::_XposgapInfo)
        .attribute("_ImgInstShow", "ImgInst_Show", &T::_ImgInstShow)
        .attribute("_ImgInstShowSelect", "ImgInst_ShowSelect", &T::_ImgInstShowSelect)
        .attribute("_ImgInstUnlock", "ImgInst_Unlock", &T::_ImgInstUnlock)
        .attribute("_ImgInstSelectpts", "ImgInst_Select_pts", &T::_ImgInstSelectpts)
        .attribute("_ImgInstSelectnopts", "ImgInst_Select_nopts", &T::_ImgInstSelectnopts)
        .attribute("_ImgInstEndGame", "ImgInst_EndGame", &T::_ImgInstEndGame)
        .attribute("_txtoverlaystate", "txt_overlay_state", &T::_txtoverlaystate)
        .attribute("_txtboxstate", "txt_box_state", &T::_txtboxstate)
        .attribute("_LOOPCHECK", "LOOP_CHECK", &T::_LOOPCHECK)
        .attribute("_NUMGetGap", "NUM_GetGap", &T::_NUMGetGap)
        .attribute("_targetNumber", "targetNumber", &T::_targetNumber)
        .attribute("_ENDGAME", "ENDGAME", &T::_ENDGAME)
        .attribute("_MAPSET", "MAP_SET", &T::_MAPSET)
        .attribute("_MAPxSET", "MAP_xSET", &T::_MAPxSET)
        .attribute("_MAPID", "MAP_ID", &T::_MAPID)
        .attribute("_MAPxID", "MAP_xID", &T::_MAPxID)
        .attribute("_MAPRAIL", "MAP_RAIL", &T::_MAPRAIL)
        .attribute("_MAPxRAIL", "MAP_xRAIL", &T::_MAPxRAIL)
        .attribute("_MAPGAP", "MAP_GAP", &T::_MAPGAP)
        .attribute("_MAPxGAP", "MAP_xGAP", &T::_MAPxGAP)
        .attribute("_LOOPITEM", "LOOP_ITEM", &T::_LOOPITEM)
        .attribute("_SceneWidth", "Scene_Width", &T::_SceneWidth)
        .attribute("_SceneHeight", "Scene_Height", &T::_SceneHeight)
        .attribute("_CurrentROW", "Current_ROW", &T::_CurrentROW)
        .attribute("_NUMfiller", "NUM_filler", &T::_NUMfiller)
        .attribute("_MapNUMBER", "Map_NUMBER", &T::_MapNUMBER)
        .attribute("_RandomListGetter", "RandomListGetter", &T::_RandomListGetter)
        .attribute("_RandomNUM", "RandomNUM", &T::_RandomNUM)
        .attribute("_LOOPCheckMap", "LOOP_CheckMap", &T::_LOOPCheckMap)
        .attribute("_REALselector", "REAL_selector", &T::_REALselector)
        .attribute("_test", "test", &T::_test)
        .attribute("_thumbmap01", "thumb_map01", &T::_thumbmap01)
        .attribute("_thumbmap02", "thumb_map02", &T::_thumbmap02)
        .attribute("_thumbeditor", "thumb_editor", &T::_thumbeditor)
        .attribute("_imgShowOver", "img_ShowOver", &T::_imgShowOver)
        .attribute("_listthumbPNG", "list_thumbPNG", &T::_listthumbPNG)
        .attribute("_ListrandomMap1", "List_randomMap1", &T::_ListrandomMap1)
        .attribute("_ListrandomMap2", "List_randomMap2", &T::_ListrandomMap2)
        .attribute("_MAPANCHOR", "MAP_ANCHOR", &T::_MAPANCHOR)
        .attribute("_MAPMASK", "MAP_MASK", &T::_MAPMASK)
        .attribute("_MAPxANCHOR", "MAP_xANCHOR", &T::_MAPxANCHOR)
        .attribute("_MAPxMASK", "MAP_xMASK", &T::_MAPxMASK)
        .method("onPlayDelay", &T::onPlayDelay)
        .method("onUpdate", &T::onUpdate)
        .method("onDraw", &T::onDraw)
        .event(msg::CHECK, &T::_customEvent_check)
        .event(msg::IMG, &T::_customEvent_img)
        .event(msg::PLAY, &T::_customEvent_play);
}

}  // namespace scripts
