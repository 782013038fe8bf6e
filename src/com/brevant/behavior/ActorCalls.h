#pragma once

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace com::brevant::behavior {

// What the behaviour runtime asks of an actor, by name: the actor class lives
// in another package and answers these through its registered members.
class ActorCalls {
public:
    // isAlive, else not dead, dying or recycled.
    static bool isAlive(const rt::Ref<rt::Object>& actor);
    // isPaused, else the paused flag.
    static bool isPaused(const rt::Ref<rt::Object>& actor);
    // The actor's method of that name; null when it has none.
    static rt::Dynamic call(const rt::Ref<rt::Object>& actor, const std::string& method, const rt::Args& args);
};

}  // namespace com::brevant::behavior
