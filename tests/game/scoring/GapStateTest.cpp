#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace {

// A gap landed on map 2 whose recorded state is whatever the progress
// records hold: only a state whose integer value is 0 or 1 counts as locked
// or unlocked; anything else, a text that is no number included, is landed.
class GapStateTest : public RiderFixture {
protected:
    static constexpr int TAKEOFF_COL = 10, LANDING_COL = 20, ROW = 5, GAP = 2 * 10 + 3;

    void SetUp() override {
        RiderFixture::SetUp();
        auto zones = rt::Array::make();
        for (int i = 0; i < W * H; ++i) zones->push("-1");
        zones->set(ROW * W + TAKEOFF_COL, "6");
        zones->set(ROW * W + LANDING_COL, "7");
        setGame(gameattr::LIST_Gap_NUMBER, zones);
        setGame(gameattr::MAP_CHOOSER, "map2");
        states = rt::Array::make();
        auto tasks = rt::Array::make();
        for (int i = 0; i < 100; ++i) {
            states->push(0);
            tasks->push("bdfh");
        }
        setGame(gameattr::LIST_BOOLGAP, states);
        setGame(gameattr::LIST_TRICKGAP, tasks);
        setGame(gameattr::LIST_MAP_PTS, rt::Array::make());
    }
    // Take-off in the first zone, touch-down in the next, then the wait.
    void landGap() {
        makePlayer(TAKEOFF_COL * 32 + 16, ROW * 32 + 16,
                   {"GAP", "INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN"});
        steps(11);
        set("INPUT", "_TrickSTATE", "none");
        say("GAP", scripts::msg::JUMP);
        player->setLocation(LANDING_COL * 32 + 16, ROW * 32 + 16);
        step();
        say("GAP", scripts::msg::LAND);
        steps(61);
    }

    rt::Ref<rt::Array> states;
};

TEST_F(GapStateTest, OnlyStatesOfIntegerValueZeroOrOneAreLandedAnew) {
    struct Case {
        const char* what;
        rt::Dynamic state;
        const char* outcome;
        double stateAfter;  // NaN: left as it was
    };
    const double kept = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"a text that is no number", rt::Dynamic("locked"), "none", kept},
        {"not a number", rt::Dynamic(std::numeric_limits<double>::quiet_NaN()), "none", kept},
        {"beyond every integer", rt::Dynamic(1e30), "none", kept},
        {"infinite", rt::Dynamic(-std::numeric_limits<double>::infinity()), "none", kept},
        {"a text of 1", rt::Dynamic("1"), "land", 2},
        {"a fraction below 1", rt::Dynamic(0.5), "found", 2},
        {"a fraction above -1", rt::Dynamic(-0.5), "found", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        states->set(GAP, c.state);
        landGap();
        EXPECT_EQ(num("GAP", "_GAPNUMinList"), GAP);
        EXPECT_EQ(text("GAP", "_txtLANDEDGAP"), c.outcome);
        if (std::isnan(c.stateAfter))
            EXPECT_EQ(states->get(GAP).toText(), c.state.toText());
        else
            EXPECT_EQ(states->get(GAP).toNumber(), c.stateAfter);
        dropPlayer();
    }
}

}  // namespace
