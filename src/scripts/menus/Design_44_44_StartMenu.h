#pragma once

#include <memory>

#include "com/brevant/models/Sound.h"
#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The pause menu of the play scene. "Key P" pauses the game, shows the menu
// and saves the progress; while paused the player picks one of four rows:
// resume, the map select, the main menu or the settings. In keyboard mode a
// held chord with "KeyEnter" opens the tuning editor. Every way out leaves
// the engine unpaused, so the scene it reaches runs.
class Design_44_44_StartMenu : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<Design_44_44_StartMenu>& c);

    // The two controls held with "KeyEnter" to open the tuning editor.
    static const char* const TUNING_CHORD[2];

    void init() override;

    void togglePause();
    void selectNext();
    void selectPrevious();
    void choose();
    void chooseWithEnter();
    void closeMenu();

    double _SelectorPOS = 0;
    Image _imgmenu;
    Image _imgmap;
    Image _imgsetting;
    Image _imgresume;
    Image _imgreplay;
    ImageInstance _imgInstpause;
    bool _IMGisATTACH = false;
    rt::Ref<com::brevant::models::Sound> _getmusic;
    double _zoomstate = 0;
    bool _CURSOR = false;
    double _1stclickPOSX = 0;
    double _1stclickPOSY = 0;
    double _2ndclickPOSX = 0;
    double _2ndclickPOSY = 0;
    bool _1stCLICK = false;
    bool _2ndCLICK = false;

private:
    static bool paused();
    void showRow();
    void resume();
    // Leaves the play scene for the row's scene (1 to 3).
    void leaveFor(int row);
};

}  // namespace scripts
