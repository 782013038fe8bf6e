/*
 * Loads two offset lists once, then on every update turns a slot counter into a frame and a
 * position for its actor. The counter and the state list are filled in from outside; this code
 * just reads them. A missing entry falls back to frame 0 or coordinate 0, so a short list does not
 * stop the update.
 */
#include "scripts/menus/ActorEvents_116.h"

#include <cmath>

#include "DataUtils.h"
#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "scripts/TextLines.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
using com::brevant::models::Actor;

// Line c of an offsets file as a position: its leading number, 0 without one.
double offset(const rt::Ref<rt::Array>& list, int c) {
    // A null list or an index outside it gives 0, so onUpdate can pass the slot counter unchecked.
    if (!list || c < 0 || c >= list->length()) return 0;
    double v = rt::parseFloat(list->get(c).toText());
    // Text without a leading number parses as NaN, which must not reach setX or setY.
    return std::isnan(v) ? 0 : v;
}
}  // namespace

void ActorEvents_116::init() {
    set("_gettext", _gettext, DataUtils::getTextData("menu/xoffset_x.txt"));
    set("_listxoffsetX", _listxoffsetX, TextLines::list(_gettext));
    set("_gettext", _gettext, DataUtils::getTextData("menu/xoffset_y.txt"));
    set("_listxoffsetY", _listxoffsetY, TextLines::list(_gettext));
    // The listener holds a weak reference, so it does not keep this behaviour alive; once the
    // object is gone, lock() gives null and the call does nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    addWhenUpdatedListener(rt::Dynamic(), rt::Function([weak](const rt::Args&) {
                               auto s = std::static_pointer_cast<ActorEvents_116>(weak.lock());
                               if (s && s->behaviorEnabled()) s->onUpdate();
                               return rt::Dynamic();
                           }));
}

void ActorEvents_116::onUpdate() {
    Actor* a = body();
    // Until the mapping screen has handed over its states there is nothing to show.
    if (!a || !_listButtonState) return;
    int c = rt::intPart(_InputSetupCOUNTER);
    // An index outside the states leaves an empty value, which is not a number and so shows frame
    // 0.
    rt::Dynamic state = c >= 0 && c < _listButtonState->length() ? _listButtonState->get(c) : rt::Dynamic();
    int frame = 0;
    if (state.isNumber() && state.toNumber() == 2) frame = 2;
    else if (state.isNumber() && state.toNumber() == 1) frame = 1;
    a->setCurrentFrame(frame);
    a->setX(offset(_listxoffsetX, c));
    a->setY(offset(_listxoffsetY, c));
}

void ActorEvents_116::describe(rt::ClassBuilder<ActorEvents_116>& c) {
    using T = ActorEvents_116;
    c.name("scripts.ActorEvents_116")
        .method("onUpdate", &ActorEvents_116::onUpdate)
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_InputSetupCOUNTER", "InputSetup_COUNTER", &T::_InputSetupCOUNTER)
        .attribute("_listxoffsetX", "list_xoffset_X", &T::_listxoffsetX)
        .attribute("_listxoffsetY", "list_xoffset_Y", &T::_listxoffsetY)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_CONFIGURE", "CONFIGURE", &T::_CONFIGURE)
        .attribute("_listButtonState", "list_ButtonState", &T::_listButtonState);
}

}  // namespace scripts
