// The creator's confirmation: the skater's pictures rewritten in the chosen
// colours and the frame maps rebuilt from them, then the menu again.
#include "AttributeSaving.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/G.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"
#include "scripts/loader/FrameSheets.h"
#include "scripts/loader/SceneEvents_14.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
// Same part order as LookPictures. The part shown as HAIR is the one kept in _colorHAT and stored
// under "hat".
constexpr const char* PART_LABELS[LookPictures::PARTS] = {"SKIN", "HAIR", "SHIRT", "PANTS", "SHOES", "DECK"};

// The colours a picture carries once the parts in mask took the chosen ones.
LookPictures::Colors after(const LookPictures::Colors& before, const LookPictures::Colors& chosen, unsigned mask) {
    // Starts from the old colours so that parts outside the mask keep their record. With
    // PANTS_SHOES, 0x18, bits 3 and 4 are set: entries 3 and 4 come from chosen, the other four
    // from before.
    LookPictures::Colors out = before;
    for (int k = 0; k < LookPictures::PARTS; ++k)
        if (mask & (1u << k)) out[k] = chosen[k];
    return out;
}
}  // namespace

// Recolours one picture and stores it with the colours it now carries. The caller gets the
// recoloured image itself, so it need not read the stored copy back.
SceneEvents_14::Image SceneEvents_14::rewrite(const std::string& path, unsigned parts) {
    Image image = LookPictures::read(path);
    // Must be taken before write, which replaces the record. recolour looks for these exact
    // colours in the pixels, so the new ones would match nothing that still has to change.
    LookPictures::Colors before = LookPictures::colorsOf(path);
    LookPictures::Colors now = after(before, current(), parts);
    LookPictures::recolour(image, before, now, parts);
    LookPictures::write(path, image, now);
    set("_TESTSAVE", _TESTSAVE, true);
    return image;
}

// Saves everything the player chose, then starts the rebuild. The frame maps are emptied and
// replaced before startWalk, so the walk begins with new ones and no frame in the old colours
// stays in them.
void SceneEvents_14::_customEvent_create() {
    AttributeSaving::saveData("goofy", gameFlag(gameattr::GOOFY) ? 1 : 0, "settings");
    for (const char* name : {FrameSheets::ALL, FrameSheets::SWITCH, FrameSheets::BOARD, FrameSheets::GRIND}) {
        // Whoever still holds the old map sees it empty; the rebuild fills new ones.
        if (auto old = Script::getGameAttribute(name).stringMap())
            for (const std::string& key : old->keys()) old->remove(key);
        Script::setGameAttribute(name, rt::StringMap::make());
    }
    // Taken once, so the pictures' records and the stored colours come from the same six values.
    LookPictures::Colors chosen = current();
    // _imgSkin was already recoloured by rebuildPreview, so only its record is worked out here.
    // The arguments are evaluated before write runs, so colorsOf still reads the old record.
    bool skin = LookPictures::write("menu/sk8er.png", _imgSkin,
                                    after(LookPictures::colorsOf("menu/sk8er.png"), chosen, LookPictures::ALL_PARTS));
    set("_TESTSAVE", _TESTSAVE, skin);
    // openCreator reads these back by the same keys, and the position list along with them, so the
    // next visit starts from this look.
    for (int k = 0; k < LookPictures::PARTS; ++k) AttributeSaving::saveData(LookPictures::COLOR_KEYS[k], chosen[k], "color");
    AttributeSaving::saveData("pos", _ListColorPOS, "color");
    // The mask must be the one rebuildPreview used on this picture. A wider one would record
    // colours that the pixels never took, and the next recolour would then search for the wrong
    // ones.
    bool intro = LookPictures::write(
        "menu/intro/intro.png", _imgintro,
        after(LookPictures::colorsOf("menu/intro/intro.png"), chosen, LookPictures::PANTS_SHOES));
    set("_TESTSAVE", _TESTSAVE, intro);

    // From here the work goes on in rebuildStep, one call per step, while _WAIT stays set.
    FrameSheets::startWalk(*this);
}

// Passes FrameSheets the way to obtain a sheet: rewrite with all six parts, so each file it asks
// for is recoloured and stored as it is read.
void SceneEvents_14::rebuildStep() {
    FrameSheets::walkStep(*this, [this](const std::string& file) { return rewrite(file, LookPictures::ALL_PARTS); });
}

void SceneEvents_14::_customEvent_wait() {
    // Clears _FRAMEWAIT after the delay. The weak reference lets the scene be dropped meanwhile,
    // in which case the call does nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Script::runLater(150, rt::Function([weak](const rt::Args&) {
                         if (auto s = std::static_pointer_cast<SceneEvents_14>(weak.lock()))
                             s->set("_FRAMEWAIT", s->_FRAMEWAIT, false);
                         return rt::Dynamic();
                     }),
                     rt::Dynamic());
}

void SceneEvents_14::_customEvent_extra() {
    // Unlike in rebuildStep, the mask comes from the caller, so a picture may take only some of
    // the new colours. _WAIT is cleared after this call because contact refuses to leave the scene
    // while it is set.
    FrameSheets::cutExtras(*this, [this](const std::string& file, unsigned parts) { return rewrite(file, parts); });

    set("_WAIT", _WAIT, false);
    // Captures nothing, as the reload is a static call and needs no live scene object.
    Script::runLater(100, rt::Function([](const rt::Args&) {
                         Script::reloadCurrentScene(Script::createFadeOut(0.2, 0), Script::createFadeIn(0.2, 0));
                         return rt::Dynamic();
                     }),
                     rt::Dynamic());
}

// The first state that holds decides what is drawn: the creator, then the rebuild, then the menu.
// With _DONE set and neither of the others, nothing is drawn.
void SceneEvents_14::draw(com::brevant::graphics::G& g) {
    if (_CHANGESK8ER) {
        int part = _CLOTHSTATE >= 0 && _CLOTHSTATE < 6 && _CLOTHSTATE == static_cast<int>(_CLOTHSTATE)
                       ? static_cast<int>(_CLOTHSTATE)
                       : -1;
        // A _CLOTHSTATE that is no whole number from 0 to 5 gives -1, and the label is left out
        // rather than read from outside the table.
        if (part >= 0) g.drawString(PART_LABELS[part], 390, 322);
        // The swatch shows _colorSWAP, which the last swap set to the selected part's colour.
        g.fillColor = _colorSWAP;
        g.fillRect(376, 407, 80, 30);
        g.drawString(_txtGOOFY, 380, 167);
    } else if (_WAIT) {
        g.drawString("!! Rebuilding PNG - Please Wait !!", 150, 150);
        g.drawString("        !!! DO NOT QUIT !!!", 150, 200);
        g.fillColor = 0x666666;
        g.fillRect(130, 175, 360, 26);
        g.fillColor = 0x000000;
        // The bar starts 5 wide and grows by 10 for each count: at 12 it is 125 wide. At 35 it is
        // 355 wide and ends at 490, the right edge of the grey box.
        g.fillRect(135, 180, _NUMLOADING * 10 + 5, 16);
    } else if (!_DONE) {
        g.fillColor = 0x666666;
        // Marks the selected entry, with columns 122 apart. Entry 1 is at x 239 in the top row;
        // entry 4 counts from the start of the bottom row, giving 117 + 122 * 2 = 361.
        double x = _Selector < 2 ? 117 + 122 * _Selector : 117 + 122 * (_Selector - 2);
        g.fillRoundRect(x, _Selector < 2 ? 351 : 497, 75, 15, 10);
    }
}

void SceneEvents_14::describe(rt::ClassBuilder<SceneEvents_14>& c) {
    using T = SceneEvents_14;
    // The first name of each attribute is the one the set calls use, including the name tables
    // beside init, so renaming a field means changing both. The events tie the message names to
    // their handlers.
    c.name("scripts.SceneEvents_14")
        .base<com::brevant::behavior::SceneScript>()
        .attribute("_Selector", "Selector", &T::_Selector)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_getlist", "get_list", &T::_getlist)
        .attribute("_getxlist", "get_x_list", &T::_getxlist)
        .attribute("_LOOPITEM", "LOOP_ITEM", &T::_LOOPITEM)
        .attribute("_txtGOOFY", "txt_GOOFY", &T::_txtGOOFY)
        .attribute("_SelectorMAX", "Selector_MAX", &T::_SelectorMAX)
        .attribute("_colorSWAP", "color_SWAP", &T::_colorSWAP)
        .attribute("_ColorPOS", "Color_POS", &T::_ColorPOS)
        .attribute("_CLOTHSTATE", "CLOTH_STATE", &T::_CLOTHSTATE)
        .attribute("_CHANGESK8ER", "CHANGE_SK8ER", &T::_CHANGESK8ER)
        .attribute("_colorSKIN", "color_SKIN", &T::_colorSKIN)
        .attribute("_colorHAT", "color_HAT", &T::_colorHAT)
        .attribute("_colorSHIRT", "color_SHIRT", &T::_colorSHIRT)
        .attribute("_colorPANTS", "color_PANTS", &T::_colorPANTS)
        .attribute("_colorSHOES", "color_SHOES", &T::_colorSHOES)
        .attribute("_imgInstSkin", "imgInst_Skin", &T::_imgInstSkin)
        .attribute("_imgSkin", "img_Skin", &T::_imgSkin)
        .attribute("_PREVcolorSKIN", "PREVcolor_SKIN", &T::_PREVcolorSKIN)
        .attribute("_PREVcolorHAT", "PREVcolor_HAT", &T::_PREVcolorHAT)
        .attribute("_PREVcolorSHIRT", "PREVcolor_SHIRT", &T::_PREVcolorSHIRT)
        .attribute("_PREVcolorPANTS", "PREVcolor_PANTS", &T::_PREVcolorPANTS)
        .attribute("_PREVcolorSHOES", "PREVcolor_SHOES", &T::_PREVcolorSHOES)
        .attribute("_imgintro", "img_intro", &T::_imgintro)
        .attribute("_MASTERlist", "MASTER_list", &T::_MASTERlist)
        .attribute("_IMGLISTREG", "IMG_LIST_REG", &T::_IMGLISTREG)
        .attribute("_IMGLISTSWI", "IMG_LIST_SWI", &T::_IMGLISTSWI)
        .attribute("_LOOPMASTER", "LOOP_MASTER", &T::_LOOPMASTER)
        .attribute("_AnimLISTGETTER", "AnimLIST_GETTER", &T::_AnimLISTGETTER)
        .attribute("_imgLOOP", "img_LOOP", &T::_imgLOOP)
        .attribute("_TESTSAVE", "TEST_SAVE", &T::_TESTSAVE)
        .attribute("_imgLOOPSWITCH", "img_LOOP_SWITCH", &T::_imgLOOPSWITCH)
        .attribute("_LOOPTEXT", "LOOP_TEXT", &T::_LOOPTEXT)
        .attribute("_LOOPPART", "LOOP_PART", &T::_LOOPPART)
        .attribute("_LOOPPARTY", "LOOP_PART_Y", &T::_LOOPPARTY)
        .attribute("_AnimLISTgrind", "AnimLIST_grind", &T::_AnimLISTgrind)
        .attribute("_AnimLISTgrind1", "AnimLIST_grind1", &T::_AnimLISTgrind1)
        .attribute("_LOOPTEXT1", "LOOP_TEXT1", &T::_LOOPTEXT1)
        .attribute("_AnimLISTBoard", "AnimLIST_Board", &T::_AnimLISTBoard)
        .attribute("_DONE", "DONE", &T::_DONE)
        .attribute("_WAIT", "WAIT", &T::_WAIT)
        .attribute("_imgInstmenu", "imgInst_menu", &T::_imgInstmenu)
        .attribute("_imgInstintroBG", "imgInst_introBG", &T::_imgInstintroBG)
        .attribute("_imgInstcreate", "imgInst_create", &T::_imgInstcreate)
        .attribute("_NUMLOADING", "NUM_LOADING", &T::_NUMLOADING)
        .attribute("_LoadingTimer", "Loading_Timer", &T::_LoadingTimer)
        .attribute("_BIGLOADING", "BIG_LOADING", &T::_BIGLOADING)
        .attribute("_FRAMEWAIT", "FRAME_WAIT", &T::_FRAMEWAIT)
        .attribute("_colorDECK", "color_DECK", &T::_colorDECK)
        .attribute("_PREVcolorDECK", "PREVcolor_DECK", &T::_PREVcolorDECK)
        .attribute("_AnimLISTBail", "AnimLIST_Bail", &T::_AnimLISTBail)
        .attribute("_imgInstcreate2", "imgInst_create2", &T::_imgInstcreate2)
        .attribute("_FORCEA", "FORCE_A", &T::_FORCEA)
        .attribute("_imgInstcreate3", "imgInst_create3", &T::_imgInstcreate3)
        .attribute("_ListColorPOS", "List_ColorPOS", &T::_ListColorPOS)
        .attribute("_ColorPosSKIN", "ColorPos_SKIN", &T::_ColorPosSKIN)
        .attribute("_ColorPosHAT", "ColorPos_HAT", &T::_ColorPosHAT)
        .attribute("_ColorPosSHIRT", "ColorPos_SHIRT", &T::_ColorPosSHIRT)
        .attribute("_ColorPosPANTS", "ColorPos_PANTS", &T::_ColorPosPANTS)
        .attribute("_ColorPosSHOES", "ColorPos_SHOES", &T::_ColorPosSHOES)
        .attribute("_ColorPosDECK", "ColorPos_DECK", &T::_ColorPosDECK)
        .event(msg::CREATE, &T::_customEvent_create)
        .event(msg::EXTRA, &T::_customEvent_extra)
        .event(msg::WAIT, &T::_customEvent_wait)
        .event(msg::SWAP, &T::_customEvent_swap);
}

}  // namespace scripts
