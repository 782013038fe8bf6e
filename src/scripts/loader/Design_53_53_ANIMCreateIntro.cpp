// What the intro screen does with the player's input until the loading
// begins: the gamepad binding, the keyboard choice and the save test.
#include "AttributeSaving.h"
#include "DataUtils.h"
#include "com/brevant/Input.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "runtime/Array.h"
#include "runtime/Convert.h"
#include "scripts/loader/Design_53_53_ANIMCreate.h"
#include "scripts/loader/FrameSheets.h"
#include "scripts/menus/ScreenSheet.h"
#include "scripts/GameAttributes.h"

namespace scripts {

using com::brevant::Input;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;

namespace {
constexpr int MAPPING_SCENE = 11;
}  // namespace

const char* const Design_53_53_ANIMCreate::CONTROLS[24] = {
    "Space", "Key W", "Key E", "Key Q", "Key F", "Key R",   "Key G", "Key P", "KeyCTRL", "Key V",    "Key A", "Key D",
    "left",  "up",    "right", "down",  "Key2",  "Key1",    "Key3",  "Key4",  "Key C",   "KeySHIFT", "Key T", "Key Z"};
const char* const Design_53_53_ANIMCreate::DEFAULT_MAP[24] = {
    ", 0",       ", 1",       ", 2",       ", 3",       ", 4",       ", 5",       ", 6",        ", 7",
    ", 8",       ", 9",       ", +axis 2", ", +axis 5", ", -axis 0", ", -axis 1", ", +axis 0",  ", +axis 1",
    ", -axis 3", ", -axis 4", ", +axis 3", ", +axis 4", ", left hat", ", up hat", ", right hat", ", down hat"};

void Design_53_53_ANIMCreate::gamepadPressed(const std::string& id) {
    set("_gamepadinput", _gamepadinput, id);
    // Button 0 of whichever gamepad was just used becomes "Space".
    std::string spaceId = _gamepadinput.substr(0, 1) + ", 0";
    Input::mapJoystickButton(spaceId, "Space");
    // The press that made the binding was looked up before it, so "Space" is
    // not held and the key-up of this very button would count for nothing:
    // hold it now, so that letting go of button 0 confirms at the first try.
    if (id == spaceId && !Input::check(rt::Dynamic("Space"))) Input::simulateKeyPress("Space");
}

void Design_53_53_ANIMCreate::spaceKey(bool, bool released) {
    if (!released) return;
    if (!_1stTIME) {
        firstConfirmation();
    } else if (_CHECKBOX) {
        playOnWithoutSaving();
    }
}

void Design_53_53_ANIMCreate::enterKey(bool, bool released) {
    if (released && Script::getGameAttribute(gameattr::KEYBOARD).toFlag() && _CHECKBOX) playOnWithoutSaving();
}

void Design_53_53_ANIMCreate::keyboardKey(bool, bool released) {
    if (!released || _WAIT) return;
    Script::setGameAttribute(gameattr::KEYBOARD, true);
    if (!_CONTROLLERDONE && !_NOSAVE) saveTest(300);
}

void Design_53_53_ANIMCreate::backspaceKey(bool, bool released) {
    if (!released || _WAIT) return;
    if (_CHECKBOX) {
        quit();
    } else if (!_CONTROLLERDONE) {
        ScreenSheet::switchWithFades(MAPPING_SCENE, 0.2, 0.2);
    }
}

void Design_53_53_ANIMCreate::quitKey(bool pressed, bool) {
    if (pressed && _NOSAVE && _CHECKBOX) quit();
}

void Design_53_53_ANIMCreate::firstConfirmation() {
    set("_1stTIME", _1stTIME, true);
    set("_ControllerPOS", _ControllerPOS, rt::parseFloat(_gamepadinput.substr(0, 1)));
    std::string pad = rt::Dynamic(_ControllerPOS).toText();
    auto custom = Script::getGameAttribute(gameattr::CustomController).array();
    bool useMap = true;
    if (AttributeSaving::checkData("custom", "controller")) {
        set("_CustomConttroler", _CustomConttroler, AttributeSaving::loadData("custom", "controller").array());
    } else if (custom && custom->length() > 5) {
        set("_CustomConttroler", _CustomConttroler, custom);
    } else {
        useMap = false;
    }
    for (int i = 0; i < 24; ++i) {
        std::string rest = useMap ? FrameSheets::line(_CustomConttroler, i) : DEFAULT_MAP[i];
        Input::mapJoystickButton(pad + rest, CONTROLS[i]);
    }
    saveTest(200);
}

void Design_53_53_ANIMCreate::saveTest(int noticeX) {
    if (AttributeSaving::checkData("test", "save")) {
        screenDone();
        return;
    }
    set("_txtnosaveresult", _txtnosaveresult, _txtnosaveresult + " + noapp");
    bool keyboard = Script::getGameAttribute(gameattr::KEYBOARD).toFlag();
    set("_ImgInstNoSave", _ImgInstNoSave,
        BitmapWrapper::fromImage(DataUtils::getImageData(keyboard ? "menu/intro/k_nosave.png" : "menu/intro/nosave.png")));
    Script::attachImageToLayer(_ImgInstNoSave, 0, "0", noticeX, 200, 1);
    set("_NOSAVE", _NOSAVE, true);
    set("_CHECKBOX", _CHECKBOX, true);
}

void Design_53_53_ANIMCreate::playOnWithoutSaving() {
    set("_CHECKBOX", _CHECKBOX, false);
    Script::bringImageToBack(_ImgInstNoSave);
    Script::setGameAttribute(gameattr::NOSAVE, true);
    screenDone();
}

void Design_53_53_ANIMCreate::screenDone() {
    bool first = !_CONTROLLERDONE;
    set("_CONTROLLERDONE", _CONTROLLERDONE, true);
    set("_WAIT", _WAIT, true);
    // The screen can be done twice (a "Space" after a passed "K"); the prompt is
    // gone by then and the loading already under way, so only the first counts.
    if (!first) return;
    Script::removeImage(_imgInststart);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Script::runLater(100, rt::Function([weak](const rt::Args&) {
                         if (auto s = std::static_pointer_cast<Design_53_53_ANIMCreate>(weak.lock()))
                             s->_customEvent_start();
                         return rt::Dynamic();
                     }),
                     rt::Dynamic(actor()));
}

void Design_53_53_ANIMCreate::quit() {
    set("_CHECKBOX", _CHECKBOX, false);
    Script::exitGame();
}

}  // namespace scripts
