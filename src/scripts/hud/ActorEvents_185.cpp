/*
 * Turns the count passed to showDigit() into a units-digit frame, while the attributes are
 * registered by the inherited describeAttributes().
 */
#include "scripts/hud/ActorEvents_185.h"

namespace scripts {

ActorEvents_185::ActorEvents_185(rt::Ref<rt::Object> owner) : TargetDigitSheet(std::move(owner)) {}

void ActorEvents_185::showDigit(double count) {
    frame(unitsDigit(count));
}

void ActorEvents_185::describe(rt::ClassBuilder<ActorEvents_185>& c) {
    c.name("scripts.ActorEvents_185")
        .base<com::brevant::behavior::ActorScript>()
        .factory(&ActorScript::create<ActorEvents_185>)
        .method("onUpdate", &ActorEvents_185::onUpdate);
    describeAttributes(c);
}

}  // namespace scripts
