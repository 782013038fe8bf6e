/*
 * Edits a working copy of the tuning list through three levels kept in two flags: picking a page,
 * picking a row once _STATS is set, and changing the value once _isSELECTED is set too. The up and
 * down keys act on the current level. selectedIndex turns page and row into one list position,
 * shared by stepping and resetting, and onDraw shows the matching slice of values and labels.
 * Saving hands the copy to the game attribute; cancelling just switches scene.
 */
#include "scripts/menus/Design_45_45_STATSScreen.h"
#include "scripts/GameConstants.h"

#include "DataUtils.h"
#include "com/brevant/behavior/Script.h"
#include "runtime/ClassBuilder.h"
#include "scripts/TextLines.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

// This count sizes PAGE_NAMES and bounds the page loops in onDraw, so it must change together with
// the names; with too few names, init would meet null pointers.
constexpr int PAGES = 15;
const char* const PAGE_NAMES[PAGES] = {"PHYSIC", "SPEED",  "TRANS",  "JUMP",   "TURN",   "TRICK",  "TRICK1", "TRICK2",
                                       "TRICK3", "TRICK4", "TRICK5", "TRICK6", "TRICK7", "TRICK8", "TRICK9"};
constexpr int STEP_COARSE = 1;
constexpr int STEP_TEN = 10;
constexpr int EDIT_COLOUR_TEN = 0x00CCCC;
constexpr int EDIT_COLOUR_ONE = 0xFF0033;

// A missing entry as the drawn texts show it.
std::string entryText(const rt::Ref<rt::Array>& list, int i) {
    // A null list or an index outside it gives the text "null", so the drawing loops need no
    // length checks of their own.
    return list && i >= 0 && i < list->length() ? list->get(i).toText() : std::string("null");
}
}  // namespace

void Design_45_45_STATSScreen::init() {
    set("_NUMMOD", _NUMMOD, 1.0);
    auto names = rt::Array::make();
    for (const char* n : PAGE_NAMES) names->push(n);
    set("_list1stMENU", _list1stMENU, names);
    set("_MaxY", _MaxY, static_cast<double>(_list1stMENU->length() - 1));
    set("_StatsMaxY", _StatsMaxY, 9.0);
    set("_gettext", _gettext, DataUtils::getTextData("text/set_textList.txt"));
    set("_textListMASTER", _textListMASTER, TextLines::list(_gettext));
    set("_gettext", _gettext, DataUtils::getTextData("text/set_defaultList.txt"));
    set("_defaultListMASTER", _defaultListMASTER, TextLines::list(_gettext));
    // A working copy: cancelling leaves the game's list as it was.
    auto copy = rt::Array::make();
    // If the attribute holds no array, the copy stays empty and selectedValue reads 0 for every
    // entry.
    if (auto tuning = Script::getGameAttribute(gameattr::GameSETTINGS).array())
        for (int i = 0; i < tuning->length(); ++i) copy->push(tuning->get(i));
    set("_ShowListMASTER", _ShowListMASTER, copy);

    using T = Design_45_45_STATSScreen;
    drawWith(&T::onDraw);
    onKey("Key P", Edge::Press, &T::save);
    onKey("Key G", Edge::Press, &T::cancel);
    onKey("Key Z", Edge::Press, &T::moveDown);
    onKey("KeySHIFT", Edge::Press, &T::moveUp);
    onKey("Key C", Edge::Press, &T::fineDown);
    onKey("Key T", Edge::Press, &T::fineUp);
    onKey("Key R", Edge::Press, &T::toggleStep);
    onKey("Space", Edge::Press, &T::select);
    onKey("Key W", Edge::Press, &T::back);
    onKey("Key Q", Edge::Press, &T::resetEntry);
}

int Design_45_45_STATSScreen::selectedIndex() const {
    // With _StatsMaxY at 9 a page has ten rows, so page 2, row 3 gives 10 * 2 + 3 = 23.
    return rt::intPart((_StatsMaxY + 1) * _SelectorPosition + _StatsSelectionPosition);
}

double Design_45_45_STATSScreen::selectedValue() const {
    int i = selectedIndex();
    return _ShowListMASTER && i >= 0 && i < _ShowListMASTER->length() ? _ShowListMASTER->get(i).toNumber() : 0;
}

void Design_45_45_STATSScreen::stepValue(double delta, bool snap) {
    int i = selectedIndex();
    if (!_ShowListMASTER || i < 0) return;
    double v = selectedValue() + delta;
    // A fine step that lands within a hundredth of 0 is the rounding residue of tenths.
    if (snap && v > -0.01 && v < 0.01) {
        // With a step of 0.1, going down three times from 0.3 ends near -3e-17, which is stored as
        // 0. A true small value is caught too: 0.015 less 0.01 also becomes 0.
        _ShowListMASTER->set(i, 0);
    } else {
        _ShowListMASTER->set(i, v);
    }
    // The array was changed in place and the member still refers to the same list, so the change
    // is announced explicitly.
    propertyChanged("_ShowListMASTER", _ShowListMASTER);
}

void Design_45_45_STATSScreen::save() {
    // The edited list is stored before the scene switch is requested; cancel differs by leaving
    // this step out.
    Script::setGameAttribute(gameattr::GameSETTINGS, _ShowListMASTER);
    switchWithFades(PLAY_SCENE, MENU_FADE, MENU_FADE);
}

void Design_45_45_STATSScreen::cancel() { switchWithFades(PLAY_SCENE, MENU_FADE, MENU_FADE); }

// Moves to the next row, the next page or a lower value, depending on the level. The last branch
// needs both flags set and subtracts the whole step, 1 or 10, without snapping. Rows wrap from 9
// to 0 and pages from 14 to 0.
void Design_45_45_STATSScreen::moveDown() {
    if (_STATS && !_isSELECTED) {
        set("_StatsSelectionPosition", _StatsSelectionPosition, _StatsSelectionPosition + 1);
        if (_StatsSelectionPosition > _StatsMaxY) set("_StatsSelectionPosition", _StatsSelectionPosition, 0.0);
    } else if (!_STATS) {
        set("_SelectorPosition", _SelectorPosition, _SelectorPosition + 1);
        if (_SelectorPosition > _MaxY) set("_SelectorPosition", _SelectorPosition, 0.0);
    } else {
        stepValue(-_NUMMOD, false);
    }
}

// Mirrors moveDown: row 0 wraps to _StatsMaxY and page 0 to _MaxY, so init must have set both
// limits before the first key press.
void Design_45_45_STATSScreen::moveUp() {
    if (_STATS && !_isSELECTED) {
        set("_StatsSelectionPosition", _StatsSelectionPosition, _StatsSelectionPosition - 1);
        if (_StatsSelectionPosition < 0) set("_StatsSelectionPosition", _StatsSelectionPosition, _StatsMaxY);
    } else if (!_STATS) {
        set("_SelectorPosition", _SelectorPosition, _SelectorPosition - 1);
        if (_SelectorPosition < 0) set("_SelectorPosition", _SelectorPosition, _MaxY);
    } else {
        stepValue(_NUMMOD, false);
    }
}

void Design_45_45_STATSScreen::fineDown() {
    // The fine step is a hundredth of the current one: 0.01 while _NUMMOD is 1, and 0.1 while it
    // is 10.
    if (_isSELECTED) stepValue(-_NUMMOD * 0.01, true);
}

void Design_45_45_STATSScreen::fineUp() {
    if (_isSELECTED) stepValue(_NUMMOD * 0.01, true);
}

void Design_45_45_STATSScreen::toggleStep() {
    set("_NUMMOD", _NUMMOD, _NUMMOD == STEP_COARSE ? static_cast<double>(STEP_TEN) : static_cast<double>(STEP_COARSE));
}

// The first press enters the page; further presses switch value editing on and off.
void Design_45_45_STATSScreen::select() {
    if (_STATS) {
        set("_isSELECTED", _isSELECTED, !_isSELECTED);
    } else {
        set("_STATS", _STATS, true);
    }
}

// Goes up one level per press. Editing is cleared before _STATS, so these handlers do not leave a
// value selected while the page level is active.
void Design_45_45_STATSScreen::back() {
    if (_isSELECTED) {
        set("_isSELECTED", _isSELECTED, false);
    } else {
        set("_STATS", _STATS, false);
    }
}

void Design_45_45_STATSScreen::resetEntry() {
    if (!_isSELECTED || !_ShowListMASTER) return;
    int i = selectedIndex();
    if (i < 0) return;
    bool known = _defaultListMASTER && i < _defaultListMASTER->length();
    // The default goes in as the file list holds it, and selectedValue converts it to a number
    // when a step reads it. An entry without a default becomes empty instead of keeping its edited
    // value.
    _ShowListMASTER->set(i, known ? _defaultListMASTER->get(i) : rt::Dynamic());
    propertyChanged("_ShowListMASTER", _ShowListMASTER);
}

void Design_45_45_STATSScreen::onDraw(com::brevant::graphics::G& g) {
    // The fixed coordinates below are screen positions, so this has to come before the drawing.
    g.translateToScreen();
    g.drawString("START= Save - BACK= Cancel", 30, 50);
    for (int p = 0; p < PAGES; ++p) g.drawString(entryText(_list1stMENU, p), 150, 100 + 20 * p);
    // The marker doubles in width once the page is entered. For page 3 it sits at y = 170, while
    // the name is drawn at 160.
    g.fillRect(120, 110 + 20 * _SelectorPosition, _STATS ? 20 : 10, 10);
    if (_isSELECTED) {
        // The colour of the wide marker tells the player whether the step is 10 or 1.
        g.fillColor = _NUMMOD == STEP_TEN ? EDIT_COLOUR_TEN : EDIT_COLOUR_ONE;
        g.fillRect(400, 110 + 20 * _StatsSelectionPosition, 20, 10);
    } else {
        g.fillRect(400, 110 + 20 * _StatsSelectionPosition, 10, 10);
    }
    // Only a whole page number shows rows: anything else from the data shows none.
    int page = -1;
    for (int p = 0; p < PAGES; ++p)
        if (_SelectorPosition == p) page = p;
    if (page < 0) return;
    int rows = rt::intPart(_StatsMaxY + 1);
    // Page 2 starts at 20 and shows entries 20 to 29. Values and labels share this index, so the
    // label file must keep the order of the tuning list.
    int base = rt::intPart((_StatsMaxY + 1) * page);
    for (int r = 0; r < rows; ++r) g.drawString(entryText(_ShowListMASTER, base + r), 430, 100 + 20 * r);
    for (int r = 0; r < rows; ++r) g.drawString(entryText(_textListMASTER, base + r), 500, 100 + 20 * r);
}

void Design_45_45_STATSScreen::describe(rt::ClassBuilder<Design_45_45_STATSScreen>& c) {
    using T = Design_45_45_STATSScreen;
    c.name("scripts.Design_45_45_STATSScreen")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_STATS", "STATS", &T::_STATS)
        .attribute("_SelectorPOSX", "Selector_POSX", &T::_SelectorPOSX)
        .attribute("_SelectorPOSY", "Selector_POSY", &T::_SelectorPOSY)
        .attribute("_SelectorPosition", "Selector_Position", &T::_SelectorPosition)
        .attribute("_StatsMaxY", "Stats_MaxY", &T::_StatsMaxY)
        .attribute("_MaxY", "MaxY", &T::_MaxY)
        .attribute("_defaultListPHYSIC", "defaultList_PHYSIC", &T::_defaultListPHYSIC)
        .attribute("_defaultListSPEED", "defaultList_SPEED", &T::_defaultListSPEED)
        .attribute("_defaultListTRANS", "defaultList_TRANS", &T::_defaultListTRANS)
        .attribute("_defaultListJUMP", "defaultList_JUMP", &T::_defaultListJUMP)
        .attribute("_text1stMENU", "text_1stMENU", &T::_text1stMENU)
        .attribute("_list1stMENU", "list_1stMENU", &T::_list1stMENU)
        .attribute("_StatsSelectionPosition", "Stats_Selection_Position", &T::_StatsSelectionPosition)
        .attribute("_defaultListMASTER", "defaultList_MASTER", &T::_defaultListMASTER)
        .attribute("_isSELECTED", "isSELECTED", &T::_isSELECTED)
        .attribute("_textListMASTER", "textList_MASTER", &T::_textListMASTER)
        .attribute("_ShowListMASTER", "ShowList_MASTER", &T::_ShowListMASTER)
        .attribute("_NUMMOD", "NUM_MOD", &T::_NUMMOD)
        .attribute("_gettext", "get_text", &T::_gettext);
}

}  // namespace scripts
