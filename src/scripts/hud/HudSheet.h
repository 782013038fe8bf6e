#pragma once

#include <cmath>
#include <string>

#include "scripts/movement/PlayerScript.h"

namespace com::brevant::models {
class Actor;
}

namespace scripts {

// What every heads-up display sheet shares. Once a step it finds the player
// actors (type 0) afresh, copies a few of their attributes into its own,
// announcing each, and then applies its rule to its own actor. With no live
// player the last copies stand, so a sheet never depends on when the player
// was made or removed.
class HudSheet : public PlayerScript {
public:
    explicit HudSheet(rt::Ref<rt::Object> owner);

    // The per-step listener's body, also reachable by name: the copies from
    // the live players, then the rule; nothing while the sheet is disabled.
    // Both arguments are ignored.
    void onUpdate(double elapsed, const rt::Dynamic& list);

protected:
    using Actor = com::brevant::models::Actor;

    // Registers the sheet's one per-step listener.
    void follow();
    // Reads the sheet's copies from one live player actor, in the sheet's order.
    virtual void copyFrom(Actor& player) = 0;
    // Turns the copies into what the sheet's actor shows.
    virtual void rule() = 0;

    // One copy: the player's attribute converted to the member's type, stored and announced.
    void copy(Actor& player, const AttributeRef& from, const char* field, bool& to);
    void copy(Actor& player, const AttributeRef& from, const char* field, double& to);
    void copy(Actor& player, const AttributeRef& from, const char* field, std::string& to);

    // The own actor, shown or hidden; the frame of its animation by truncation.
    void show();
    void hide();
    void frame(double n);
    // Frame n of an icon sheet with lettering: its frames from `perStance` on
    // carry the letters mirrored, for the goofy mirroring to turn them back.
    void letteredFrame(double n, int perStance);
    void animation(const std::string& name);
    // Joins the heads-up display and goes in front of what is there.
    void anchor();
    void toTop();
    // Three quarters of the size, mirrored for a goofy stance as the scene starts.
    void stanceGrowth();
    void grow(double x, double y);

    // The digit rules of the two-digit counters.
    static double tensDigit(double c) { return std::floor(c / 10); }
    static double unitsDigit(double c);

private:
    void eachStep() { onUpdate(10, rt::Dynamic()); }
};

}  // namespace scripts
