/*
 * Runs the shared step of the display sheets: onUpdate() lets the subclass copy from each live
 * player, then calls its rule() once. The copy() overloads convert and announce values, and the
 * drawing helpers do nothing when the sheet has no actor.
 */
#include "scripts/hud/HudSheet.h"

#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/Convert.h"
#include "scripts/GameAttributes.h"

namespace scripts {

using com::brevant::behavior::Script;

HudSheet::HudSheet(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void HudSheet::follow() { everyStep(&HudSheet::eachStep); }

void HudSheet::onUpdate(double, const rt::Dynamic&) {
    if (!behaviorEnabled()) return;
    // The engine's own list: it may hold players that died or wait in the pool.
    auto players = Script::getActorsOfType(Script::getActorType(0)).array();
    // A missing player list skips the loop, yet the rule below still runs on the last copies. With
    // several live players the last one in the list wins.
    for (int i = 0; players && i < players->length(); ++i) {
        auto p = players->get(i).objectAs<Actor>();
        if (!p || p->dead || p->recycled) continue;
        copyFrom(*p);
    }
    rule();
}

void HudSheet::copy(Actor& player, const AttributeRef& from, const char* field, bool& to) {
    set(field, to, player.getValue(from.behavior, from.field).toFlag());
}

void HudSheet::copy(Actor& player, const AttributeRef& from, const char* field, double& to) {
    set(field, to, rt::toNumber(player.getValue(from.behavior, from.field)));
}

void HudSheet::copy(Actor& player, const AttributeRef& from, const char* field, std::string& to) {
    // A null attribute becomes an empty text rather than whatever toText() makes of null.
    rt::Dynamic v = player.getValue(from.behavior, from.field);
    set(field, to, v.isNull() ? std::string() : v.toText());
}

void HudSheet::show() {
    if (body()) body()->enableActorDrawing();
}

void HudSheet::hide() {
    if (body()) body()->disableActorDrawing();
}

void HudSheet::frame(double n) {
    if (body()) body()->setCurrentFrame(rt::intPart(n));
}

void HudSheet::letteredFrame(double n, int perStance) {
    Actor* a = body();
    // A sheet with only one set of frames keeps frame n even when mirrored, so the shift cannot
    // pass its end.
    bool mirrored = a && a->realScaleX < 0 && a->getNumFrames() >= 2 * perStance;
    frame(n + (mirrored ? perStance : 0));
}

void HudSheet::animation(const std::string& name) {
    if (body()) body()->setAnimation(name);
}

void HudSheet::anchor() {
    if (body()) body()->anchorToScreen();
}

void HudSheet::toTop() {
    if (body()) body()->moveToTop();
}

void HudSheet::stanceGrowth() { grow(gameFlag(gameattr::GOOFY) ? -0.75 : 0.75, 0.75); }

void HudSheet::grow(double x, double y) {
    if (body()) body()->growTo(x, y, 0, rt::Dynamic("linear"));
}

// Tried from the smallest band up, so a value that is no number at all ends on 9.
double HudSheet::unitsDigit(double c) {
    if (c < 10) return std::trunc(c);
    // For 47 the first band that fits is k = 4, as 47 < 50, which leaves 7. Values of 100 and more
    // fit none and end on 9.
    for (int k = 1; k <= 9; ++k)
        if (c < 10 * (k + 1)) return std::trunc(c - 10 * k);
    return 9;
}

}  // namespace scripts
