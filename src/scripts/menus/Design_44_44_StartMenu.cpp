/*
 * Runs a four-row menu on top of a paused engine. Opening it pauses the engine and the sound
 * channels, shows the picture of row 0 and saves progress; the selection keys then move
 * _SelectorPOS and swap the picture, and the choosing keys resume play or switch scene. Apart from
 * the pause toggle, the key handlers do nothing unless the engine is paused, so the engine's pause
 * flag doubles as the menu's open state.
 */
#include "scripts/menus/Design_44_44_StartMenu.h"

#include "DataUtils.h"
#include "com/brevant/Engine.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Sound.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/scoring/ProgressRecords.h"
#include "scripts/GameAttributes.h"
#include "scripts/TuningIndex.h"
#include "scripts/AttributeRefs.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using com::brevant::models::Actor;

constexpr int LAST_ROW = 3;
constexpr int FIRST_CHANNEL = 1;
constexpr int LAST_CHANNEL = 7;
constexpr int MENU_X = 600;
constexpr int MENU_Y = 100;
// Row 1 the map select, row 2 the main menu, row 3 the settings.
constexpr int ROW_SCENE[] = {0, 5, 14, 15};
constexpr int TUNING_SCENE = 3;
constexpr double FADE_OUT = 0.01;
constexpr double FADE_IN = 0.2;
}  // namespace

const char* const Design_44_44_StartMenu::TUNING_CHORD[2] = {"Key Q", "Key E"};

void Design_44_44_StartMenu::init() {
    set("_imgresume", _imgresume, picture("menu/start/resume.png"));
    set("_imgsetting", _imgsetting, picture("menu/start/setting.png"));
    set("_imgmenu", _imgmenu, picture("menu/start/menu.png"));
    set("_imgmap", _imgmap, picture("menu/start/map.png"));
    using T = Design_44_44_StartMenu;
    onKey("Key P", Edge::Press, &T::togglePause);
    onKey("Key Z", Edge::Press, &T::selectNext);
    onKey("down", Edge::Press, &T::selectNext);
    onKey("KeySHIFT", Edge::Press, &T::selectPrevious);
    onKey("up", Edge::Press, &T::selectPrevious);
    onKey("Space", Edge::Release, &T::choose);
    onKey("KeyEnter", Edge::Release, &T::chooseWithEnter);
    onKey("Key W", Edge::Release, &T::closeMenu);
    onKey("Backspace", Edge::Release, &T::closeMenu);
}

bool Design_44_44_StartMenu::paused() {
    com::brevant::Engine* e = theEngine();
    return e && e->isPaused();
}

void Design_44_44_StartMenu::showRow() {
    // The pictures stand in row order and must match ROW_SCENE, or the player would see one row
    // and reach another.
    const Image* rows[] = {&_imgresume, &_imgmap, &_imgmenu, &_imgsetting};
    int row = rt::intPart(_SelectorPOS);
    // The position is a registered attribute held as a double, so a value outside 0 to 3 is drawn
    // as the resume row instead of indexing past the array.
    if (row < 0 || row > LAST_ROW) row = 0;
    set("_imgInstpause", _imgInstpause, instance(*rows[row]));
    Script::attachImageToHUD(_imgInstpause, MENU_X, MENU_Y);
}

// Undoes togglePause: engine, channels, then picture. It does not test for a pause itself; its
// callers have done so.
void Design_44_44_StartMenu::resume() {
    if (com::brevant::Engine* e = theEngine()) e->unpause();
    for (int c = FIRST_CHANNEL; c <= LAST_CHANNEL; ++c) Script::resumeSoundOnChannel(c);
    if (_imgInstpause) Script::removeImage(_imgInstpause);
}

void Design_44_44_StartMenu::togglePause() {
    if (paused()) {
        resume();
        return;
    }
    // Held: pausing runs the pause listeners, which may let go of the engine.
    auto e = heldEngine();
    if (!e) return;
    set("_SelectorPOS", _SelectorPOS, 0.0);
    e->pause();
    // The engine does not pause during a scene transition; then there is no
    // menu to show and nothing to save.
    if (!e->isPaused()) return;
    // Channels are paused after the engine is known to be paused. Done earlier, a refused pause
    // would silence the game with no menu open to bring the sound back.
    for (int c = FIRST_CHANNEL; c <= LAST_CHANNEL; ++c) Script::pauseSoundOnChannel(c);
    showRow();
    ProgressRecords::saveAll();
}

void Design_44_44_StartMenu::selectNext() {
    if (!paused()) return;
    set("_SelectorPOS", _SelectorPOS, _SelectorPOS + 1);
    // Moving on from row 3 gives 4, which wraps to 0.
    if (_SelectorPOS > LAST_ROW) set("_SelectorPOS", _SelectorPOS, 0.0);
    // The old picture is detached before showRow overwrites _imgInstpause, the reference needed to
    // remove it.
    if (_imgInstpause) Script::removeImage(_imgInstpause);
    showRow();
}

void Design_44_44_StartMenu::selectPrevious() {
    if (!paused()) return;
    set("_SelectorPOS", _SelectorPOS, _SelectorPOS - 1);
    if (_SelectorPOS < 0) set("_SelectorPOS", _SelectorPOS, static_cast<double>(LAST_ROW));
    if (_imgInstpause) Script::removeImage(_imgInstpause);
    showRow();
}

void Design_44_44_StartMenu::choose() {
    if (!paused()) return;
    int row = rt::intPart(_SelectorPOS);
    if (_SelectorPOS == 0 || row < 1 || row > LAST_ROW) {
        resume();
        return;
    }
    // Row 0 has already resumed above, so rows 1 to 3 arrive here and the ROW_SCENE lookup stays
    // in range; row 2, for example, leads to scene 14.
    leaveFor(row);
}

void Design_44_44_StartMenu::chooseWithEnter() {
    if (!gameFlag(gameattr::KEYBOARD) || !paused()) return;
    // Both chord keys must still be down when the enter key is released; otherwise the key acts as
    // a plain choice.
    if (Script::isKeyDown(TUNING_CHORD[0]) && Script::isKeyDown(TUNING_CHORD[1])) {
        // A paused engine would carry its pause into the editor and back into play.
        resume();
        switchWithFades(TUNING_SCENE, FADE_OUT, FADE_IN);
        return;
    }
    choose();
}

void Design_44_44_StartMenu::closeMenu() {
    if (paused()) resume();
}

void Design_44_44_StartMenu::leaveFor(int row) {
    // The pause flag outlives the scene: unpause before leaving, or the scene
    // reached would stand still.
    resume();
    switchWithFades(ROW_SCENE[row], FADE_OUT, FADE_IN);
    // The map select and the settings raise this flag; the main menu, row 2, leaves it as it was.
    if (row == 1 || row == 3) Script::setGameAttribute(gameattr::isPLAYING, true);
    // Everything is stopped before the menu music starts on channel 1; the other way round, the
    // new loop would be stopped as well.
    Script::stopAllSounds();
    set("_getmusic", _getmusic, DataUtils::getSoundData("sound/menu"));
    Script::loopSoundOnChannel(rt::Dynamic(rt::Ref<rt::Object>(_getmusic)), 1);
    // The setting is divided by 100 for the channel, so a stored 50 becomes 0.5.
    Script::setVolumeForChannel(gameListNumber(gameattr::GameSETTINGS, tuning::MUSIC_VOLUME) / 100, 1);
    auto players = Script::getActorsOfType(Script::getActorType(0)).array();
    for (int i = 0; players && i < players->length(); ++i) {
        auto a = players->get(i).objectAs<Actor>();
        // Live actors of type 0 get the same zoom of 1 that the engine is given below, so the two
        // agree.
        if (a && !a->dead && !a->recycled) a->setValue(attr::input::zoomstate.behavior, attr::input::zoomstate.field, 1);
    }
    set("_zoomstate", _zoomstate, 1.0);
    if (com::brevant::Engine* e = theEngine()) e->setZoom(_zoomstate);
}

void Design_44_44_StartMenu::describe(rt::ClassBuilder<Design_44_44_StartMenu>& c) {
    using T = Design_44_44_StartMenu;
    c.name("scripts.Design_44_44_StartMenu")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_SelectorPOS", "Selector_POS", &T::_SelectorPOS)
        .attribute("_imgmenu", "img_menu", &T::_imgmenu)
        .attribute("_imgmap", "img_map", &T::_imgmap)
        .attribute("_imgsetting", "img_setting", &T::_imgsetting)
        .attribute("_imgresume", "img_resume", &T::_imgresume)
        .attribute("_imgreplay", "img_replay", &T::_imgreplay)
        .attribute("_imgInstpause", "imgInst_pause", &T::_imgInstpause)
        .attribute("_IMGisATTACH", "IMG_isATTACH", &T::_IMGisATTACH)
        .attribute("_getmusic", "get_music", &T::_getmusic)
        .attribute("_zoomstate", "zoomstate", &T::_zoomstate)
        .attribute("_CURSOR", "CURSOR", &T::_CURSOR)
        .attribute("_1stclickPOSX", "1st_click_POSX", &T::_1stclickPOSX)
        .attribute("_1stclickPOSY", "1st_click_POSY", &T::_1stclickPOSY)
        .attribute("_2ndclickPOSX", "2nd_click_POSX", &T::_2ndclickPOSX)
        .attribute("_2ndclickPOSY", "2nd_click_POSY", &T::_2ndclickPOSY)
        .attribute("_1stCLICK", "1stCLICK", &T::_1stCLICK)
        .attribute("_2ndCLICK", "2nd_CLICK", &T::_2ndCLICK);
}

}  // namespace scripts
