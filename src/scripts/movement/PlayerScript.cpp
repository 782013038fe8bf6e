/*
 * Lets the player's behaviours reach one another, the game attributes and the controls by name,
 * with a harmless result when something is absent. Reads go through read(), which looks the actor
 * up anew for each call, and num, flag and text convert what it returns. Writes and events instead
 * hold a counted reference to the actor while the call runs.
 */
#include "scripts/movement/PlayerScript.h"

#include <cmath>
#include <utility>

#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/TextError.h"

namespace scripts {

using com::brevant::Input;
using com::brevant::models::Actor;

PlayerScript::PlayerScript(rt::Ref<rt::Object> owner) : ActorScript(std::move(owner)) {}

void PlayerScript::forwardMessage(const std::string&) {}

rt::Dynamic PlayerScript::read(const AttributeRef& r) const {
    Actor* a = body();
    return a ? a->getValue(r.behavior, r.field) : rt::Dynamic();
}

double PlayerScript::num(const AttributeRef& r) const { return rt::toNumber(read(r)); }

bool PlayerScript::flag(const AttributeRef& r) const { return read(r).toFlag(); }

std::string PlayerScript::text(const AttributeRef& r) const {
    rt::Dynamic v = read(r);
    // Null is tested before converting, so a missing attribute gives empty text and not some text
    // form of null.
    return v.isNull() ? std::string() : v.toText();
}

void PlayerScript::write(const AttributeRef& r, const rt::Dynamic& value) const {
    // Held: the write announces itself, and what listens may write "actor".
    rt::Ref<Actor> a = heldBody();
    if (!a) return;
    // A behaviour that lacks the attribute drops the write instead of ending the writer's step.
    try {
        a->setValue(r.behavior, r.field, value);
    } catch (const rt::TextError&) {
    }
}

void PlayerScript::tell(const char* behaviorName, const char* event) const {
    if (rt::Ref<Actor> a = heldBody()) a->say(behaviorName, event, rt::Dynamic());
}

rt::Dynamic PlayerScript::game(const char* name) {
    com::brevant::Engine* e = theEngine();
    return e ? e->getGameAttribute(name) : rt::Dynamic();
}

double PlayerScript::gameNumber(const char* name) { return rt::toNumber(game(name)); }

double PlayerScript::gameListNumber(const char* name, double index) {
    auto list = game(name).array();
    // Written as a negated comparison so that NaN fails too. The cast is reached only inside the
    // list, and it cuts fractions: index 2.7 reads item 2.
    if (!list || !(index >= 0) || index >= list->length()) return 0;
    return rt::toNumber(list->get(static_cast<int>(index)));
}

double PlayerScript::pressure(const char* control) { return Input::getButtonPressure(control); }

double PlayerScript::actorX() const {
    Actor* a = body();
    return a ? a->getX() : 0;
}

double PlayerScript::actorY() const {
    Actor* a = body();
    return a ? a->getY() : 0;
}

// For example 2.5 gives 3, while -2.5 gives floor(-2.0), which is -2.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

}  // namespace scripts
