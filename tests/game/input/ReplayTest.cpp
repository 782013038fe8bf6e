#include <cmath>

#include "game/movement/RiderFixture.h"
#include "scripts/GameMessages.h"

namespace msg = scripts::msg;

namespace {

class ReplayTest : public RiderFixture {
protected:
    void ride() { makePlayer(320, 320, {"INPUT", "SPEED", "PHYSIC", "TURN", "REPLAY"}); }
    int rows() { return get("REPLAY", "List_InputState").array()->length(); }
    const char* R = "REPLAY";
};

// Each recorded step appends one row to all eight lists; the start record
// holds the place, the direction and the stance.
TEST_F(ReplayTest, RecordsOneRowPerStepAfterTheStart) {
    ride();
    steps(2);
    say(R, msg::START);
    EXPECT_TRUE(flag(R, "REPLAY_ON"));
    auto start = get(R, "List_STARTING").array();
    ASSERT_EQ(start->length(), 4);
    EXPECT_EQ(start->get(0).toNumber(), std::round(player->getX()));
    EXPECT_EQ(start->get(2).toNumber(), num("TURN", "_DIRECTION"));
    step({"+left"});
    steps(2);
    for (const char* list : {"List_LTpressure", "List_RTpressure", "List_UPpressure", "List_FASTROT",
                             "List_TrickState", "List_BumperState", "List_RotationStat", "List_InputState"})
        EXPECT_EQ(get(R, list).array()->length(), 3) << list;
    // Rows hold the values as read in their step: left pressure builds up while held.
    EXPECT_LE(get(R, "List_LTpressure").array()->get(0).toNumber(), get(R, "List_LTpressure").array()->get(2).toNumber());
    EXPECT_GT(get(R, "List_LTpressure").array()->get(2).toNumber(), 0);

    // A second start begins again from scratch.
    say(R, msg::START);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(get(R, "List_STARTING").array()->length(), 4);
}

// Free roam stops the recording in the first step, which still keeps its row.
TEST_F(ReplayTest, GhostModeStopsAfterOneRow) {
    ride();
    say(R, msg::START);
    set("INPUT", "_GHOST", true);
    step();
    EXPECT_FALSE(flag(R, "REPLAY_ON"));
    EXPECT_EQ(rows(), 1);
    steps(3);
    EXPECT_EQ(rows(), 1);
}

}  // namespace
