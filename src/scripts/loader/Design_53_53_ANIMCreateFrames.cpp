// The loading proper: the skater sheets one master entry per step, then the
// remaining sheets in one go, then the main menu.
#include "DataUtils.h"
#include "runtime/Array.h"
#include "scripts/loader/Design_53_53_ANIMCreate.h"
#include "scripts/loader/FrameSheets.h"
#include "scripts/loader/LookPictures.h"
#include "scripts/menus/ScreenSheet.h"

namespace scripts {

using com::brevant::behavior::Script;

namespace {
constexpr int MENU_SCENE = 14;
}  // namespace

void Design_53_53_ANIMCreate::_customEvent_start() {
    set("_gettext", _gettext, DataUtils::getTextData("animtext/master.txt"));
    set("_MASTERlist", _MASTERlist, FrameSheets::split(_gettext));
    set("_gettext", _gettext, DataUtils::getTextData("animtext/img_reg.txt"));
    set("_IMGLISTREG", _IMGLISTREG, FrameSheets::split(_gettext));
    set("_gettext", _gettext, DataUtils::getTextData("animtext/img_swi.txt"));
    set("_IMGLISTSWI", _IMGLISTSWI, FrameSheets::split(_gettext));
    set("_BIGLOADING", _BIGLOADING, true);
}

void Design_53_53_ANIMCreate::sliceStep() {
    if (!_BIGLOADING || _FRAMEWAIT) return;
    int entries = _MASTERlist ? _MASTERlist->length() : 0;
    if (entries > _LOOPMASTER) {
        int i = static_cast<int>(_LOOPMASTER);
        set("_gettext", _gettext, DataUtils::getTextData(FrameSheets::line(_MASTERlist, i)));
        set("_AnimLISTGETTER", _AnimLISTGETTER, FrameSheets::split(_gettext));
        std::string reg = FrameSheets::line(_IMGLISTREG, i), swi = FrameSheets::line(_IMGLISTSWI, i);
        set("_imgLOOP", _imgLOOP, LookPictures::read(reg));
        set("_imgLOOPSWITCH", _imgLOOPSWITCH, LookPictures::read(swi));
        set("_LOOPMASTER", _LOOPMASTER, _LOOPMASTER + 1);
        FrameSheets::cutRows(*FrameSheets::gameMap(FrameSheets::ALL), _imgLOOP, _AnimLISTGETTER,
                             FrameSheets::SKATER_COLUMNS, reg);
        FrameSheets::cutRows(*FrameSheets::gameMap(FrameSheets::SWITCH), _imgLOOPSWITCH, _AnimLISTGETTER,
                             FrameSheets::SKATER_COLUMNS, swi);
        _AnimLISTGETTER->clear();
        set("_NUMLOADING", _NUMLOADING, _NUMLOADING + 1);
        set("_FRAMEWAIT", _FRAMEWAIT, true);
        _customEvent_wait();
    } else if (entries == _LOOPMASTER) {
        set("_BIGLOADING", _BIGLOADING, false);
        _customEvent_extra();
    }
}

void Design_53_53_ANIMCreate::_customEvent_wait() {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Script::runLater(
        150,
        rt::Function([weak](const rt::Args&) {
            if (auto s = std::static_pointer_cast<Design_53_53_ANIMCreate>(weak.lock())) s->set("_FRAMEWAIT", s->_FRAMEWAIT, false);
            return rt::Dynamic();
        }),
        rt::Dynamic(actor));
}

void Design_53_53_ANIMCreate::_customEvent_extra() {
    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_nolland.txt"));
    set("_AnimLISTGETTER", _AnimLISTGETTER, FrameSheets::split(_gettext));
    set("_imgLOOPSWITCH", _imgLOOPSWITCH, LookPictures::read("anim/anim_nolland.png"));
    FrameSheets::cutRows(*FrameSheets::gameMap(FrameSheets::SWITCH), _imgLOOPSWITCH, _AnimLISTGETTER,
                         FrameSheets::SKATER_COLUMNS, "anim/anim_nolland.png");
    _AnimLISTGETTER->clear();

    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_grind_all.txt"));
    set("_AnimLISTgrind", _AnimLISTgrind, FrameSheets::split(_gettext));
    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_grind1.txt"));
    set("_AnimLISTgrind1", _AnimLISTgrind1, FrameSheets::split(_gettext));
    set("_imgLOOP", _imgLOOP, LookPictures::read("anim/allgrind2.png"));
    FrameSheets::cutGrind(*FrameSheets::gameMap(FrameSheets::GRIND), _imgLOOP, _AnimLISTgrind, _AnimLISTgrind1,
                          "anim/allgrind2.png");

    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_board.txt"));
    set("_AnimLISTBoard", _AnimLISTBoard, FrameSheets::split(_gettext));
    auto boards = FrameSheets::gameMap(FrameSheets::BOARD);
    for (int b = 0; b < _AnimLISTBoard->length(); ++b) {
        std::string file = "board/" + _AnimLISTBoard->get(b).toText() + ".png";
        set("_imgLOOP", _imgLOOP, LookPictures::read(file));
        FrameSheets::cutBoard(*boards, _imgLOOP, b, file);
    }

    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_bail.txt"));
    set("_AnimLISTBail", _AnimLISTBail, FrameSheets::split(_gettext));
    set("_imgLOOP", _imgLOOP, LookPictures::read("anim/bail_all.png"));
    FrameSheets::cutRows(*FrameSheets::gameMap(FrameSheets::ALL), _imgLOOP, _AnimLISTBail, FrameSheets::BAIL_COLUMNS,
                         "anim/bail_all.png");

    Script::runLater(100, rt::Function([](const rt::Args&) {
                         ScreenSheet::switchWithFades(MENU_SCENE, 0.1, 0.1);
                         return rt::Dynamic();
                     }),
                     rt::Dynamic(actor));
}

}  // namespace scripts
