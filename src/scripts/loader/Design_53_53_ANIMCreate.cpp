/*
 * Starts up the loader scene and registers the handlers that carry it on afterwards. init first
 * publishes the tuning list and fills it from the "settings" store, then starts the music at the
 * restored volume. Next it brings the "color" store to the current version and makes it agree with
 * the skater's pictures, and after that it puts up the intro images. Last come the update,
 * gamepad, drawing and key listeners, which act while the behaviour is enabled. The order matters,
 * since several steps read what an earlier one wrote.
 */
#include "scripts/loader/Design_53_53_ANIMCreate.h"

#include "AttributeSaving.h"
#include "DataUtils.h"
#include "com/brevant/Input.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Sound.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "scripts/loader/LookPictures.h"
#include "scripts/GameAttributes.h"
#include "scripts/TuningIndex.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {
using com::brevant::Input;
using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;
using com::brevant::graphics::G;
using com::brevant::models::Actor;

// A key-state listener that hands the step's edges to one body method.
template <class T>
rt::Function keyListener(const std::shared_ptr<T>& self, void (T::*body)(bool, bool)) {
    // A weak reference keeps the listener from prolonging the behaviour's life; once the object is
    // gone, lock gives null and the call does nothing.
    std::weak_ptr<T> weak = self;
    return rt::Function([weak, body](const rt::Args& a) {
        auto s = weak.lock();
        // A missing argument reads as false, so a body can be called with two false flags but does
        // not read past the end of the arguments.
        if (s && s->behaviorEnabled()) ((*s).*body)(!a.empty() && a[0].toFlag(), a.size() > 1 && a[1].toFlag());
        return rt::Dynamic();
    });
}
}  // namespace

// Index i means the same part here, in COLOR_KEYS, in the two arrays of ensureColorSet and in the
// LookPictures colours. Index 3, for example, is "pants", _colorPANTS and 0x6BA4E6. Reordering one
// of them means reordering them all.
const int Design_53_53_ANIMCreate::DEFAULT_COLORS[6] = {0xE1A989, 0x583806, 0xE1E6E3, 0x6BA4E6, 0x252525, 0xD5AD2F};
// These are the entry names inside the "color" store, so changing one changes where saved colours
// are looked for.
const char* const Design_53_53_ANIMCreate::COLOR_KEYS[6] = {"skin", "hat", "shirt", "pants", "shoes", "deck"};

// Setup waits for init, because shared_from_this cannot be used while the object is still being
// constructed.
Design_53_53_ANIMCreate::Design_53_53_ANIMCreate(rt::Ref<rt::Object> owner) : ActorScript(std::move(owner)) {}

// Text messages are ignored; named events reach the behaviour through the handlers registered in
// describe.
void Design_53_53_ANIMCreate::forwardMessage(const std::string&) {}

// Needs the object to be owned by a shared pointer already, since shared_from_this throws
// otherwise.
void Design_53_53_ANIMCreate::init() {
    Script::setGameAttribute(gameattr::KEYBOARD, false);
    Script::setGameAttribute(gameattr::FULL_SCREEN, true);
    if (Actor* a = body()) a->disableActorDrawing();
    Script::setGameAttribute(gameattr::Scene_Width, 100);
    Script::setGameAttribute(gameattr::Scene_Height, 60);
    // Every skater behaviour reads the tuning list; with none configured it reads an empty one.
    if (!_listtestCheck) set("_listtestCheck", _listtestCheck, rt::Array::make());
    Script::setGameAttribute(gameattr::GameSETTINGS, _listtestCheck);
    // Has to follow the creation of the list, which it writes into, and come before the volume is
    // read below, or the intro would play at the unrestored volume.
    restoreSettings();

    Script::stopAllSounds();
    set("_getmusic", _getmusic, DataUtils::getSoundData("sound/intro_all"));
    Script::loopSoundOnChannel(rt::toDynamic(_getmusic), 1);
    // The tuning list holds the volume as a percentage while the channel takes a fraction, so 50
    // becomes 0.5. The channel number must match the one the loop was started on.
    Script::setVolumeForChannel(rt::toNumber(_listtestCheck->get(tuning::MUSIC_VOLUME)) / 100, 1);

    set("_ColorVER", _ColorVER, 2);
    // Compares the store with _ColorVER, so that field has to be set first. Raising the number
    // makes stores written under the earlier one go back to the default colours.
    ensureColorSet();
    matchStoreToPictures();
    // Reads a picture through LookPictures, so it comes after ensureColorSet, which may clear what
    // LookPictures holds.
    showIntro();

    set("_imgtestsave", _imgtestsave, DataUtils::getImageData("testsave.png"));
    set("_txttestsave", _txttestsave, DataUtils::getTextData("testsave.txt"));
    // Written on every start without a check, under its own "test" entry in the "save" store.
    AttributeSaving::saveData("test", _txttestsave, "save");

    Script::hideCursor();
    Input::enableJoystick();
    Input::setJoySensitivity(0.3);

    // keyListener needs the pointer in its concrete type to match the member functions passed with
    // it. The lambdas capture the weak copy instead, so that they do not own the behaviour.
    auto self = std::static_pointer_cast<Design_53_53_ANIMCreate>(shared_from_this());
    std::weak_ptr<Design_53_53_ANIMCreate> weak = self;
    addWhenUpdatedListener(rt::Dynamic(), rt::Function([weak](const rt::Args&) {
                               auto s = weak.lock();
                               if (s && s->behaviorEnabled()) s->sliceStep();
                               return rt::Dynamic();
                           }));
    addAnyGamepadPressedListener(rt::Function([weak](const rt::Args& a) {
        auto s = weak.lock();
        // An event without arguments is passed on as an empty button name, so gamepadPressed has
        // to cope with one.
        if (s && s->behaviorEnabled()) s->gamepadPressed(a.empty() ? std::string() : a[0].toText());
        return rt::Dynamic();
    }));
    addWhenDrawingListener(rt::Dynamic(), rt::Function([weak](const rt::Args& a) {
                               auto s = weak.lock();
                               // Drawing is skipped when the first argument is missing or is not a
                               // graphics context.
                               auto g = a.empty() ? nullptr : a[0].objectAs<G>();
                               if (s && g && s->behaviorEnabled()) s->drawLoading(*g);
                               return rt::Dynamic();
                           }));
    // Each handler takes two flags, as keyListener requires. The control names are plain lookup
    // strings with uneven spelling, "KeyEnter" without a space but "Key K" with one, and have to
    // be kept exactly.
    addKeyStateListener("Space", keyListener(self, &Design_53_53_ANIMCreate::spaceKey));
    addKeyStateListener("KeyEnter", keyListener(self, &Design_53_53_ANIMCreate::enterKey));
    addKeyStateListener("Key K", keyListener(self, &Design_53_53_ANIMCreate::keyboardKey));
    addKeyStateListener("Backspace", keyListener(self, &Design_53_53_ANIMCreate::backspaceKey));
    addKeyStateListener("Key W", keyListener(self, &Design_53_53_ANIMCreate::quitKey));
}

// Copies saved settings over the tuning list. A group whose marker entry is absent leaves the
// list's own values in place, so a first start runs on the configured tuning.
void Design_53_53_ANIMCreate::restoreSettings() {
    if (AttributeSaving::checkData("goofy", "settings")) {
        rt::Dynamic goofy = AttributeSaving::loadData("goofy", "settings");
        // Only a stored number 1 means goofy; 0 leaves the data's stance alone.
        if (goofy.isNumber() && goofy.toNumber() == 1) {
            // The stance is held twice, as a game attribute and as a tuning entry, and both are
            // set so that readers of either agree.
            Script::setGameAttribute(gameattr::GOOFY, true);
            _listtestCheck->set(tuning::STANCE, 1);
        }
    }
    // The "sound" entry decides for all five values; the other four are not checked one by one, so
    // whatever saves them needs to write the five together.
    if (AttributeSaving::checkData("sound", "settings")) {
        // The three zooms occupy consecutive indexes from ZOOM1, so the tuning list must keep them
        // side by side and in this order.
        const std::pair<int, const char*> stored[] = {{tuning::MUSIC_VOLUME, "music"}, {tuning::SOUND_VOLUME, "sound"},
                                                      {tuning::ZOOM1, "zoom1"}, {tuning::ZOOM1 + 1, "zoom2"},
                                                      {tuning::ZOOM1 + 2, "zoom3"}};
        // Values go into the list as they were loaded, without conversion; init turns the music
        // volume into a number when it reads it.
        for (auto [index, key] : stored) _listtestCheck->set(index, AttributeSaving::loadData(key, "settings"));
    }
}

// Leaves a store of the current version alone and otherwise resets all six parts, their positions
// and the pictures together.
void Design_53_53_ANIMCreate::ensureColorSet() {
    // With no "ver" entry the value stays null, which fails the number test below and is handled
    // like an outdated store.
    rt::Dynamic ver = AttributeSaving::checkData("ver", "color") ? AttributeSaving::loadData("ver", "color")
                                                                   : rt::Dynamic();
    // With _ColorVER at 2, a stored 2 returns here and leaves the colour fields untouched, while a
    // stored 1 or a text value goes on to the reset.
    if (ver.isNumber() && ver.toNumber() == _ColorVER) return;
    // The pointers and the names below run in parallel, so the loop can pass each field to set
    // together with its registered name.
    int* parts[6] = {&_colorSKIN, &_colorHAT, &_colorSHIRT, &_colorPANTS, &_colorSHOES, &_colorDECK};
    const char* names[6] = {"_colorSKIN", "_colorHAT", "_colorSHIRT", "_colorPANTS", "_colorSHOES", "_colorDECK"};
    // Each default passes through _colorSWAP into its own field and then into the store. For i =
    // 0, 0xE1A989 ends up in _colorSKIN and under "skin".
    for (int i = 0; i < 6; ++i) {
        set("_colorSWAP", _colorSWAP, DEFAULT_COLORS[i]);
        set(names[i], *parts[i], _colorSWAP);
        AttributeSaving::saveData(COLOR_KEYS[i], _colorSWAP, "color");
    }
    set("_listColorSAVE", _listColorSAVE, rt::Array::make({0, 0, 0, 0, 0, 0}));
    // One palette position per part, in the same order as the colours, each pointing at the first
    // palette entry.
    AttributeSaving::saveData("pos", _listColorSAVE, "color");
    // The version is saved after the colours and positions. If the run stops before this line, the
    // next start still finds the old version or none and repeats the reset.
    AttributeSaving::saveData("ver", _ColorVER, "color");
    // A fresh colour set means the game's own pictures again.
    LookPictures::clear();
}

// The stored colours must be the ones the skater's pictures carry, or the
// creator would look for colours no picture has. The pictures' record wins.
void Design_53_53_ANIMCreate::matchStoreToPictures() {
    // No colour set stored (the stores cannot be written): nothing to disagree with.
    if (!AttributeSaving::checkData("ver", "color")) return;
    // One picture serves as the reference for all the parts.
    LookPictures::Colors look = LookPictures::colorsOf("menu/sk8er.png");
    bool same = true;
    for (int i = 0; i < LookPictures::PARTS; ++i) {
        rt::Dynamic v = AttributeSaving::loadData(COLOR_KEYS[i], "color");
        // Once a part differs, same stays false for the rest. A missing or non-numeric entry
        // counts as a difference, and the number test comes first so that toNumber is not called
        // on such a value.
        same = same && v.isNumber() && v.toNumber() == look[i];
    }
    if (same) return;
    rt::traceHere("The stored skater colours differ from the skater's pictures; the pictures' colours are kept");
    auto positions = rt::Array::make();
    // Every part is rewritten, even those that matched, because the position list is rebuilt as a
    // whole and needs one entry per part.
    for (int i = 0; i < LookPictures::PARTS; ++i) {
        AttributeSaving::saveData(COLOR_KEYS[i], look[i], "color");
        // Finds the palette position of the picture's colour. There is no early exit, so a colour
        // at positions 1 and 4 gives 4, and a colour that is not in the palette gives 0.
        int at = 0;
        for (int p = 0; p < LookPictures::PALETTE_SIZES[i]; ++p)
            if (LookPictures::paletteColor(i, p) == look[i]) at = p;
        // One push per part, found or not, keeps the list in step with COLOR_KEYS.
        positions->push(at);
    }
    // The "ver" entry is left as it is, so ensureColorSet still accepts the store on the next
    // start.
    AttributeSaving::saveData("pos", positions, "color");
}

void Design_53_53_ANIMCreate::showIntro() {
    set("_imgintro", _imgintro, LookPictures::read("menu/intro/intro.png"));
    set("_imgInstintro", _imgInstintro, BitmapWrapper::fromImage(_imgintro));
    Script::attachImageToLayer(_imgInstintro, 0, "0", 0, 0, 2);
    set("_imgInststart", _imgInststart, BitmapWrapper::fromImage(DataUtils::getImageData("menu/intro/start.png")));
    Script::attachImageToLayer(_imgInststart, 0, "0", 150, 230, 1);
}

// Draws the version in every case, and the loading bar just while _WAIT is set and _DONE is not.
void Design_53_53_ANIMCreate::drawLoading(G& g) {
    // Comes first so that the coordinates below are screen positions.
    g.translateToScreen();
    g.drawString("Ver" + rt::Dynamic(_ColorVER).toText(), 890, 625);
    if (!_WAIT || _DONE) return;
    g.drawString("!!! LOADING !!!", 200, 150);
    g.fillColor = 0x666666;
    // The frame is filled before the bar, since a later fill covers an earlier one. It leaves a
    // margin of 5 on each side, which gives the bar 350 of width.
    g.fillRect(130, 190, 360, 26);
    g.fillColor = 0x000000;
    // The bar is 5 wide at 0 and grows by 10 per count, without a clamp. A count of 34 gives 345,
    // which still fits the 350; 35 gives 355 and reaches the frame's outer right edge at 490. More
    // loading steps therefore need a wider frame or a smaller factor.
    g.fillRect(135, 195, 5 + 10 * _NUMLOADING, 16);
}

// Ties the fields and the three custom events to names the runtime can look up. A field missing
// from this list has no registered name here.
void Design_53_53_ANIMCreate::describe(rt::ClassBuilder<Design_53_53_ANIMCreate>& c) {
    using T = Design_53_53_ANIMCreate;
    // In each attribute the first string is the name that set calls use and the second is a
    // separate label. Renaming a field means changing its pointer, its name and each place that
    // refers to it by text, such as the names array in ensureColorSet.
    c.name("scripts.Design_53_53_ANIMCreate")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_LOOPTEXT", "LOOP_TEXT", &T::_LOOPTEXT)
        .attribute("_LOOPPART", "LOOP_PART", &T::_LOOPPART)
        .attribute("_LOOPPARTY", "LOOP_PART_Y", &T::_LOOPPARTY)
        .attribute("_imgLOOP", "img_LOOP", &T::_imgLOOP)
        .attribute("_DONE", "DONE", &T::_DONE)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_AnimLISTair", "AnimLIST_air", &T::_AnimLISTair)
        .attribute("_AnimLISTflat", "AnimLIST_flat", &T::_AnimLISTflat)
        .attribute("_AnimLISTgrind", "AnimLIST_grind", &T::_AnimLISTgrind)
        .attribute("_AnimLISTtransdown", "AnimLIST_trans_down", &T::_AnimLISTtransdown)
        .attribute("_AnimLISTtransright", "AnimLIST_trans_right", &T::_AnimLISTtransright)
        .attribute("_AnimLISTtransup", "AnimLIST_trans_up", &T::_AnimLISTtransup)
        .attribute("_AnimLISTtransleft", "AnimLIST_trans_left", &T::_AnimLISTtransleft)
        .attribute("_imgLOOPSWITCH", "img_LOOP_SWITCH", &T::_imgLOOPSWITCH)
        .attribute("_AnimLISTGETTER", "AnimLIST_GETTER", &T::_AnimLISTGETTER)
        .attribute("_MASTERlist", "MASTER_list", &T::_MASTERlist)
        .attribute("_LOOPMASTER", "LOOP_MASTER", &T::_LOOPMASTER)
        .attribute("_IMGLISTREG", "IMG_LIST_REG", &T::_IMGLISTREG)
        .attribute("_IMGLISTSWI", "IMG_LIST_SWI", &T::_IMGLISTSWI)
        .attribute("_AnimLISTBoard", "AnimLIST_Board", &T::_AnimLISTBoard)
        .attribute("_isGOOFY", "isGOOFY", &T::_isGOOFY)
        .attribute("_SelectorPOS", "Selector_POS", &T::_SelectorPOS)
        .attribute("_GrindTextStance", "GrindText_Stance", &T::_GrindTextStance)
        .attribute("_AnimLISTgrind1", "AnimLIST_grind1", &T::_AnimLISTgrind1)
        .attribute("_LOOPTEXT1", "LOOP_TEXT1", &T::_LOOPTEXT1)
        .attribute("_TrickLISTnames", "TrickLIST_names", &T::_TrickLISTnames)
        .attribute("_TrickLISTValue", "TrickLIST_Value", &T::_TrickLISTValue)
        .attribute("_CounterNUM", "CounterNUM", &T::_CounterNUM)
        .attribute("_Continue", "Continue", &T::_Continue)
        .attribute("_listPROGRESSION", "list_PROGRESSION", &T::_listPROGRESSION)
        .attribute("_colorSWAP", "color_SWAP", &T::_colorSWAP)
        .attribute("_ColorPOS", "Color_POS", &T::_ColorPOS)
        .attribute("_WAIT", "WAIT", &T::_WAIT)
        .attribute("_colorSHIRT", "color_SHIRT", &T::_colorSHIRT)
        .attribute("_colorHAT", "color_HAT", &T::_colorHAT)
        .attribute("_CLOTHSTATE", "CLOTH_STATE", &T::_CLOTHSTATE)
        .attribute("_colorSHOES", "color_SHOES", &T::_colorSHOES)
        .attribute("_TrickLISTUnlock", "TrickLIST_Unlock", &T::_TrickLISTUnlock)
        .attribute("_SelectorMAX", "Selector_MAX", &T::_SelectorMAX)
        .attribute("_colorSKIN", "color_SKIN", &T::_colorSKIN)
        .attribute("_colorPANTS", "color_PANTS", &T::_colorPANTS)
        .attribute("_DEBUG", "DEBUG", &T::_DEBUG)
        .attribute("_imgInstSkin", "imgInst_Skin", &T::_imgInstSkin)
        .attribute("_imgSkin", "img_Skin", &T::_imgSkin)
        .attribute("_TESTSAVE", "TEST_SAVE", &T::_TESTSAVE)
        .attribute("_LOADED", "LOADED", &T::_LOADED)
        .attribute("_CHOOSELOOK", "CHOOSE_LOOK", &T::_CHOOSELOOK)
        .attribute("_1stTIME", "1stTIME", &T::_1stTIME)
        .attribute("_PREVcolorHAT", "PREVcolor_HAT", &T::_PREVcolorHAT)
        .attribute("_PREVcolorPANTS", "PREVcolor_PANTS", &T::_PREVcolorPANTS)
        .attribute("_PREVcolorSHIRT", "PREVcolor_SHIRT", &T::_PREVcolorSHIRT)
        .attribute("_PREVcolorSHOES", "PREVcolor_SHOES", &T::_PREVcolorSHOES)
        .attribute("_PREVcolorSKIN", "PREVcolor_SKIN", &T::_PREVcolorSKIN)
        .attribute("_listColorSAVE", "list_ColorSAVE", &T::_listColorSAVE)
        .attribute("_NUMcolorSKIN", "NUMcolor_SKIN", &T::_NUMcolorSKIN)
        .attribute("_NUMcolorHAT", "NUMcolor_HAT", &T::_NUMcolorHAT)
        .attribute("_NUMcolorSHIRT", "NUMcolor_SHIRT", &T::_NUMcolorSHIRT)
        .attribute("_NUMcolorPANTS", "NUMcolor_PANTS", &T::_NUMcolorPANTS)
        .attribute("_NUMcolorSHOES", "NUMcolor_SHOES", &T::_NUMcolorSHOES)
        .attribute("_imgintro", "img_intro", &T::_imgintro)
        .attribute("_imgInstintro", "imgInst_intro", &T::_imgInstintro)
        .attribute("_CONTROLLERDONE", "CONTROLLER_DONE", &T::_CONTROLLERDONE)
        .attribute("_NOSAVE", "NOSAVE", &T::_NOSAVE)
        .attribute("_CONCONFIGURE", "CON_CONFIGURE", &T::_CONCONFIGURE)
        .attribute("_CONSETUP", "CON_SETUP", &T::_CONSETUP)
        .attribute("_CustomConttroler", "Custom_Conttroler", &T::_CustomConttroler)
        .attribute("_txtnosaveresult", "txt_nosave_result", &T::_txtnosaveresult)
        .attribute("_imgtestsave", "img_testsave", &T::_imgtestsave)
        .attribute("_SETUP", "SETUP", &T::_SETUP)
        .attribute("_txttestsave", "txt_testsave", &T::_txttestsave)
        .attribute("_txtGOOFY", "txt_GOOFY", &T::_txtGOOFY)
        .attribute("_imgInstcreate", "imgInst_create", &T::_imgInstcreate)
        .attribute("_BIGLOADING", "BIG_LOADING", &T::_BIGLOADING)
        .attribute("_FRAMEWAIT", "FRAME_WAIT", &T::_FRAMEWAIT)
        .attribute("_NUMLOADING", "NUM_LOADING", &T::_NUMLOADING)
        .attribute("_colorDECK", "color_DECK", &T::_colorDECK)
        .attribute("_PREVcolorDECK", "PREVcolor_DECK", &T::_PREVcolorDECK)
        .attribute("_getmusic", "get_music", &T::_getmusic)
        .attribute("_AnimLISTBail", "AnimLIST_Bail", &T::_AnimLISTBail)
        .attribute("_imgInstcreate2", "imgInst_create2", &T::_imgInstcreate2)
        .attribute("_imgInstcreate3", "imgInst_create3", &T::_imgInstcreate3)
        .attribute("_Btext", "B_text", &T::_Btext)
        .attribute("_imgInstConfirm", "imgInst_Confirm", &T::_imgInstConfirm)
        .attribute("_imgInststart", "imgInst_start", &T::_imgInststart)
        .attribute("_imgInstcontinue", "imgInst_continue", &T::_imgInstcontinue)
        .attribute("_imgInstnewgame", "imgInst_newgame", &T::_imgInstnewgame)
        .attribute("_gamepadinput", "gamepad_input", &T::_gamepadinput)
        .attribute("_ControllerPOS", "Controller_POS", &T::_ControllerPOS)
        .attribute("_ImgInstNoSave", "ImgInst_NoSave", &T::_ImgInstNoSave)
        .attribute("_listtestCheck", "list_testCheck", &T::_listtestCheck)
        .attribute("_ColorVER", "Color_VER", &T::_ColorVER)
        .attribute("_CHECKBOX", "CHECK_BOX", &T::_CHECKBOX)
        .event(msg::START, &T::_customEvent_start)
        .event(msg::EXTRA, &T::_customEvent_extra)
        .event(msg::WAIT, &T::_customEvent_wait);
}

}  // namespace scripts
