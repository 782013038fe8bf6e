/*
 * Keeps one owner's behaviours in an array, which sets the order of init and of shouts, and in a
 * map by name for lookups. add fills both, along with a private weak list that destroy uses to cut
 * the links to the scripts. Messages from call and call2 go through deliver, which runs the
 * script's method or function-valued field of that name and otherwise turns to forwardMessage.
 * Scripts can replace or clear the two published fields in the middle of a walk, so the loops test
 * behaviors again on each turn.
 */
#include "com/brevant/behavior/BehaviorManager.h"

#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/utils/CallOutHold.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

BehaviorManager::BehaviorManager() : behaviors(rt::Array::make()), cache(rt::StringMap::make()) {}

// Named with its class because an override of destroy cannot run from a base destructor.
BehaviorManager::~BehaviorManager() { BehaviorManager::destroy(); }

// Can be called again: the first call leaves both fields null and added_ empty. The other methods
// take null fields as no behaviours, and add makes them anew.
void BehaviorManager::destroy() {
    // Behaviour and script point at each other; cutting the behaviour's side
    // lets both go once nothing else holds the script.
    if (behaviors) {
        for (const rt::Dynamic& v : *behaviors)
            if (auto b = v.objectAs<Behavior>()) b->script = nullptr;
    }
    for (const std::weak_ptr<Behavior>& w : added_)
        if (auto b = w.lock()) b->script = nullptr;
    added_.clear();
    behaviors = nullptr;
    cache = nullptr;
}

// A second behaviour of the same name takes over the entry in cache, while both stay in behaviors.
// Lookups by name and call2 then reach only the later one, but call and initScripts visit both.
void BehaviorManager::add(const rt::Ref<Behavior>& b) {
    if (!b) return;
    if (!cache) cache = rt::StringMap::make();
    if (!behaviors) behaviors = rt::Array::make();
    cache->set(b->name, b);
    behaviors->push(b);
    added_.push_back(b);
}

rt::Ref<Behavior> BehaviorManager::find(const std::string& name) const {
    if (!cache) return nullptr;
    return cache->get(name).objectAs<Behavior>();
}

// True for any non-null entry, even one that is no Behavior, since scripts can write to cache.
// Callers therefore still check what find gives them.
bool BehaviorManager::hasBehavior(const std::string& name) {
    return cache && !cache->get(name).isNull();
}

// Switching on a behaviour that started disabled runs the init that initScripts skipped. That
// happens before enabled is set, so while init runs, a shout still passes this behaviour by.
void BehaviorManager::enableBehavior(const std::string& name) {
    if (!hasBehavior(name)) return;
    rt::Ref<Behavior> b = find(name);
    if (!b) return;
    rt::Ref<Script> script = b->script;
    if (script && !script->scriptInit) b->runInit();
    b->enabled = true;
}

void BehaviorManager::disableBehavior(const std::string& name) {
    if (!hasBehavior(name)) return;
    if (rt::Ref<Behavior> b = find(name)) b->enabled = false;
}

bool BehaviorManager::isBehaviorEnabled(const std::string& name) {
    if (!hasBehavior(name)) return false;
    rt::Ref<Behavior> b = find(name);
    return b && b->enabled;
}

// A disabled behaviour gets its script and attribute values too, so getAttribute and setAttribute
// work on it; only its init is put off until it is enabled.
void BehaviorManager::initScripts() {
    if (!behaviors) return;
    // An init may let go of the field that holds this manager: held for the walk.
    const utils::CallOutHold hold(*this);
    // Walks the live list, so a behaviour added by an init is reached too.
    for (int i = 0; behaviors && i < behaviors->length(); ++i)
        if (auto b = behaviors->get(i).objectAs<Behavior>()) b->initScript(!b->enabled);
}

rt::Dynamic BehaviorManager::getAttribute(const std::string& behaviorName, const std::string& attributeName) {
    rt::Ref<Behavior> b = find(behaviorName);
    if (!b || !b->script) {
        rt::traceHere("Warning: Behavior does not exist - " + behaviorName);
        return rt::Dynamic();
    }
    return rt::getField(b->script, b->script->toInternalName(attributeName));
}

void BehaviorManager::setAttribute(const std::string& behaviorName, const std::string& attributeName,
                                   const rt::Dynamic& value) {
    rt::Ref<Behavior> b = find(behaviorName);
    if (!b || !b->script) {
        rt::traceHere("Warning: Behavior does not exist - " + behaviorName);
        return;
    }
    // Writes take the field's own name; only reads translate display names.
    rt::Ref<Script> script = b->script;
    rt::setField(script, attributeName, value);
    // Told after the write, under the name as given, so a listener has to be registered under the
    // field's own name to hear of it.
    script->propertyChanged(attributeName, value);
}

rt::Dynamic BehaviorManager::deliver(const rt::Ref<Script>& script, const std::string& message,
                                     const rt::Dynamic& args, bool& answered) {
    answered = false;
    // A method that raises a text error halfway is treated like a missing one: what it did so far
    // stays, forwardMessage is called and answered stays false.
    try {
        if (!rt::hasMethod(script, message)) {
            // A field holding a function value answers the message too.
            rt::Dynamic member = rt::getField(script, message);
            if (!member.isFunction()) {
                script->forwardMessage(message);
                return rt::Dynamic();
            }
        }
        rt::Dynamic result = rt::callMethod(script, message, argumentList(args));
        answered = true;
        return result;
    } catch (const rt::TextError&) {
        script->forwardMessage(message);
        return rt::Dynamic();
    }
}

// A list [1, 2] becomes two arguments, null becomes none and a bare 5 becomes one. To pass a list
// as a single argument, the sender wraps it in another list.
rt::Args BehaviorManager::argumentList(const rt::Dynamic& args) {
    // Senders pass null for messages without arguments.
    if (auto list = args.array()) return rt::Args(list->begin(), list->end());
    if (args.isNull()) return {};
    return {args};
}

rt::Dynamic BehaviorManager::call(const std::string& message, const rt::Dynamic& args) {
    if (!cache || !behaviors) return rt::Dynamic();
    // A handler may let go of the field that holds this manager: held for the walk.
    const utils::CallOutHold hold(*this);
    rt::Dynamic result;
    // Behaviours added during the shout are not visited.
    int n = behaviors->length();
    // The field is tested on each turn because a handler may call destroy, which sets it to null.
    for (int i = 0; i < n && behaviors; ++i) {
        auto b = behaviors->get(i).objectAs<Behavior>();
        if (!b || !b->enabled || !b->script) continue;
        bool answered = false;
        // Held here: the method may tear its owner down.
        rt::Ref<Script> script = b->script;
        rt::Dynamic r = deliver(script, message, args, answered);
        // Only a completed method replaces the result. If the first behaviour answers 1 and the
        // second has no such method, the shout still gives 1; a third that answers null makes it
        // null.
        if (answered) result = r;
    }
    return result;
}

// Null stands for a missing or disabled behaviour, for an unanswered message and for a method that
// returned null; the caller cannot tell these apart.
rt::Dynamic BehaviorManager::call2(const std::string& behaviorName, const std::string& message,
                                   const rt::Dynamic& args) {
    if (!cache) return rt::Dynamic();
    rt::Ref<Behavior> b = find(behaviorName);
    if (!b || !b->enabled || !b->script) return rt::Dynamic();
    bool answered = false;
    rt::Ref<Script> script = b->script;
    return deliver(script, message, args, answered);
}

// find is left out and stays for C++ callers; scripts test a name with hasBehavior.
void BehaviorManager::describe(rt::ClassBuilder<BehaviorManager>& c) {
    c.name("com.brevant.behavior.BehaviorManager")
        .field("behaviors", &BehaviorManager::behaviors)
        .field("cache", &BehaviorManager::cache)
        .method("destroy", &BehaviorManager::destroy)
        .method("add", &BehaviorManager::add)
        .method("hasBehavior", &BehaviorManager::hasBehavior)
        .method("enableBehavior", &BehaviorManager::enableBehavior)
        .method("disableBehavior", &BehaviorManager::disableBehavior)
        .method("isBehaviorEnabled", &BehaviorManager::isBehaviorEnabled)
        .method("initScripts", &BehaviorManager::initScripts)
        .method("getAttribute", &BehaviorManager::getAttribute)
        .method("setAttribute", &BehaviorManager::setAttribute)
        .method("call", &BehaviorManager::call)
        .method("call2", &BehaviorManager::call2);
}

}  // namespace com::brevant::behavior
