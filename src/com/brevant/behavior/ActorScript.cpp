#include "com/brevant/behavior/ActorScript.h"

#include <utility>

#include "com/brevant/behavior/ActorCalls.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::behavior {

namespace {
bool isActor(const rt::Object& o) { return dynamic_cast<const models::Actor*>(&o) != nullptr; }
}  // namespace

// Every actor behaviour answers to "Actor" for its owner, before its own attributes.
ActorScript::ActorScript() { nameMap->set("Actor", "actor"); }

ActorScript::ActorScript(rt::Ref<rt::Object> actor) {
    setActor(std::move(actor));
    nameMap->set("Actor", "actor");
}

void ActorScript::setActor(rt::Ref<rt::Object> owner) {
    ownerIsActor_ = owner && isActor(*owner);
    // The old owner goes last, once this behaviour is whole again: its end may run code.
    rt::Ref<rt::Object> old = std::exchange(actor_, std::move(owner));
}

rt::Ref<models::Actor> ActorScript::heldBody() const {
    models::Actor* a = body();
    return a ? rt::Ref<models::Actor>(actor_, a) : nullptr;
}

// A real actor is called directly: behaviours read each other's attributes hundreds
// of times a step. Any other owner is reached by name. Each call holds the owner,
// as what it runs may write "actor".
rt::Dynamic ActorScript::getValue(const std::string& behaviorName, const std::string& attributeName) {
    if (auto a = heldBody()) return a->getValue(behaviorName, attributeName);
    return ActorCalls::call(rt::Ref<rt::Object>(actor_), "getValue", {behaviorName, attributeName});
}

void ActorScript::setValue(const std::string& behaviorName, const std::string& attributeName,
                           const rt::Dynamic& value) {
    if (auto a = heldBody()) return a->setValue(behaviorName, attributeName, value);
    ActorCalls::call(rt::Ref<rt::Object>(actor_), "setValue", {behaviorName, attributeName, value});
}

rt::Dynamic ActorScript::shout(const std::string& message, const rt::Dynamic& args) {
    if (auto a = heldBody()) return a->shout(message, args);
    return ActorCalls::call(rt::Ref<rt::Object>(actor_), "shout", {message, args});
}

void ActorScript::disableThisBehavior() {
    if (!wrapper) return;
    ActorCalls::call(rt::Ref<rt::Object>(actor_), "disableBehavior", {wrapper->name});
}

void ActorScript::recordListener(const rt::Ref<rt::Array>& list, const rt::Function& fn) {
    ActorCalls::call(rt::Ref<rt::Object>(actor_), "registerListener", {list, fn});
}

rt::Ref<rt::Object> ActorScript::ownActor() const { return actor_; }

void ActorScript::describe(rt::ClassBuilder<ActorScript>& c) {
    c.name("com.brevant.behavior.ActorScript")
        .base<Script>()
        .factory([](const rt::Args& a) { return std::make_shared<ActorScript>(a.empty() ? nullptr : a[0].object()); })
        .property(
            "actor", [](ActorScript& s) -> rt::Dynamic { return rt::ValueTraits<rt::Ref<rt::Object>>::toDynamic(s.actor_); },
            [](ActorScript& s, const rt::Dynamic& v) { s.setActor(rt::ValueTraits<rt::Ref<rt::Object>>::fromDynamic(v)); })
        .method("getValue", &ActorScript::getValue)
        .method("setValue", &ActorScript::setValue)
        .method("shout", &ActorScript::shout)
        .method("disableThisBehavior", &ActorScript::disableThisBehavior);
}

}  // namespace com::brevant::behavior
