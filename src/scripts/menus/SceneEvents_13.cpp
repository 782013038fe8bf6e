/*
 * Shows the how-to-play pictures one at a time on the HUD and moves between them by key. init()
 * loads the whole set once, for the layout and stance in force on entry, so a later change of
 * either flag does not alter the pictures already loaded. From then on _ScreenState, _Selector and
 * _SubSelector decide what shown() returns. A move takes that picture off the HUD, changes the
 * state and puts up the new one, so the three fields must agree with the HUD between key events.
 */
#include "scripts/menus/SceneEvents_13.h"
#include "scripts/GameConstants.h"

#include <set>

#include "com/brevant/behavior/Script.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

constexpr int LAST_PAGE = 3;
const ScreenSheet::ImageInstance NONE;

// Pictures drawn alike for both stances, per layout: these read the regular
// stance's file also for goofy.
const std::set<std::string> STANCELESS_PAD = {"0", "1b", "2", "2c", "3", "3a", "3b", "3c"};
// Unlike the gamepad set this one lacks "2c", so a goofy player gets kg_2c.png on the keyboard but
// plain 2c.png on the gamepad.
const std::set<std::string> STANCELESS_KEYS = {"0", "1b", "2", "3", "3a", "3b", "3c"};
}  // namespace

// The prefix carries layout and stance: "0a" gives 0a.png, g_0a.png, k_0a.png or kg_0a.png, while
// "0" for a goofy keyboard player stays k_0.png because it is in the stanceless set.
std::string SceneEvents_13::pictureFile(const std::string& id, bool keyboard, bool goofy) {
    bool stanceless = (keyboard ? STANCELESS_KEYS : STANCELESS_PAD).count(id) > 0;
    std::string prefix = keyboard ? "k_" : "";
    if (goofy && !stanceless) prefix = keyboard ? "kg_" : "g_";
    return "menu/how/" + prefix + id + ".png";
}

void SceneEvents_13::init() {
    bool keyboard = gameFlag(gameattr::KEYBOARD);
    bool goofy = gameFlag(gameattr::GOOFY);
    struct Slot {
        const char* field;
        const char* id;
        ImageInstance SceneEvents_13::*member;
    };
    // Ties each attribute name to its picture id and member so that one loop can load them all; a
    // new picture needs a row here as well as a place in page() or subPage().
    static const Slot slots[] = {
        {"_0", "0", &SceneEvents_13::_0},     {"_0a", "0a", &SceneEvents_13::_0a}, {"_0b", "0b", &SceneEvents_13::_0b},
        {"_1", "1", &SceneEvents_13::_1},     {"_1a", "1a", &SceneEvents_13::_1a}, {"_1b", "1b", &SceneEvents_13::_1b},
        {"_1c", "1c", &SceneEvents_13::_1c},  {"_1d", "1d", &SceneEvents_13::_1d}, {"_2", "2", &SceneEvents_13::_2},
        {"_2a", "2a", &SceneEvents_13::_2a},  {"_2b", "2b", &SceneEvents_13::_2b}, {"_2c", "2c", &SceneEvents_13::_2c},
        {"_2d", "2d", &SceneEvents_13::_2d},  {"_3", "3", &SceneEvents_13::_3},    {"_3a", "3a", &SceneEvents_13::_3a},
        {"_3b", "3b", &SceneEvents_13::_3b},  {"_3c", "3c", &SceneEvents_13::_3c},
    };
    for (const Slot& s : slots) set(s.field, this->*s.member, instance(pictureFile(s.id, keyboard, goofy)));
    // Must be the picture shown() gives for the starting state, page 0 in "first", because the
    // first move removes whatever shown() returns.
    Script::attachImageToHUD(_0, 0, 0);
    set("_ScreenState", _ScreenState, std::string("first"));
    using T = SceneEvents_13;
    onKey("Key C", Edge::Release, &T::previousPage);
    onKey("left", Edge::Release, &T::previousPage);
    onKey("Key T", Edge::Release, &T::nextPage);
    onKey("right", Edge::Release, &T::nextPage);
    onKey("Space", Edge::Release, &T::openSubPage);
    onKey("KeyEnter", Edge::Release, &T::openSubPage);
    onKey("Key W", Edge::Release, &T::goBack);
    onKey("Backspace", Edge::Release, &T::goBack);
}

// Reads a page outside 0 to 3 as page 0, which keeps the table lookups in page(), subPage() and
// subPageCount() within bounds.
int SceneEvents_13::selector() const {
    int p = rt::intPart(_Selector);
    return p < 0 || p > LAST_PAGE ? 0 : p;
}

// The limit depends on the current page: a stored 3 is valid on page 1, which has four sub-pages,
// but reads as 0 on page 3, which has three.
int SceneEvents_13::subSelector() const {
    int s = rt::intPart(_SubSelector);
    return s < 0 || s >= subPageCount(selector()) ? 0 : s;
}

// These counts must match the filled entries of each row in subPage(); a larger count would let
// the player reach a NONE picture.
int SceneEvents_13::subPageCount(int p) {
    static const int counts[] = {2, 4, 4, 3};
    return counts[p];
}

const SceneEvents_13::ImageInstance& SceneEvents_13::page(int p) const {
    const ImageInstance* pages[] = {&_0, &_1, &_2, &_3};
    return *pages[p];
}

const SceneEvents_13::ImageInstance& SceneEvents_13::subPage(int p, int s) const {
    const ImageInstance* subs[][4] = {{&_0a, &_0b, &NONE, &NONE},
                                      {&_1a, &_1b, &_1c, &_1d},
                                      {&_2a, &_2b, &_2c, &_2d},
                                      {&_3a, &_3b, &_3c, &NONE}};
    return *subs[p][s];
}

const SceneEvents_13::ImageInstance& SceneEvents_13::shown() const {
    return _ScreenState == "first" ? page(selector()) : subPage(selector(), subSelector());
}

void SceneEvents_13::show(const ImageInstance& next) {
    Script::attachImageToHUD(next, 0, 0);
}

// The old picture has to go before the selector changes, since shown() is worked out from the
// selector and would otherwise name the new one. Going back from page 0 gives -1 and wraps to 3;
// on the sub-pages of page 0 it wraps to 1.
void SceneEvents_13::previousPage() {
    Script::removeImage(shown());
    if (_ScreenState == "first") {
        int p = selector() - 1;
        set("_Selector", _Selector, static_cast<double>(p < 0 ? LAST_PAGE : p));
    } else {
        int s = subSelector() - 1;
        set("_SubSelector", _SubSelector, static_cast<double>(s < 0 ? subPageCount(selector()) - 1 : s));
    }
    show(shown());
}

void SceneEvents_13::nextPage() {
    Script::removeImage(shown());
    if (_ScreenState == "first") {
        int p = selector() + 1;
        set("_Selector", _Selector, static_cast<double>(p > LAST_PAGE ? 0 : p));
    } else {
        // The sub-pages wrap within their own page: on page 3, sub-page 2 steps to 3, which equals
        // the count, and returns to 0.
        int s = subSelector() + 1;
        set("_SubSelector", _SubSelector, static_cast<double>(s >= subPageCount(selector()) ? 0 : s));
    }
    show(shown());
}

// Acts only on a main page; the sub-page shown is the first, because goBack() resets _SubSelector
// on the way out.
void SceneEvents_13::openSubPage() {
    if (_ScreenState != "first") return;
    Script::removeImage(shown());
    set("_ScreenState", _ScreenState, std::string("sub"));
    show(shown());
}

void SceneEvents_13::goBack() {
    if (_ScreenState == "first") {
        switchWithFades(MENU_SCENE, MENU_FADE, MENU_FADE);
        return;
    }
    // Removed while the state still says "sub"; after the reset shown() would already return the
    // main page and the sub-page would stay on the HUD. _Selector is kept, so the player returns
    // to the page they came from.
    Script::removeImage(shown());
    set("_SubSelector", _SubSelector, 0.0);
    set("_ScreenState", _ScreenState, std::string("first"));
    show(shown());
}

void SceneEvents_13::describe(rt::ClassBuilder<SceneEvents_13>& c) {
    using T = SceneEvents_13;
    c.name("scripts.SceneEvents_13")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_imgInstcontrols", "imgInst_controls", &T::_imgInstcontrols)
        .attribute("_imgInsttricks", "imgInst_tricks", &T::_imgInsttricks)
        .attribute("_ScreenState", "ScreenState", &T::_ScreenState)
        .attribute("_imgInstgrinds", "imgInst_grinds", &T::_imgInstgrinds)
        .attribute("_0", "0", &T::_0)
        .attribute("_0a", "0a", &T::_0a)
        .attribute("_0b", "0b", &T::_0b)
        .attribute("_1", "1", &T::_1)
        .attribute("_1a", "1a", &T::_1a)
        .attribute("_1b", "1b", &T::_1b)
        .attribute("_1c", "1c", &T::_1c)
        .attribute("_1d", "1d", &T::_1d)
        .attribute("_2", "2", &T::_2)
        .attribute("_2a", "2a", &T::_2a)
        .attribute("_2b", "2b", &T::_2b)
        .attribute("_2c", "2c", &T::_2c)
        .attribute("_2d", "2d", &T::_2d)
        .attribute("_3", "3", &T::_3)
        .attribute("_3a", "3a", &T::_3a)
        .attribute("_3b", "3b", &T::_3b)
        .attribute("_3c", "3c", &T::_3c)
        .attribute("_Selector", "Selector", &T::_Selector)
        .attribute("_SubSelector", "Sub-Selector", &T::_SubSelector);
}

}  // namespace scripts
