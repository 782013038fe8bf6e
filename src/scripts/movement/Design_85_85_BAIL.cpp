#include "scripts/movement/Design_85_85_BAIL.h"

#include "runtime/ClassBuilder.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
}

Design_85_85_BAIL::Design_85_85_BAIL(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void Design_85_85_BAIL::init() {
    set("_1stBAILtext", _1stBAILtext, "none");
    everyStep(&Design_85_85_BAIL::step);
}

void Design_85_85_BAIL::_customEvent_bail() {
    if (flag(attr::input::GHOST)) {
        write(attr::input::GhostSpeed, 0);
        set("_testtxt", _testtxt, "ghost");
    } else if (_CHECKBAIL) {
        set("_testtxt", _testtxt, "check bail");
        set("_CHECKBAIL", _CHECKBAIL, false);
        set("_CheckBailTIMER", _CheckBailTIMER, 0);
        tell("INPUT", msg::GHOST);
        tell("SPEED", msg::CLEAR);
    } else if (!_isBAILING) {
        set("_testtxt", _testtxt, "not bailing");
        set("_isBAILING", _isBAILING, true);
        tell("SPEED", msg::CLEAR);
        tell("TRICKS", msg::CLEAR);
        write(attr::input::BUMPERState, 1);
        set("_BAILTRIGGER", _BAILTRIGGER, true);
        startShakingScreen(0.01, 0.1);
        if (flag(attr::speed::SLOWALL)) {
            write(attr::speed::SLOWALL, false);
            write(attr::speed::SLOWtextState, "none");
        }
    }
    tell("TIMER", msg::BAIL);
}

void Design_85_85_BAIL::step() {
    if (_CHECKBAIL) {
        set("_CheckBailTIMER", _CheckBailTIMER, _CheckBailTIMER + 1);
        if (_CheckBailTIMER > 3) {
            set("_CHECKBAIL", _CHECKBAIL, false);
            set("_CheckBailTIMER", _CheckBailTIMER, 0);
        }
    }
    if (_BAILTRIGGER) {
        set("_BAILTRIGGER", _BAILTRIGGER, false);
        if (_1stBAILtext == "none") set("_1stBAILtext", _1stBAILtext, _txtBailType);
    }
    if (_isBAILING) {
        if (_BAILTimer < 60) {
            set("_BAILTimer", _BAILTimer, _BAILTimer + 1);
        } else {
            set("_isBAILING", _isBAILING, false);
            set("_BAILTimer", _BAILTimer, 0);
            set("_1stBAILtext", _1stBAILtext, "none");
        }
    }
}

void Design_85_85_BAIL::describe(rt::ClassBuilder<Design_85_85_BAIL>& c) {
    using T = Design_85_85_BAIL;
    c.name("scripts.Design_85_85_BAIL")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_isBAILING", "isBAILING", &T::_isBAILING)
        .attribute("_txtBailType", "txt_BailType", &T::_txtBailType)
        .attribute("_BAILTimer", "BAIL_Timer", &T::_BAILTimer)
        .attribute("_1stBAILtext", "1stBAIL_text", &T::_1stBAILtext)
        .attribute("_BAILTRIGGER", "BAIL_TRIGGER", &T::_BAILTRIGGER)
        .attribute("_CHECKBAIL", "CHECK_BAIL", &T::_CHECKBAIL)
        .attribute("_CheckBailTIMER", "CheckBail_TIMER", &T::_CheckBailTIMER)
        .attribute("_testtxt", "test_txt", &T::_testtxt)
        .event(msg::BAIL, &T::_customEvent_bail);
}

}  // namespace scripts
