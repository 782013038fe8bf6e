#include "com/brevant/behavior/ActorScript.h"

#include "com/brevant/behavior/ActorCalls.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::behavior {

// Every actor behaviour answers to "Actor" for its owner, before its own attributes.
ActorScript::ActorScript() { nameMap->set("Actor", "actor"); }

ActorScript::ActorScript(rt::Ref<rt::Object> actor) : actor(std::move(actor)) { nameMap->set("Actor", "actor"); }

// A real actor is called directly: behaviours read each other's attributes hundreds
// of times a step. Any other owner is reached by name.
rt::Dynamic ActorScript::getValue(const std::string& behaviorName, const std::string& attributeName) {
    if (auto* a = dynamic_cast<models::Actor*>(actor.get())) return a->getValue(behaviorName, attributeName);
    return ActorCalls::call(actor, "getValue", {behaviorName, attributeName});
}

void ActorScript::setValue(const std::string& behaviorName, const std::string& attributeName,
                           const rt::Dynamic& value) {
    if (auto* a = dynamic_cast<models::Actor*>(actor.get())) return a->setValue(behaviorName, attributeName, value);
    ActorCalls::call(actor, "setValue", {behaviorName, attributeName, value});
}

rt::Dynamic ActorScript::shout(const std::string& message, const rt::Dynamic& args) {
    if (auto* a = dynamic_cast<models::Actor*>(actor.get())) return a->shout(message, args);
    return ActorCalls::call(actor, "shout", {message, args});
}

void ActorScript::disableThisBehavior() {
    if (!wrapper) return;
    ActorCalls::call(actor, "disableBehavior", {wrapper->name});
}

void ActorScript::recordListener(const rt::Ref<rt::Array>& list, const rt::Function& fn) {
    ActorCalls::call(actor, "registerListener", {list, fn});
}

rt::Ref<rt::Object> ActorScript::ownActor() const { return actor; }

void ActorScript::describe(rt::ClassBuilder<ActorScript>& c) {
    c.name("com.brevant.behavior.ActorScript")
        .base<Script>()
        .factory([](const rt::Args& a) { return std::make_shared<ActorScript>(a.empty() ? nullptr : a[0].object()); })
        .field("actor", &ActorScript::actor)
        .method("getValue", &ActorScript::getValue)
        .method("setValue", &ActorScript::setValue)
        .method("shout", &ActorScript::shout)
        .method("disableThisBehavior", &ActorScript::disableThisBehavior);
}

}  // namespace com::brevant::behavior
