/*
 * Runs the function held in `_Heard` when either custom event fires; the class description gives
 * the attribute and both events their names for lookup.
 */
#include "Hearing.h"

#include "runtime/Function.h"

namespace sweep_reentry {

Hearing::Hearing(rt::Ref<rt::Object> owner) : ActorScript(std::move(owner)) { fillNameMapFromClass(); }

void Hearing::_customEvent_bail() { _customEvent_heard(); }

void Hearing::_customEvent_heard() {
    // Held for the call: the function may write the attribute.
    rt::Dynamic f = _Heard;
    // A value that is not a function makes the event do nothing.
    if (f.isFunction()) f.function()({});
}

void Hearing::describe(rt::ClassBuilder<Hearing>& c) {
    c.name(className)
        .base<ActorScript>()
        .factory(&ActorScript::create<Hearing>)
        .attribute("_Heard", "Heard", &Hearing::_Heard)
        .event("_customEvent_heard", &Hearing::_customEvent_heard)
        .event("_customEvent_bail", &Hearing::_customEvent_bail);
}

} // namespace sweep_reentry
