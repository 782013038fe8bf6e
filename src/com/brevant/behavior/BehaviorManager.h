#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace com::brevant::behavior {

class Behavior;
class Script;

// The behaviours of one owner, filed by display name; delivers the named
// messages shout (call) and say (call2) by method name.
class BehaviorManager : public rt::Object {
public:
    static void describe(rt::ClassBuilder<BehaviorManager>& c);

    BehaviorManager();
    // Cuts its behaviours' links to their scripts, as destroy does: a manager
    // that goes without being destroyed must not leave them holding each other.
    virtual ~BehaviorManager();

    virtual void destroy();
    virtual void add(const rt::Ref<Behavior>& b);
    virtual bool hasBehavior(const std::string& name);
    virtual void enableBehavior(const std::string& name);
    virtual void disableBehavior(const std::string& name);
    virtual bool isBehaviorEnabled(const std::string& name);
    virtual void initScripts();
    virtual rt::Dynamic getAttribute(const std::string& behaviorName, const std::string& attributeName);
    virtual void setAttribute(const std::string& behaviorName, const std::string& attributeName,
                              const rt::Dynamic& value);
    // Shout: every enabled behaviour with a script; the last completed answer.
    virtual rt::Dynamic call(const std::string& message, const rt::Dynamic& args);
    // Say: one named behaviour.
    virtual rt::Dynamic call2(const std::string& behaviorName, const std::string& message, const rt::Dynamic& args);

    // The behaviour filed under a name, or null.
    rt::Ref<Behavior> find(const std::string& name) const;

    rt::Ref<rt::Array> behaviors;
    rt::Ref<rt::StringMap> cache;

private:
    // Every behaviour added, kept apart from the two fields a script may
    // replace or empty by name: destroy cuts each one's link to its script even
    // when neither field lists it any more.
    std::vector<std::weak_ptr<Behavior>> added_;

    // Runs the script's method named message; a missing method or a text error goes to forwardMessage.
    // answered tells whether the method ran to completion.
    static rt::Dynamic deliver(const rt::Ref<Script>& script, const std::string& message, const rt::Dynamic& args,
                               bool& answered);
    // The message's argument list: a list as its elements, null as none.
    static rt::Args argumentList(const rt::Dynamic& args);
};

}  // namespace com::brevant::behavior
