/*
 * Turns a count of 10 or more into a tens-digit frame and hides the sheet for smaller counts, so a
 * single digit has no leading zero.
 */
#include "scripts/hud/ActorEvents_187.h"

namespace scripts {

ActorEvents_187::ActorEvents_187(rt::Ref<rt::Object> owner) : TargetDigitSheet(std::move(owner)) {}

void ActorEvents_187::showDigit(double count) {
    if (count > 9) frame(tensDigit(count));
    else hide();
}

void ActorEvents_187::describe(rt::ClassBuilder<ActorEvents_187>& c) {
    c.name("scripts.ActorEvents_187")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<ActorEvents_187>)
        .method("onUpdate", &ActorEvents_187::onUpdate);
    describeAttributes(c);
}

}  // namespace scripts
