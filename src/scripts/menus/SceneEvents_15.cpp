/*
 * Runs the settings screen: keys move a row cursor, and confirming either changes a value at once
 * or opens a mode that takes over the keys. The live values sit in the game's tuning list and the
 * stance flag; the volume and zoom fields are working copies read from that list on entry. The
 * mode flags decide what confirm(), goBack(), the move handlers and onDraw() do, so a handler has
 * to test them before it touches the row cursor. The store is written only from confirm(), after
 * the save question or the reset question.
 */
#include "scripts/menus/SceneEvents_15.h"
#include "scripts/GameConstants.h"

#include <string>
#include <utility>
#include <vector>

#include "com/brevant/behavior/Script.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/scoring/ProgressRecords.h"
#include "scripts/GameAttributes.h"
#include "scripts/TuningIndex.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

// Rows run from 0 to 5 and must match the branches of actOnRow() and the marker positions in
// onDraw().
constexpr int SETTINGS_LAST_ROW = 5;
constexpr int SAMPLE_SOUND = 135;

rt::Ref<rt::Array> settingsTuningList() { return Script::getGameAttribute(gameattr::GameSETTINGS).array(); }

// Writes entry i of the tuning list, lengthening it when needed.
void setTuning(int index, const rt::Dynamic& value) {
    // With no list under the attribute the write is skipped silently.
    if (auto list = settingsTuningList()) list->set(index, value);
}

// Empties the list held under the name in place, then stores a new one with the values.
void replaceList(const char* name, int count, const rt::Dynamic& value, const rt::Dynamic& first = rt::Dynamic()) {
    // Clearing in place also empties the list for code that still holds a reference to it, which
    // storing a new array alone would not do.
    if (auto old = Script::getGameAttribute(name).array()) old->clear();
    auto fresh = rt::Array::make();
    Script::setGameAttribute(name, fresh);
    // Only entry 0 can differ: a count of 10 with value 0 and first 1 gives 1 followed by nine
    // zeros. A null first means every entry gets the value.
    for (int i = 0; i < count; ++i) fresh->push(i == 0 && !first.isNull() ? first : value);
}
}  // namespace

// Copies the volumes and zooms out of the tuning list before any key can act, since the volume
// steps in actOnRow() start from these fields. The yes/no picture is only created here;
// showPrompt() attaches it when a question opens.
void SceneEvents_15::init() {
    set("_imgInstintroBG", _imgInstintroBG, instance("menu/intro/intro.png"));
    Script::fadeImageTo(_imgInstintroBG, 0.55, 0.1, rt::Dynamic());
    Script::attachImageToLayer(_imgInstintroBG, 0, "0", 0, 0, Script::BACK);
    set("_MusicVolume", _MusicVolume, gameListNumber(gameattr::GameSETTINGS, tuning::MUSIC_VOLUME));
    set("_SoundVolume", _SoundVolume, gameListNumber(gameattr::GameSETTINGS, tuning::SOUND_VOLUME));
    set("_NUMzoom1", _NUMzoom1, gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1));
    set("_NUMzoom2", _NUMzoom2, gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1 + 1));
    set("_NUMzoom3", _NUMzoom3, gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1 + 2));
    set("_imgInstYesNo", _imgInstYesNo, instance(variant("menu/setting/yesno.png")));
    // The same flag makes askSave() do nothing, so this page goes with a screen that cannot open
    // the save question.
    std::string page = gameFlag(gameattr::NOSAVE) ? "menu/setting/settings_nosave.png" : "menu/setting/settings.png";
    Script::attachImageToLayer(instance(variant(page)), 0, "0", 0, 0, Script::FRONT);

    using T = SceneEvents_15;
    // Both controls of a pair are registered whatever the layout; the handlers check the keyboard
    // flag at the moment of the key, so just one of the two acts.
    onKey("Space", Edge::Release, &T::confirmPad);
    onKey("KeyEnter", Edge::Release, &T::confirmKeys);
    onKey("Key W", Edge::Release, &T::goBackPad);
    onKey("Backspace", Edge::Release, &T::goBackKeys);
    onKey("Key E", Edge::Release, &T::askSavePad);
    onKey("Key S", Edge::Release, &T::askSaveKeys);
    drawWith(&T::onDraw);
    // The cursor keys act on press and are not tied to a layout, unlike the pairs above.
    onKey("Key Z", Edge::Press, &T::moveDown);
    onKey("KeySHIFT", Edge::Press, &T::moveUp);
    onKey("down", Edge::Press, &T::moveDown);
    onKey("up", Edge::Press, &T::moveUp);
}

void SceneEvents_15::showPrompt() { Script::attachImageToLayer(_imgInstYesNo, 0, "0", 350, 300, Script::FRONT); }

void SceneEvents_15::hidePrompt() { Script::removeImage(_imgInstYesNo); }

// In zoom editing the same key lowers the chosen preset instead of moving the cursor. An open
// question freezes the cursor, so the row behind it stays put. Otherwise row 5 steps to 6 and
// wraps to 0.
void SceneEvents_15::moveDown() {
    if (_ZOOM) {
        stepZoom(-1);
        return;
    }
    if (_QUIT || _RESET || _SAVED || _RESTART) return;
    set("_selector", _selector, _selector + 1);
    if (_selector > SETTINGS_LAST_ROW) set("_selector", _selector, 0.0);
}

void SceneEvents_15::moveUp() {
    if (_ZOOM) {
        stepZoom(+1);
        return;
    }
    if (_QUIT || _RESET || _SAVED || _RESTART) return;
    set("_selector", _selector, _selector - 1);
    if (_selector < 0) set("_selector", _selector, static_cast<double>(SETTINGS_LAST_ROW));
}

// Changes the chosen preset by a tenth and writes it straight to the tuning list, so it applies
// without a save. The fields are first refreshed from the list, which makes the list the starting
// value for the step. The range wraps: down from 0.5 gives 0.4 and becomes 1.5, up from 1.5 gives
// 1.6 and becomes 0.5.
void SceneEvents_15::stepZoom(int direction) {
    set("_NUMzoom1", _NUMzoom1, gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1));
    set("_NUMzoom2", _NUMzoom2, gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1 + 1));
    set("_NUMzoom3", _NUMzoom3, gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1 + 2));
    std::pair<const char*, double*> presets[] = {{"_NUMzoom1", &_NUMzoom1}, {"_NUMzoom2", &_NUMzoom2},
                                                 {"_NUMzoom3", &_NUMzoom3}};
    // Keeps the index into the three presets valid, and with it the tuning entry ZOOM1 + k written
    // below.
    if (_zoomselector != 0 && _zoomselector != 1 && _zoomselector != 2) return;
    int k = rt::intPart(_zoomselector);
    double v = *presets[k].second;
    if (direction < 0) {
        v -= 0.1;
        if (v < 0.5) v = 1.5;
    } else {
        // The upper limit sits above 1.5: sums of tenths land a little past it.
        v += 0.1;
        if (v > 1.51) v = 0.5;
    }
    set(presets[k].first, *presets[k].second, v);
    setTuning(tuning::ZOOM1 + k, v);
}

// _SAVED means that the save question is open, not that a save has happened; confirm() does the
// writing and clears it.
void SceneEvents_15::askSave() {
    if (gameFlag(gameattr::NOSAVE)) return;
    set("_SAVED", _SAVED, true);
    showPrompt();
}

// The flags are tested in a fixed order, quit, reset, zoom, then save, and the first one set takes
// the key. Only with none set does the key act on the selected row.
void SceneEvents_15::confirm() {
    if (_QUIT) {
        Script::exitGame();
        return;
    }
    if (_RESET) {
        resetProgression();
        return;
    }
    if (_ZOOM) {
        set("_zoomselector", _zoomselector, _zoomselector + 1);
        // Each confirmation moves on to the next preset: 0, 1, 2, and the third one makes 3, which
        // ends the editing and leaves the selector at 0 for the next time.
        if (_zoomselector > 2) {
            set("_zoomselector", _zoomselector, 0.0);
            set("_ZOOM", _ZOOM, false);
        }
        return;
    }
    if (!_SAVED) {
        actOnRow();
        return;
    }
    saveSettings();
    set("_SAVED", _SAVED, false);
    hidePrompt();
}

// Stance and volumes change at once and go to the tuning list too, so the drawn values follow.
// Zoom, reset and quit only raise a flag here, and the next confirm() acts on it.
void SceneEvents_15::actOnRow() {
    if (_selector == 0) {
        bool goofy = !gameFlag(gameattr::GOOFY);
        Script::setGameAttribute(gameattr::GOOFY, goofy);
        setTuning(tuning::STANCE, goofy ? 1 : 0);
    } else if (_selector == 1) {
        set("_MusicVolume", _MusicVolume, _MusicVolume + 10);
        // Steps of ten wrap after full volume: 100 becomes 110, then 0. The channel takes a
        // fraction, so 70 is passed as 0.7.
        if (_MusicVolume > 100) set("_MusicVolume", _MusicVolume, 0.0);
        Script::setVolumeForChannel(_MusicVolume / 100, 1);
        setTuning(tuning::MUSIC_VOLUME, _MusicVolume);
    } else if (_selector == 2) {
        set("_SoundVolume", _SoundVolume, _SoundVolume + 10);
        if (_SoundVolume > 100) set("_SoundVolume", _SoundVolume, 0.0);
        Script::setVolumeForChannel(_SoundVolume / 100, 2);
        // Played after the volume is set, so the player hears the sample at the new level.
        Script::playSoundOnChannel(Script::getSound(SAMPLE_SOUND), 2);
        setTuning(tuning::SOUND_VOLUME, _SoundVolume);
    } else if (_selector == 3) {
        set("_ZOOM", _ZOOM, true);
    } else if (_selector == 4) {
        set("_RESET", _RESET, true);
        showPrompt();
    } else if (_selector == 5) {
        set("_QUIT", _QUIT, true);
        showPrompt();
    }
}

// The stance and zooms are read from the game's own state, the volumes from the fields, which
// actOnRow() keeps equal to their tuning entries.
void SceneEvents_15::saveSettings() {
    // One write per store: a save interrupted half way must not leave a
    // stance from this save beside volumes from the last.
    saveFields("settings", {{"goofy", rt::Dynamic(gameFlag(gameattr::GOOFY) ? 1 : 0)},
                            {"sound", _SoundVolume},
                            {"music", _MusicVolume},
                            {"zoom1", gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1)},
                            {"zoom2", gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1 + 1)},
                            {"zoom3", gameListNumber(gameattr::GameSETTINGS, tuning::ZOOM1 + 2)}});
    // High scores not loaded in this run are the data's empty list: never written over the stored ones.
    ProgressRecords::save({"score"});
}

// Replaces the progression lists in memory and then stores them, so the reset is permanent without
// the save question. The settings themselves are left alone. Clearing isPLAYING means that
// goBack() afterwards leads to the menu, not back into play.
void SceneEvents_15::resetProgression() {
    Script::setGameAttribute(gameattr::isPLAYING, false);
    hidePrompt();
    set("_RESET", _RESET, false);
    replaceList(gameattr::LIST_HIGHSCORE, 10, 0);
    replaceList(gameattr::LIST_BOOLGAP, 100, 0);
    replaceList(gameattr::LIST_PTS, 10, 0);
    replaceList(gameattr::LIST_TARGET, 10, 0);
    replaceList(gameattr::LIST_TRICKGAP, 100, "aceg");
    replaceList(gameattr::LIST_MAP_PTS, 10, 0);
    // The first entry starts at 1 and the other nine at 0, unlike the lists above, which get one
    // value throughout.
    replaceList(gameattr::LIST_MapUnlockState, 10, 0, 1);
    Script::setGameAttribute(gameattr::PTS, 0);
    // Has to come after the replacements, because it stores the lists as they stand at this
    // moment.
    ProgressRecords::save({"score", "gap", "pts", "target", "ptsgap", "trickgap", "gamepts", "lock"});
}

// Undoes one layer per key: an open question or the zoom editing closes first, and only a further
// press leaves the scene. Leaving zoom keeps the steps already made, since stepZoom() has written
// them to the list.
void SceneEvents_15::goBack() {
    if (_QUIT) {
        set("_QUIT", _QUIT, false);
        hidePrompt();
    } else if (_RESET) {
        set("_RESET", _RESET, false);
        hidePrompt();
    } else if (_ZOOM) {
        set("_ZOOM", _ZOOM, false);
        set("_zoomselector", _zoomselector, 0.0);
    } else if (_SAVED) {
        set("_SAVED", _SAVED, false);
        hidePrompt();
    } else if (gameFlag(gameattr::isPLAYING)) {
        switchWithFades(PLAY_SCENE, MENU_FADE, MENU_FADE);
        Script::setGameAttribute(gameattr::isPLAYING, false);
    } else {
        switchWithFades(MENU_SCENE, MENU_FADE, MENU_FADE);
    }
}

// An open question replaces the whole list of rows, so the marker and values are not drawn behind
// it.
void SceneEvents_15::onDraw(com::brevant::graphics::G& g) {
    if (_SAVED || _QUIT || _RESET) {
        const char* question = _SAVED ? "  Save Settings ?  " : _QUIT ? "    Quit Game ?    " : "Reset Progression ?";
        g.drawString(question, 400, 310);
        return;
    }
    if (_ZOOM) {
        g.fillRect(580 + 50 * _zoomselector, 350, 10, 10);
    } else {
        // The last two rows sit lower, past a gap: row 3 is at 260 + 90 = 350, row 4 at 320 + 120
        // = 440. In zoom editing the marker moves beside the preset instead, 580, 630 or 680
        // across.
        g.fillRect(370, (_selector < 4 ? 260 : 320) + 30 * _selector, 10, 10);
    }
    // Reads the tuning list at each draw, so the screen shows the values in force; a missing list
    // or a short one shows "null" instead of failing.
    auto entry = [](int i) {
        auto list = settingsTuningList();
        return list && i < list->length() ? list->get(i).toText() : std::string("null");
    };
    g.drawString("STANCE", 400, 250);
    g.drawString(gameFlag("GOOFY") ? "GOOFY" : "REGULAR", 600, 250);
    g.drawString("MUSIC VOLUME", 400, 280);
    g.drawString(entry(tuning::MUSIC_VOLUME), 600, 280);
    g.drawString("SOUND VOLUME", 400, 310);
    g.drawString(entry(tuning::SOUND_VOLUME), 600, 310);
    g.drawString("ZOOM", 400, 340);
    g.drawString(entry(tuning::ZOOM1), 600, 340);
    g.drawString(entry(tuning::ZOOM1 + 1), 650, 340);
    g.drawString(entry(tuning::ZOOM1 + 2), 700, 340);
    g.drawString("RESET Progression", 400, 430);
    g.drawString("EXIT GAME", 400, 460);
}

void SceneEvents_15::describe(rt::ClassBuilder<SceneEvents_15>& c) {
    using T = SceneEvents_15;
    c.name("scripts.SceneEvents_15")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_selector", "selector", &T::_selector)
        .attribute("_imgInstintroBG", "imgInst_introBG", &T::_imgInstintroBG)
        .attribute("_SoundVolume", "Sound_Volume", &T::_SoundVolume)
        .attribute("_SAVED", "SAVED", &T::_SAVED)
        .attribute("_QUIT", "QUIT", &T::_QUIT)
        .attribute("_RESTART", "RESTART", &T::_RESTART)
        .attribute("_MusicVolume", "Music_Volume", &T::_MusicVolume)
        .attribute("_RESET", "RESET", &T::_RESET)
        .attribute("_random", "random", &T::_random)
        .attribute("_ZOOM", "ZOOM", &T::_ZOOM)
        .attribute("_zoomselector", "zoom_selector", &T::_zoomselector)
        .attribute("_NUMzoom1", "NUM_zoom1", &T::_NUMzoom1)
        .attribute("_NUMzoom2", "NUM_zoom2", &T::_NUMzoom2)
        .attribute("_NUMzoom3", "NUM_zoom3", &T::_NUMzoom3)
        .attribute("_2ndMenu", "2ndMenu", &T::_2ndMenu)
        .attribute("_imgInstYesNo", "imgInst_YesNo", &T::_imgInstYesNo);
}

}  // namespace scripts
