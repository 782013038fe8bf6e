#pragma once

#include <string>

#include "com/brevant/behavior/Script.h"

namespace com::brevant::behavior {

// A behaviour attached to one actor. The actor is reached by name (its
// getValue, setValue, shout, disableBehavior and registerListener), so any
// runtime object that offers those can own actor behaviours.
class ActorScript : public Script {
public:
    static void describe(rt::ClassBuilder<ActorScript>& c);

    ActorScript();
    explicit ActorScript(rt::Ref<rt::Object> actor);

    // The by-name constructor of an actor behaviour class, as behaviours are made:
    // (ignored number, owner actor, ignored engine). Use: c.factory(&ActorScript::create<MyBehavior>).
    template <class T>
    static rt::Ref<T> create(const rt::Args& a) {
        return std::make_shared<T>(a.size() > 1 ? a[1].object() : nullptr);
    }

    virtual rt::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
    virtual void setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value);
    virtual rt::Dynamic shout(const std::string& message, const rt::Dynamic& args);
    void disableThisBehavior() override;

    rt::Ref<rt::Object> actor;

protected:
    void recordListener(const rt::Ref<rt::Array>& list, const rt::Function& fn) override;
    rt::Ref<rt::Object> ownActor() const override;
};

}  // namespace com::brevant::behavior
