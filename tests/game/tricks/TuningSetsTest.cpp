// The sample's nine trick sets, chosen in play with "Key R" and "Key F": each
// one a player can tell apart (a full turn or a half, a double flip or a
// single, a board that floats longer), and each one caught and landed.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/tricks/TrickFixture.h"

namespace {

class TuningSetsTest : public TrickFixture {
protected:
    void SetUp() override {
        TrickFixture::SetUp();
        const std::string path = std::string(WG_BINARY_DIR) + "/sample/assets/data/text/set_defaultList.txt";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "the sample data is not generated: no " << path;
        std::stringstream all;
        all << in.rdbuf();
        std::string line;
        defaults.clear();
        for (int i = 0; std::getline(all, line); ++i) defaults.push_back(std::stod(line));
        ASSERT_EQ(defaults.size(), 150u);
        for (int i = 0; i < 150; ++i) settings->set(i, defaults[static_cast<std::size_t>(i)]);
    }

    struct Flight {
        double spinSpeed = 0, rollSpeed = 0;  // the set's spin and roll, as taken at take-off
        double turn = 0;                      // the board's turn from take-off to the catch, in 11.25-degree steps
        int flips = 0;                        // whole rolls of the board
        int airSteps = 0;                     // from take-off to the catch
        bool caught = false, landed = false;
        std::string bail;
    };

    // A full crouch on flat ground with the trick's controls held and the two
    // choices cycled; "Space" again in the fall lands it.
    Flight fly(std::vector<const char*> trick, int rotation, int flipSpeed) {
        TearDown();
        SetUp();
        ride(180, 500);
        set("SPEED", "_SPEED", 10);
        step({"+Space"});
        steps(45);
        for (const char* k : trick) step({(std::string("+") + k).c_str()});
        for (int i = 0; i < rotation; ++i) tap("Key R");
        for (int i = 0; i < flipSpeed; ++i) tap("Key F");
        // Let go of everything at once: the take-off step fixes the trick and its set.
        for (const char* k : trick) Input::simulateKeyRelease(k);
        step({"-Space"});
        Flight f;
        f.spinSpeed = num("TRICKS", "_BoardDirectionSPD");
        f.rollSpeed = num("TRICKS", "_FlipRotationSPD");
        double start = num("TRICKS", "_BoardDirCATCH"), roll = num("TRICKS", "_FlipRotation");
        while (!flag("TRICKS", "_TRICKCATCHED") && !bailing() && f.airSteps < 200) {
            step();
            ++f.airSteps;
            double now = num("TRICKS", "_FlipRotation");
            f.flips += now < roll;  // a flip counts up and wraps to 0
            roll = now;
        }
        f.turn = std::fabs(num("TRICKS", "_BoardDirCATCH") - start);
        f.caught = flag("TRICKS", "_TRICKCATCHED") && !bailing();
        step({"+Space"});
        for (int i = 0; i < 200 && !flag("PHYSIC", "_isGrounded") && !bailing(); ++i) step();
        f.landed = !bailing() && text("PHYSIC", "_LANDtext") == "land";
        f.bail = text("PHYSIC", "_txtBAILType");
        step({"-Space"});
        return f;
    }
    bool bailing() { return flag("PHYSIC", "_isBAILING") || flag("PHYSIC", "_BAILEND"); }

    std::vector<double> defaults;
};

// A hard flip (a flip with a varial) takes the set of every pair of choices.
TEST_F(TuningSetsTest, EachPairOfChoicesRidesItsOwnSet) {
    struct Case {
        int rotation, flipSpeed;  // presses of "Key R" and "Key F": 1 fast, 2 slow, 0 none
        int set;
        bool fullTurn, doubleFlip, floats;
    };
    const Case cases[] = {
        {1, 1, 60, true, true, false},    {1, 2, 70, true, false, true},    {1, 0, 80, true, false, false},
        {2, 1, 90, false, true, true},    {2, 2, 100, false, false, true},  {2, 0, 110, false, false, true},
        {0, 1, 120, false, true, false},  {0, 2, 130, false, false, true},  {0, 0, 140, false, false, false},
    };
    int snappy = 0, floaty = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set));
        Flight f = fly({"Key4", "Key2"}, c.rotation, c.flipSpeed);
        EXPECT_EQ(f.spinSpeed, defaults[static_cast<std::size_t>(c.set + 6)]);
        EXPECT_EQ(f.rollSpeed, defaults[static_cast<std::size_t>(c.set + 4)]);
        EXPECT_TRUE(f.caught) << f.bail;
        EXPECT_TRUE(f.landed) << f.bail;
        if (c.fullTurn) {
            EXPECT_NEAR(f.turn, 32, 4) << "a full turn";
        } else {
            EXPECT_NEAR(f.turn, 16, 4) << "a half turn";
        }
        EXPECT_EQ(f.flips, c.doubleFlip ? 2 : 1);
        if (c.floats) {
            floaty = floaty ? std::min(floaty, f.airSteps) : f.airSteps;
        } else {
            snappy = std::max(snappy, f.airSteps);
        }
    }
    EXPECT_GE(floaty, snappy + 5) << "a floating board is caught later than any other";
}

// Plain flips and shove-its: "Key F" changes a flip's set, "Key R" only a shove-it's.
TEST_F(TuningSetsTest, FlipsTakeTheFlipSpeedAndShoveItsTheRotation) {
    Flight plain = fly({"Key2"}, 0, 0), fast = fly({"Key2"}, 0, 1), rotated = fly({"Key2"}, 1, 0);
    for (const Flight* f : {&plain, &fast, &rotated}) EXPECT_TRUE(f->caught && f->landed) << f->bail;
    EXPECT_EQ(plain.flips, 1);
    EXPECT_EQ(fast.flips, 2);
    EXPECT_EQ(rotated.flips, 1) << "a flip has no rotation to choose";
    Flight shuv = fly({"Key1"}, 0, 0), shuv360 = fly({"Key1"}, 1, 0);
    EXPECT_TRUE(shuv.caught && shuv.landed) << shuv.bail;
    EXPECT_TRUE(shuv360.caught && shuv360.landed) << shuv360.bail;
    EXPECT_NEAR(shuv.turn, 16, 4);
    EXPECT_NEAR(shuv360.turn, 32, 4);
}

}  // namespace
