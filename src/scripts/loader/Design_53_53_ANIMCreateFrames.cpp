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

void Design_53_53_ANIMCreate::_customEvent_start() { FrameSheets::startWalk(*this); }

void Design_53_53_ANIMCreate::sliceStep() {
    FrameSheets::walkStep(*this, [](const std::string& file) { return LookPictures::read(file); });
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
                         FrameSheets::SKATER_COLUMNS, "anim/anim_nolland.png", frameIndex_);
    _AnimLISTGETTER->clear();

    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_grind_all.txt"));
    set("_AnimLISTgrind", _AnimLISTgrind, FrameSheets::split(_gettext));
    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_grind1.txt"));
    set("_AnimLISTgrind1", _AnimLISTgrind1, FrameSheets::split(_gettext));
    set("_imgLOOP", _imgLOOP, LookPictures::read("anim/allgrind2.png"));
    FrameSheets::cutGrind(*FrameSheets::gameMap(FrameSheets::GRIND), _imgLOOP, _AnimLISTgrind, _AnimLISTgrind1,
                          "anim/allgrind2.png", frameIndex_);

    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_board.txt"));
    set("_AnimLISTBoard", _AnimLISTBoard, FrameSheets::split(_gettext));
    auto boards = FrameSheets::gameMap(FrameSheets::BOARD);
    for (int b = 0; b < _AnimLISTBoard->length(); ++b) {
        std::string file = "board/" + _AnimLISTBoard->get(b).toText() + ".png";
        set("_imgLOOP", _imgLOOP, LookPictures::read(file));
        FrameSheets::cutBoard(*boards, _imgLOOP, b, file, frameIndex_);
    }

    set("_gettext", _gettext, DataUtils::getTextData("animtext/anim_bail.txt"));
    set("_AnimLISTBail", _AnimLISTBail, FrameSheets::split(_gettext));
    set("_imgLOOP", _imgLOOP, LookPictures::read("anim/bail_all.png"));
    FrameSheets::cutRows(*FrameSheets::gameMap(FrameSheets::ALL), _imgLOOP, _AnimLISTBail, FrameSheets::BAIL_COLUMNS,
                         "anim/bail_all.png", frameIndex_);
    frameIndex_.reset();

    Script::runLater(100, rt::Function([](const rt::Args&) {
                         ScreenSheet::switchWithFades(MENU_SCENE, 0.1, 0.1);
                         return rt::Dynamic();
                     }),
                     rt::Dynamic(actor));
}

}  // namespace scripts
