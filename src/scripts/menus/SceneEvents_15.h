#pragma once

#include "scripts/menus/ScreenSheet.h"
#include "scripts/GameAttributes.h"

namespace scripts {

// The settings screen: stance, music and sound volumes, the three zoom
// presets, a reset of the progression and leaving the game. Changes take
// effect at once; they are kept in the store "settings" only when the player
// confirms the save prompt. Three yes/no prompts and the zoom editing are
// independent flags.
class SceneEvents_15 : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<SceneEvents_15>& c);

    void init() override;

    void confirm();
    void goBack();
    void askSave();
    void moveDown();
    void moveUp();
    void onDraw(com::brevant::graphics::G& g);

    double _selector = 0;
    ImageInstance _imgInstintroBG;
    double _SoundVolume = 0;
    bool _SAVED = false;
    bool _QUIT = false;
    bool _RESTART = false;
    double _MusicVolume = 0;
    bool _RESET = false;
    double _random = 0;
    bool _ZOOM = false;
    double _zoomselector = 0;
    double _NUMzoom1 = 0;
    double _NUMzoom2 = 0;
    double _NUMzoom3 = 0;
    bool _2ndMenu = false;
    ImageInstance _imgInstYesNo;

private:
    // The twins of each pair: the first control acts in gamepad mode, the second in keyboard mode.
    void confirmPad() { if (!gameFlag(gameattr::KEYBOARD)) confirm(); }
    void confirmKeys() { if (gameFlag(gameattr::KEYBOARD)) confirm(); }
    void goBackPad() { if (!gameFlag(gameattr::KEYBOARD)) goBack(); }
    void goBackKeys() { if (gameFlag(gameattr::KEYBOARD)) goBack(); }
    void askSavePad() { if (!gameFlag(gameattr::KEYBOARD)) askSave(); }
    void askSaveKeys() { if (gameFlag(gameattr::KEYBOARD)) askSave(); }

    void stepZoom(int direction);
    void actOnRow();
    void saveSettings();
    void resetProgression();
    void showPrompt();
    void hidePrompt();
};

}  // namespace scripts
