/*
 * Runs the main menu and the skater creator on one scene, with _CHANGESK8ER, _WAIT and _DONE
 * deciding what a key does. In the menu, keys move _Selector and menuChoice acts on it. In the
 * creator, they change the part or its palette position, and _customEvent_swap turns that position
 * into a colour and rebuilds the preview. openCreator has to load the stored colours and positions
 * before the first swap, and confirm closes the creator and schedules _customEvent_create, which
 * saves the result and starts the rebuild.
 */
#include "scripts/loader/SceneEvents_14.h"

#include <cmath>

#include "AttributeSaving.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/G.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"
#include "scripts/GameAttributes.h"
#include "scripts/TuningIndex.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using com::brevant::behavior::SceneScript;

// These name tables share one index with LookPictures' part order, as do colourOf, positionOf and
// current. Reordering one alone would announce one part's change under another's name.
constexpr const char* COLOUR_NAMES[LookPictures::PARTS] = {"_colorSKIN",  "_colorHAT",   "_colorSHIRT",
                                                           "_colorPANTS", "_colorSHOES", "_colorDECK"};
constexpr const char* PREVIOUS_NAMES[LookPictures::PARTS] = {"_PREVcolorSKIN",  "_PREVcolorHAT",   "_PREVcolorSHIRT",
                                                             "_PREVcolorPANTS", "_PREVcolorSHOES", "_PREVcolorDECK"};
constexpr const char* POSITION_NAMES[LookPictures::PARTS] = {"_ColorPosSKIN",  "_ColorPosHAT",   "_ColorPosSHIRT",
                                                             "_ColorPosPANTS", "_ColorPosSHOES", "_ColorPosDECK"};

// The part index of a number, or -1 when it names no part.
int partOf(double v) {
    // The range test comes before the cast, so NaN and out-of-range numbers give -1. A fraction
    // does too: 2.5 differs from its floor, 2.
    return v >= 0 && v < LookPictures::PARTS && v == std::floor(v) ? static_cast<int>(v) : -1;
}

// The menu's selector moves: left, right, and up or down, for entries 0 to 4.
constexpr int MOVE_LEFT[5] = {1, 0, 4, 2, 3};
constexpr int MOVE_RIGHT[5] = {1, 0, 3, 4, 2};
// Entries 0 and 1 form the top row, 2 to 4 the bottom one. Up and down share this table since
// there are only two rows. The way back is not always the way out: 4 goes to 1, but 1 goes to 3.
constexpr int MOVE_ROW[5] = {2, 3, 0, 1, 1};

// A selector that is not a whole number from 0 to 4 comes back unchanged, so the table is never
// read outside its five entries.
double moved(double selector, const int (&table)[5]) {
    int at = selector >= 0 && selector < 5 && selector == std::floor(selector) ? static_cast<int>(selector) : -1;
    return at < 0 ? selector : table[at];
}
}  // namespace

void SceneEvents_14::init() {
    set("_txtGOOFY", _txtGOOFY, std::string(gameFlag("GOOFY") ? "GOOFY" : "REGULAR"));
    set("_imgInstintroBG", _imgInstintroBG, instance(LookPictures::read("menu/intro/intro.png")));
    set("_imgInstmenu", _imgInstmenu, instance(gameFlag(gameattr::NOSAVE) ? "menu/menu_nosave.png" : "menu/menu.png"));
    set("_imgInstcreate", _imgInstcreate, instance("menu/intro/create.png"));
    set("_imgInstSkin", _imgInstSkin, instance(LookPictures::read("menu/sk8er.png")));
    Script::fadeImageTo(_imgInstintroBG, 0.55, 0.1, rt::Dynamic());
    Script::attachImageToLayer(_imgInstintroBG, 0, "0", 0, 0, 2);
    Script::attachImageToLayer(_imgInstmenu, 0, "0", 0, 0, 1);
    Script::createRecycledActorOnLayer(Script::getActorType(172), 660, 140, 0, "1");
    set("_FORCEA", _FORCEA, true);

    using T = SceneEvents_14;
    // rebuildStep is registered from the start and so is called in the menu and the creator too,
    // not just after a confirmation.
    onStep(&T::rebuildStep);
    drawWith(&T::draw);
    onKey("Space", Edge::Release, &T::spaceUp);
    onKey("Key P", Edge::Release, &T::pUp);
    onKey("KeyEnter", Edge::Release, &T::enterUp);
    onKey("Key Q", Edge::Press, &T::stanceQ);
    onKey("Key S", Edge::Release, &T::stanceS);
    onKey("Key W", Edge::Press, &T::leave);
    onKey("Backspace", Edge::Release, &T::leave);
    onKey("Key C", Edge::Press, &T::left);
    onKey("Key T", Edge::Press, &T::right);
    onKey("KeySHIFT", Edge::Press, &T::up);
    onKey("Key Z", Edge::Press, &T::down);
    onKey("left", Edge::Press, &T::left);
    onKey("right", Edge::Press, &T::right);
    onKey("up", Edge::Press, &T::up);
    onKey("down", Edge::Press, &T::down);
    onKey("Key K", Edge::Release, &T::contact);
}

// --- keys ---

void SceneEvents_14::spaceUp() {
    if (!_CHANGESK8ER && !_WAIT && !_DONE) menuChoice();
}

// The order of the tests sets the priority: an open creator confirms, a finished rebuild reloads
// the scene, and a running one ignores the key.
void SceneEvents_14::pUp() {
    if (_CHANGESK8ER) {
        confirm();
    } else if (_DONE) {
        Script::reloadCurrentScene(Script::createFadeOut(0.2, 0), Script::createFadeIn(0.2, 0));
    } else if (!_WAIT) {
        menuChoice();
    }
}

void SceneEvents_14::enterUp() {
    if (!gameFlag(gameattr::KEYBOARD)) return;
    if (_CHANGESK8ER) {
        confirm();
    } else if (!_WAIT) {
        menuChoice();
    }
}

void SceneEvents_14::stanceQ() {
    if (_CHANGESK8ER) toggleStance();
}

void SceneEvents_14::stanceS() {
    if (_CHANGESK8ER && gameFlag(gameattr::KEYBOARD)) toggleStance();
}

// Reloading drops the colours picked so far, because they reach the store only in
// _customEvent_create.
void SceneEvents_14::leave() {
    if (_CHANGESK8ER) Script::reloadCurrentScene(Script::createFadeOut(0.2, 0), Script::createFadeIn(0.2, 0));
}

void SceneEvents_14::left() {
    if (_CHANGESK8ER)
        moveColour(-1);
    else
        set("_Selector", _Selector, moved(_Selector, MOVE_LEFT));
}

void SceneEvents_14::right() {
    if (_CHANGESK8ER)
        moveColour(1);
    else
        set("_Selector", _Selector, moved(_Selector, MOVE_RIGHT));
}

void SceneEvents_14::up() {
    if (_CHANGESK8ER)
        movePart(-1);
    else
        set("_Selector", _Selector, moved(_Selector, MOVE_ROW));
}

void SceneEvents_14::down() {
    if (_CHANGESK8ER)
        movePart(1);
    else
        set("_Selector", _Selector, moved(_Selector, MOVE_ROW));
}

void SceneEvents_14::contact() {
    // Leaving while the pictures are rewritten would leave some in the old colours.
    if (_WAIT) return;
    switchWithFades(16, 0.5, 0.5);
}

// --- menu mode ---

void SceneEvents_14::menuChoice() {
    if (_Selector == 0) {
        switchWithFades(5, 0.1, 0.1);
    } else if (_Selector == 1) {
        // With the NOSAVE flag set this entry does nothing, so the creator cannot be opened from
        // the menu.
        if (!gameFlag(gameattr::NOSAVE)) openCreator();
    } else if (_Selector == 2) {
        switchWithFades(13, 0.1, 0.1);
    } else if (_Selector == 3) {
        switchWithFades(15, 0.1, 0.1);
    } else if (_Selector == 4) {
        Script::exitGame();
    }
}

// Changes the stance for the running game at once, in both the attribute and the settings list. It
// is stored only when _customEvent_create runs.
void SceneEvents_14::toggleStance() {
    bool goofy = !gameFlag(gameattr::GOOFY);
    Script::setGameAttribute(gameattr::GOOFY, goofy);
    if (auto settings = Script::getGameAttribute(gameattr::GameSETTINGS).array())
        settings->set(tuning::STANCE, goofy ? 1 : 0);
    set("_txtGOOFY", _txtGOOFY, std::string(goofy ? "GOOFY" : "REGULAR"));
}

// --- creator mode ---

int* SceneEvents_14::colourOf(int part) {
    // Gives a pointer to the field itself so callers can read and write it by part index. An index
    // outside the parts gives null, which setColour takes as nothing to do.
    int* colours[LookPictures::PARTS] = {&_colorSKIN, &_colorHAT, &_colorSHIRT, &_colorPANTS, &_colorSHOES, &_colorDECK};
    return part >= 0 && part < LookPictures::PARTS ? colours[part] : nullptr;
}

double* SceneEvents_14::positionOf(int part) {
    double* positions[LookPictures::PARTS] = {&_ColorPosSKIN,  &_ColorPosHAT,   &_ColorPosSHIRT,
                                              &_ColorPosPANTS, &_ColorPosSHOES, &_ColorPosDECK};
    return part >= 0 && part < LookPictures::PARTS ? positions[part] : nullptr;
}

void SceneEvents_14::setColour(int part, int value) {
    if (int* colour = colourOf(part)) set(COLOUR_NAMES[part], *colour, value);
}

void SceneEvents_14::setPosition(int part, double value) {
    if (double* position = positionOf(part)) set(POSITION_NAMES[part], *position, value);
}

LookPictures::Colors SceneEvents_14::current() const {
    return {_colorSKIN, _colorHAT, _colorSHIRT, _colorPANTS, _colorSHOES, _colorDECK};
}

void SceneEvents_14::movePart(int delta) {
    double next = _CLOTHSTATE + delta;
    // Wraps at both ends: from part 0 a step of -1 gives 5, and from 5 a step of 1 gives 0.
    if (next < 0) next = 5;
    if (next > 5) next = 0;
    set("_CLOTHSTATE", _CLOTHSTATE, next);
    _customEvent_swap();
}

void SceneEvents_14::moveColour(int delta) {
    int part = partOf(_CLOTHSTATE);
    if (double* pos = positionOf(part)) {
        // Each part wraps at its own palette's length. With four colours, highest is 3, so a step
        // up from 3 gives 4 and wraps to 0.
        int highest = LookPictures::PALETTE_SIZES[part] - 1;
        double next = *pos + delta;
        if (next < 0) next = highest;
        if (next > highest) next = 0;
        setPosition(part, next);
    }
    // Only the position has changed so far; the swap derives the colour from it and redraws the
    // skater.
    _customEvent_swap();
}

// The order matters: _customEvent_swap returns at once unless _CHANGESK8ER is set, and raises an
// error while _ListColorPOS is null. Both are therefore in place before the swap at the end.
void SceneEvents_14::openCreator() {
    set("_CHANGESK8ER", _CHANGESK8ER, true);
    Script::removeImage(_imgInstmenu);
    Script::removeImage(_imgInstintroBG);
    Script::attachImageToLayer(_imgInstcreate, 0, "0", 0, 0, 2);
    set("_imgInstcreate2", _imgInstcreate2, instance(variant("menu/intro/create2.png")));
    Script::attachImageToLayer(_imgInstcreate2, 0, "0", 0, 0, 1);
    set("_imgSkin", _imgSkin, LookPictures::read("menu/sk8er.png"));
    set("_imgInstSkin", _imgInstSkin, instance(_imgSkin));
    Script::attachImageToLayer(_imgInstSkin, 0, "0", 700, 155, 1);
    int* previous[LookPictures::PARTS] = {&_PREVcolorSKIN,  &_PREVcolorHAT,   &_PREVcolorSHIRT,
                                          &_PREVcolorPANTS, &_PREVcolorSHOES, &_PREVcolorDECK};
    for (int k = 0; k < LookPictures::PARTS; ++k) {
        rt::Dynamic stored = AttributeSaving::loadData(LookPictures::COLOR_KEYS[k], "color");
        // A colour missing from the store starts as 0.
        setColour(k, stored.isNull() ? 0 : stored.toInt());
        set(PREVIOUS_NAMES[k], *previous[k], *colourOf(k));
    }
    // A store without a whole "pos" list starts the missing parts at position 0.
    auto stored = AttributeSaving::loadData("pos", "color").array();
    set("_ListColorPOS", _ListColorPOS, stored ? stored : rt::Array::make());
    while (_ListColorPOS->length() < LookPictures::PARTS) _ListColorPOS->push(0);
    // The list has at least six entries by now, so each part finds one. The positions must be
    // loaded before the swap, which writes the selected part's position back into the list.
    for (int k = 0; k < LookPictures::PARTS; ++k) setPosition(k, rt::toNumber(_ListColorPOS->get(k)));
    _customEvent_swap();
}

void SceneEvents_14::_customEvent_swap() {
    if (!_CHANGESK8ER) return;
    // The creator's flag may be written by name before the creator read its
    // list of positions; a swap then has nowhere to keep the part's place.
    if (!_ListColorPOS) rt::memberError("SceneEvents_14._customEvent_swap", "_ListColorPOS is null");
    int part = partOf(_CLOTHSTATE);
    if (part >= 0) {
        double pos = *positionOf(part);
        // The whole-number and size tests guard the cast to int. When they fail, or the palette
        // gives a negative value, _colorSWAP keeps its last colour and the part takes that one.
        int colour = pos == std::floor(pos) && std::fabs(pos) < 64 ? LookPictures::paletteColor(part, static_cast<int>(pos)) : -1;
        if (colour >= 0) set("_colorSWAP", _colorSWAP, colour);
        // The list mirrors the position fields because _customEvent_create saves it whole under
        // "pos".
        _ListColorPOS->set(part, pos);
        setColour(part, _colorSWAP);
    }
    set("_FORCEA", _FORCEA, false);
    rebuildPreview();
}

// Reads both pictures again before recolouring, so that their pixels match the colours colorsOf
// reports. The results stay in _imgSkin and _imgintro, which _customEvent_create later writes out;
// only the skater is shown here.
void SceneEvents_14::rebuildPreview() {
    Script::removeImage(_imgInstSkin);
    set("_imgSkin", _imgSkin, LookPictures::read("menu/sk8er.png"));
    LookPictures::recolour(_imgSkin, LookPictures::colorsOf("menu/sk8er.png"), current(), LookPictures::ALL_PARTS);
    set("_imgintro", _imgintro, LookPictures::read("menu/intro/intro.png"));
    LookPictures::recolour(_imgintro, LookPictures::colorsOf("menu/intro/intro.png"), current(),
                           LookPictures::PANTS_SHOES);
    set("_imgInstSkin", _imgInstSkin, instance(_imgSkin));
    Script::attachImageToLayer(_imgInstSkin, 0, "0", 700, 155, 1);
}

void SceneEvents_14::confirm() {
    set("_WAIT", _WAIT, true);
    set("_CHANGESK8ER", _CHANGESK8ER, false);
    Script::removeImage(_imgInstcreate2);
    // init sets _FORCEA and a completed swap clears it. If it is still set, the pictures have not
    // been prepared yet, and _customEvent_create needs them. setColour ignores a _CLOTHSTATE that
    // names no part.
    if (_FORCEA) {
        set("_FORCEA", _FORCEA, false);
        setColour(partOf(_CLOTHSTATE), _colorSWAP);
        rebuildPreview();
    }
    // The delayed call holds only a weak reference: it does not keep the scene alive, and does
    // nothing if the scene is gone by then. _WAIT is already set, so anything drawn meanwhile
    // shows the rebuild message.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Script::runLater(100, rt::Function([weak](const rt::Args&) {
                         if (auto s = std::static_pointer_cast<SceneEvents_14>(weak.lock())) s->_customEvent_create();
                         return rt::Dynamic();
                     }),
                     rt::Dynamic());
}

}  // namespace scripts
