#pragma once

#include <string>

#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"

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

    // The owner, the field "actor" by name. A script may write it, null too,
    // which lets the old owner go: every way to the owner reads it from here.
    const rt::Ref<rt::Object>& actor() const { return actor_; }
    void setActor(rt::Ref<rt::Object> owner);

protected:
    // The owner as an engine actor, read from the held field at each call:
    // null with no owner or an owner of another class. For one call on the
    // spot; across anything that may run a script (a say, a shout, a write of
    // another behaviour's attribute), which may write "actor", hold heldBody().
    models::Actor* body() const { return ownerIsActor_ ? static_cast<models::Actor*>(actor_.get()) : nullptr; }
    rt::Ref<models::Actor> heldBody() const;

    void recordListener(const rt::Ref<rt::Array>& list, const rt::Function& fn) override;
    rt::Ref<rt::Object> ownActor() const override;

private:
    rt::Ref<rt::Object> actor_;
    // Whether actor_ is an engine actor; set with it, so body() needs no cast.
    bool ownerIsActor_ = false;
};

}  // namespace com::brevant::behavior
