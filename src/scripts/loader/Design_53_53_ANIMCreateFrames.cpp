// The loading proper: the skater sheets one master entry per step, then the
// remaining sheets in one go, then the main menu.
#include "scripts/loader/Design_53_53_ANIMCreate.h"
#include "scripts/GameConstants.h"
#include "scripts/loader/FrameSheets.h"
#include "scripts/menus/ScreenSheet.h"

namespace scripts {

using com::brevant::behavior::Script;

void Design_53_53_ANIMCreate::_customEvent_start() { FrameSheets::startWalk(*this); }

void Design_53_53_ANIMCreate::sliceStep() {
    // The loader only cuts its sheets: each is decoded as it is cut, none kept whole.
    FrameSheets::walkStep(*this, [](const std::string&) { return FrameSheets::Sheet::streamed(); });
}

void Design_53_53_ANIMCreate::_customEvent_wait() {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Script::runLater(
        150,
        rt::Function([weak](const rt::Args&) {
            if (auto s = std::static_pointer_cast<Design_53_53_ANIMCreate>(weak.lock())) s->set("_FRAMEWAIT", s->_FRAMEWAIT, false);
            return rt::Dynamic();
        }),
        rt::Dynamic(actor()));
}

void Design_53_53_ANIMCreate::_customEvent_extra() {
    FrameSheets::cutExtras(*this, [](const std::string&, unsigned) { return FrameSheets::Sheet::streamed(); });

    Script::runLater(100, rt::Function([](const rt::Args&) {
                         ScreenSheet::switchWithFades(MENU_SCENE, 0.1, 0.1);
                         return rt::Dynamic();
                     }),
                     rt::Dynamic(actor()));
}

}  // namespace scripts
