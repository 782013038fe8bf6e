/*
 * Asks an actor questions through the runtime's reflection, so the caller needs no actor class.
 * The two state queries prefer a method of the actor and fall back to its fields, and a null actor
 * is accepted throughout.
 */
#include "com/brevant/behavior/ActorCalls.h"

#include "runtime/Reflect.h"

namespace com::brevant::behavior {

namespace {

bool flag(const rt::Ref<rt::Object>& o, const char* name) { return rt::getField(o, name).toFlag(); }

}  // namespace

bool ActorCalls::isAlive(const rt::Ref<rt::Object>& actor) {
    if (!actor) return false;
    // The actor's own answer wins; the three flags are read only when it has no such method.
    if (rt::hasMethod(actor, "isAlive")) return rt::callMethod(actor, "isAlive", {}).toFlag();
    return !flag(actor, "dead") && !flag(actor, "dying") && !flag(actor, "recycled");
}

bool ActorCalls::isPaused(const rt::Ref<rt::Object>& actor) {
    if (!actor) return false;
    if (rt::hasMethod(actor, "isPaused")) return rt::callMethod(actor, "isPaused", {}).toFlag();
    return flag(actor, "paused");
}

rt::Dynamic ActorCalls::call(const rt::Ref<rt::Object>& actor, const std::string& method, const rt::Args& args) {
    // A null result can therefore mean no actor, no such method, or a method that returned null.
    if (!actor || !rt::hasMethod(actor, method)) return rt::Dynamic();
    return rt::callMethod(actor, method, args);
}

}  // namespace com::brevant::behavior
