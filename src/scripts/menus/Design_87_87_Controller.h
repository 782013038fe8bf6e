#pragma once

#include <string>

#include "runtime/Array.h"
#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The gamepad mapping screen: the player walks a cursor over 24 labelled
// slots, starts an assignment with "KeyEnter", presses the gamepad input for
// the slot and confirms; each confirmed input is bound at once to the slot's
// control, and an input already held by another slot is taken from it. With
// every slot assigned to a different input, "Key P" saves the mapping in the
// store "controller" and goes back to the loading scene; before any slot is
// assigned it goes back without saving.
class Design_87_87_Controller : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<Design_87_87_Controller>& c);

    static constexpr int SLOTS = 24;
    // Per slot: the label shown and the control its gamepad input drives.
    static const char* const LABELS[SLOTS];
    static const char* const CONTROLS[SLOTS];

    void init() override;

    void everyStep();
    void nextSlot();
    void previousSlot();
    void enter();
    void gamepadPressed(const std::string& id);
    void leaveAndSave();
    void onDraw(com::brevant::graphics::G& g);

    // Why the assignment list may not be saved, or "" when it may: every slot
    // holds an input and no input is held twice.
    std::string refusal() const;

    std::string _gamepadinput;
    bool _CONFIGURE = false;
    double _InputSetupCOUNTER = 0;
    rt::Ref<rt::Array> _InputSetupLIST;
    rt::Ref<rt::Array> _SavedController;
    rt::Ref<rt::Array> _CustomConttroler;
    rt::Ref<rt::Array> _listButtonState;
    rt::Ref<rt::Array> _listIMGXinstance;
    rt::Ref<rt::Array> _listPOSxoffsetX;
    rt::Ref<rt::Array> _listPOSxoffsetY;
    std::string _gettext;
    std::string _savedinput;
    bool _CHECKSAVEDLIST = false;
    bool _CHECKDUP = false;
    double _LOOPCHECK = 0;
    bool _CHECKINPUT = false;
    ImageInstance _imgInstcomplete0;
    ImageInstance _imgInstcomplete1;
    ImageInstance _imgInstconfig;
    ImageInstance _imgInstgamepad1;
    ImageInstance _imgInstgamepad2;
    ImageInstance _imgInstduplicate;
    std::string _ControllerPOS;

private:
    int slot() const;
    bool nothingAssigned() const;
    void place(const ImageInstance& img, int x, int y);
    void showCross(int k);
    void confirm();
    void start();
    void dismiss();
};

}  // namespace scripts
