#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace sweep_world {
class PopulatedWorld;
}

namespace sweep_reentry {

class EngineStage;

// What a case works on in its child: the populated world or the engine, the
// function the site is given (the hook), and what the hook saw of its call.
struct Ctx {
    sweep_world::PopulatedWorld* world = nullptr;
    EngineStage* stage = nullptr;
    std::function<void(const std::string&)> say;
    // The world as a script's variable holds it; a disruption may let go of it.
    rt::Ref<rt::Object> heldWorld;
    // The parties of the call, held weakly so a disruption may free them.
    std::weak_ptr<rt::Object> subject;
    std::weak_ptr<rt::Object> other;
    rt::Function hook;
    int calls = 0;
    bool fired = false;
    // Only while the site is reached: a call in the teardown is not the case's.
    bool reaching = false;
    int depth = 0;
    // A second action a disruption leaves for the hook's next call.
    std::function<void(const rt::Args&)> pending;
    // A body a site made for its call (a new pair, an added fixture).
    std::weak_ptr<rt::Object> made;
    // What a site started for its call (a web server), ended with the case.
    std::shared_ptr<void> keep;
    // The parts a script named before the case, held weakly.
    std::map<std::string, std::weak_ptr<rt::Object>> parts;

    rt::Ref<rt::Object> part(const std::string& label) const {
        auto it = parts.find(label);
        return it == parts.end() ? nullptr : it->second.lock();
    }
};

// The owner and field name of a field the calling code follows after the call.
using Followed = std::vector<std::pair<rt::Ref<rt::Object>, std::string>>;

// A place where the system calls what a script gave it.
struct Site {
    const char* name;
    bool physics;
    // Gives the system the hook (ctx.hook) at this place.
    std::function<void(Ctx&)> arm;
    // Makes the system call it.
    std::function<void(Ctx&)> reach;
    // What the hook answers the caller.
    std::function<rt::Dynamic(Ctx&, const rt::Args&)> answer;
    // Takes the call's parties from its arguments.
    std::function<void(Ctx&, const rt::Args&)> parties;
    // The fields the calling code follows after the call.
    std::function<Followed(Ctx&)> followed;
};

// Something a script does inside the call.
struct Disruption {
    const char* name;
    std::function<void(Ctx&, const Site&, const rt::Args&)> run;
};

// Writes every field the site's caller follows; a write taken without an
// error must read back as what was written (else it says so, a finding).
void writeFollowed(Ctx& c, const Site& s, const rt::Dynamic& value);
// What a child prints when a field took a write it does not hold.
const char* fieldDropsWrite();
// What a child prints when a world locked at a call-out is unlocked after a nested frame or step.
const char* lockLost();
// The first action run with the world's lock read before and after: a world
// locked in its step stays locked whatever a nested frame or step does.
Disruption keepingLock(const Disruption& d, rt::Ref<rt::Object> (*world)(Ctx&));

const std::vector<Site>& physicsSites();
const std::vector<Site>& engineSites();
const std::vector<Disruption>& physicsDisruptions();
const std::vector<Disruption>& engineDisruptions();
// Two actions deep: a nested frame or step inside the call, then a second
// action (a destroy, a create or a let-go) in the state the nested one left.
const std::vector<Disruption>& physicsDeepDisruptions();
const std::vector<Disruption>& engineDeepDisruptions();

// Each first action followed by each second, named "first, then second";
// and by each second at the hook's next call ("first, then at the next call second").
std::vector<Disruption> twoDeep(const std::vector<Disruption>& first, const std::vector<Disruption>& second);

} // namespace sweep_reentry
