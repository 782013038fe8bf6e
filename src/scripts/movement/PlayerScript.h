#pragma once

#include <string>

#include "com/brevant/behavior/ActorScript.h"
#include "runtime/Dynamic.h"
#include "scripts/AttributeRefs.h"
#include "scripts/GameAttributes.h"

namespace com::brevant::models {
class Actor;
}

namespace scripts {

// What the player actor's behaviours share: reading and writing one another's
// attributes by name with the scripting interface's conversions, saying
// custom events, reading game attributes and the controls, and registering a
// per-step closure that stays quiet while the behaviour is disabled.
class PlayerScript : public com::brevant::behavior::ActorScript {
public:
    explicit PlayerScript(rt::Ref<rt::Object> owner);

    // A message the behaviour has no method for is dropped.
    void forwardMessage(const std::string& message) override;

protected:
    // With no owning actor (none made, or "actor" written null) reads give null,
    // writes and says are dropped.
    rt::Dynamic read(const AttributeRef& r) const;
    // A missing value reads as 0, false or no text.
    double num(const AttributeRef& r) const;
    bool flag(const AttributeRef& r) const;
    std::string text(const AttributeRef& r) const;
    void write(const AttributeRef& r, const rt::Dynamic& value) const;
    void tell(const char* behaviorName, const char* event) const;

    // Game attributes, fetched anew for every use.
    static rt::Dynamic game(const char* name);
    static bool gameFlag(const char* name) { return game(name).toFlag(); }
    static double gameNumber(const char* name);
    // Item of a list-valued game attribute as a number; 0 outside the list.
    static double gameListNumber(const char* name, double index);
    // Item n of the tuning list "GameSETTINGS".
    static double setting(int index) { return gameListNumber(gameattr::GameSETTINGS, index); }

    // The pressure of a named control, 0 to 1.
    static double pressure(const char* control);

    // The actor's position as the scripting interface reads it (rounded).
    double actorX() const;
    double actorY() const;

    // Appends a per-step closure to the actor that calls step while enabled.
    template <class T>
    void everyStep(void (T::*step)()) {
        std::weak_ptr<rt::Object> weak = weak_from_this();
        addWhenUpdatedListener(rt::Dynamic(), rt::Function([weak, step](const rt::Args&) {
                                   auto self = std::static_pointer_cast<T>(weak.lock());
                                   if (self && self->behaviorEnabled()) ((*self).*step)();
                                   return rt::Dynamic();
                               }));
    }
};

// Rounding of the scripting interface: halves go up, also below 0.
double roundHalfUp(double x);

}  // namespace scripts
