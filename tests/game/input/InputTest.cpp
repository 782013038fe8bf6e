#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"
#include "platform/events/JoystickEvent.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

class InputTest : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        makePlayer(180, 500, {"INPUT"});
    }
    std::string in(const char* a) { return text("INPUT", a); }
    double n(const char* a) { return num("INPUT", a); }
};

TEST_F(InputTest, InitSetsDefaultsAndNameMapReachesDisplayNames) {
    EXPECT_EQ(n("_AnalogSensitivity"), 50);
    EXPECT_EQ(n("_BUMPERState"), 1);
    for (const char* a : {"_TrickSTATE", "_TrickMEMORY", "_RotationSTATE", "_RotationMEMORY", "_FlipSpeedSTATE",
                          "_FlipSpeedMEMORY"})
        EXPECT_EQ(in(a), "none") << a;
    EXPECT_EQ(n("_Zoom1"), 0.7);
    EXPECT_EQ(n("_Zoom2"), 1.0);
    EXPECT_EQ(n("_Zoom3"), 1.3);
    EXPECT_EQ(n("_ZoomNumber"), 1);
    EXPECT_EQ(n("_zoomstate"), 1.0);
    EXPECT_EQ(num("INPUT", "Analog_Sensitivity"), 50);
    EXPECT_EQ(text("INPUT", "Trick_STATE"), "none");
}

// Made by name with or without its actor, the behaviour's text form is its bare class name.
TEST_F(InputTest, TextFormIsTheBareClassName) {
    auto alone = rt::createInstance("scripts.Design_1_1_INPUT");
    ASSERT_TRUE(alone);
    EXPECT_EQ(rt::Dynamic(alone).toText(), "Design_1_1_INPUT");
    auto withActor = rt::createInstance("scripts.Design_1_1_INPUT", {rt::Dynamic(rt::Ref<rt::Object>(player))});
    ASSERT_TRUE(withActor);
    EXPECT_EQ(withActor->toString(), "Design_1_1_INPUT");
}

// Keyboard play: the first matching rule names the trick of the stance.
TEST_F(InputTest, KeyboardTrickChoiceFollowsRulesAndStance) {
    struct Case {
        std::vector<const char*> keys;
        bool goofy;
        const char* trick;
    };
    const std::vector<Case> cases = {
        {{"Key4", "Key2"}, false, "hardflip"}, {{"Key4", "Key2"}, true, "varialheel"},
        {{"Key1", "Key2"}, false, "shuvflip"}, {{"Key1", "Key2"}, true, "inward"},
        {{"Key1", "Key3"}, false, "inward"},   {{"Key4", "Key3"}, false, "varialheel"},
        {{"Key4", "Key3"}, true, "hardflip"},  {{"Key4"}, true, "varial"},
        {{"Key1"}, false, "shuv"},             {{"Key2"}, false, "flip"},
        {{"Key2"}, true, "heel"},              {{"Key3"}, false, "heel"},
        {{"Key3"}, true, "flip"},
    };
    for (const Case& c : cases) {
        setGame(gameattr::GOOFY, c.goofy);
        set("INPUT", "_TrickSTATE", "none");
        for (const char* k : c.keys) Input::simulateKeyPress(k);
        step();
        EXPECT_EQ(in("_TrickSTATE"), c.trick) << c.keys.size() << " keys, first " << c.keys[0] << " goofy " << c.goofy;
        for (const char* k : c.keys) Input::simulateKeyRelease(k);
        step();
        // Letting go matches no rule: the choice stays.
        EXPECT_EQ(in("_TrickSTATE"), c.trick);
    }
    tap("Key V");
    EXPECT_EQ(in("_TrickSTATE"), "none");
}

// Each row: the controls of one step, then the action state after it.
TEST_F(InputTest, ActionStateFollowsPressesAndReleases) {
    struct Row {
        std::vector<const char*> inputs;
        double state;
    };
    const std::vector<std::vector<Row>> runs = {
        // Pressed and released within one step, then one step later.
        {{{"+Space", "-Space"}, 11}, {{}, 0}},
        // Another control released while "Space" is held clears the state for good.
        {{{"+Space"}, 1}, {{"+Key W"}, 1}, {{"-Key W"}, 0}, {{}, 0}, {{"-Space"}, 0}},
        // Several pressed together: the last in the order wins.
        {{{"+Space", "+Key Q"}, 4}, {{"-Key Q"}, 14}, {{"-Space"}, 0}},
        {{{"+Key E"}, 3}, {{"-Key E"}, 13}},
    };
    for (const auto& run : runs) {
        for (const Row& r : run) {
            ::testing::internal::CaptureStdout();
            for (const char* i : r.inputs) {
                std::string s(i);
                if (s[0] == '+') {
                    Input::simulateKeyPress(s.substr(1));
                } else {
                    Input::simulateKeyRelease(s.substr(1));
                }
            }
            ::testing::internal::GetCapturedStdout();
            step();
            EXPECT_EQ(n("_INPUTState"), r.state);
        }
        steps(1);
    }
    // A state above 10 at the start of a step becomes 0 and takes no press in that step.
    set("INPUT", "_INPUTState", 13);
    step({"+Space"});
    EXPECT_EQ(n("_INPUTState"), 0);
}

TEST_F(InputTest, FastRotationBumpersAndSpeedChoices) {
    step({"+KeyCTRL", "-KeyCTRL"});
    EXPECT_TRUE(flag("INPUT", "_FASTROT"));
    step();
    EXPECT_TRUE(flag("INPUT", "_FASTROT"));
    step({"+KeyCTRL"});
    step({"-KeyCTRL"});
    EXPECT_FALSE(flag("INPUT", "_FASTROT"));

    step({"+Key A"});
    EXPECT_EQ(n("_BUMPERState"), 2);
    step({"+Key D"});
    EXPECT_EQ(n("_BUMPERState"), 1);  // both held
    step({"-Key A"});
    step({"-Key D", "+Key D"});
    EXPECT_EQ(n("_BUMPERState"), 3);
    step({"-Key D"});
    tap("Key S");
    EXPECT_EQ(n("_BUMPERState"), 1);  // keyboard play resets on "Key S"

    // The rotation speed cycles only for tricks other than flip and heel.
    set("INPUT", "_TrickSTATE", "flip");
    step({"+Key R"});
    EXPECT_EQ(in("_RotationSTATE"), "none");
    step({"-Key R", "+Key F"});
    EXPECT_EQ(in("_FlipSpeedSTATE"), "fast");
    set("INPUT", "_TrickSTATE", "shuv");
    const char* expected[] = {"fast", "slow", "none", "fast"};
    for (const char* e : expected) {
        step({"+Key R"});
        EXPECT_EQ(in("_RotationSTATE"), e);
        step({"-Key R"});
    }
}

TEST_F(InputTest, TrickMemoryStoresRecallsAndLocks) {
    set("INPUT", "_TrickSTATE", "shuv");
    set("INPUT", "_RotationSTATE", "fast");
    step({"+Key T"});
    step({"-Key T"});  // tap: stored
    EXPECT_TRUE(flag("INPUT", "_MEMORY"));
    EXPECT_EQ(in("_TrickMEMORY"), "shuv");
    EXPECT_EQ(in("_RotationMEMORY"), "fast");
    EXPECT_EQ(in("_TrickSTATE"), "none");

    // A hold of 100 steps toggles the lock once, in its 45th step; its release recalls nothing.
    Input::simulateKeyPress("Key T");
    for (int i = 1; i <= 100; ++i) {
        step();
        if (i == 44) {
            EXPECT_FALSE(flag("INPUT", "_MEMORYLOCK"));
        }
        if (i == 45) {
            EXPECT_TRUE(flag("INPUT", "_MEMORYLOCK"));
        }
    }
    EXPECT_TRUE(flag("INPUT", "_MEMORYLOCK"));
    step({"-Key T"});
    EXPECT_EQ(in("_TrickSTATE"), "none");

    // Locked: a tap recalls and keeps the memory, overwriting the current choice.
    set("INPUT", "_TrickSTATE", "heel");
    step({"+Key T"});
    step({"-Key T"});
    EXPECT_EQ(in("_TrickSTATE"), "shuv");
    EXPECT_EQ(in("_RotationSTATE"), "fast");
    EXPECT_TRUE(flag("INPUT", "_MEMORY"));

    // Unlock with another long hold, then a tap recalls and empties.
    Input::simulateKeyPress("Key T");
    steps(45);
    step({"-Key T"});
    EXPECT_FALSE(flag("INPUT", "_MEMORYLOCK"));
    set("INPUT", "_TrickSTATE", "none");
    step({"+Key T"});
    step({"-Key T"});
    EXPECT_EQ(in("_TrickSTATE"), "shuv");
    EXPECT_FALSE(flag("INPUT", "_MEMORY"));
    EXPECT_EQ(in("_TrickMEMORY"), "none");
}

TEST_F(InputTest, ZoomGlidesToEachPresetInTurn) {
    set("INPUT", "_Zoom1", 1.0);
    set("INPUT", "_Zoom2", 1.5);
    set("INPUT", "_Zoom3", 2.0);
    set("INPUT", "_zoomstate", 1.5);
    struct Leg {
        double target;
        int minSteps, maxSteps;
    };
    for (Leg leg : {Leg{2.0, 48, 51}, Leg{1.0, 97, 101}, Leg{1.5, 48, 51}}) {
        tap("Key C");
        int n = 1;
        while (num("INPUT", "_zoomstate") != leg.target && n < 200) {
            step();
            ++n;
        }
        EXPECT_GE(n, leg.minSteps);
        EXPECT_LE(n, leg.maxSteps);
        EXPECT_DOUBLE_EQ(engine->zoomMultiplier, leg.target);
    }
    // A release in mid-glide turns it around at once.
    tap("Key C");
    steps(10);
    step({"+Key C"});
    double mid = num("INPUT", "_zoomstate");
    step({"-Key C"});
    EXPECT_LT(num("INPUT", "_zoomstate"), mid);
}

TEST_F(InputTest, FreeRoamTurnsAndDrivesThePoint) {
    say("INPUT", msg::GHOST);
    ASSERT_TRUE(flag("INPUT", "_GHOST"));
    // Full pressure turns 3 degrees a step; the ends of the range snap instead of wrapping.
    set("INPUT", "_GhostDirection", 1);
    step({"+left"});
    EXPECT_EQ(n("_GhostDirection"), 360);
    step({"-left", "+right"});
    set("INPUT", "_GhostDirection", 359);
    step();
    EXPECT_EQ(n("_GhostDirection"), 0);
    step({"-right"});

    set("INPUT", "_GhostSpeed", 5);
    Input::simulateKeyPress("Key W");
    std::vector<double> speeds;
    for (int i = 0; i < 5; ++i) {
        step();
        speeds.push_back(n("_GhostSpeed"));
    }
    EXPECT_EQ(speeds, (std::vector<double>{3, 1, -1, -2, -3}));
    steps(20);
    EXPECT_EQ(n("_GhostSpeed"), -15);
    step({"-Key W"});
    EXPECT_EQ(n("_GhostSpeed"), 0);  // from below 0 straight to 0
    // Driving forward: one tenth of the speed in pixels per step along the heading.
    set("INPUT", "_GhostDirection", 90);
    Input::simulateKeyPress("Key E");
    steps(70);
    EXPECT_EQ(n("_GhostSpeed"), 60);
    double y = player->getY();
    step();
    EXPECT_NEAR(player->getY() - y, 6, 1e-9);
    step({"-Key E"});
}

TEST_F(InputTest, FirstSpawnPointAndRespawnInFreeRoam) {
    steps(11);
    EXPECT_EQ(n("_GhostMEMPOSX"), 180);
    EXPECT_EQ(n("_GhostMEMPOSY"), 500);
    say("INPUT", msg::GHOST);
    set("INPUT", "_GhostDirection", 0);
    Input::simulateKeyPress("Key E");
    steps(60);
    step({"-Key E"});
    EXPECT_GT(player->getX(), 250);
    tap("Key R");
    EXPECT_EQ(player->getX(), 180);
    EXPECT_EQ(player->getY(), 500);
    EXPECT_TRUE(flag("INPUT", "_GHOST"));
    steps(11);
    EXPECT_FALSE(flag("INPUT", "_GHOST"));
}

// Stick play: two directions need more than 0.5 each, one alone more than 0.8.
TEST_F(InputTest, StickTrickChoiceThresholds) {
    using platform::events::JoystickEvent;
    setGame(gameattr::KEYBOARD, false);
    Input::mapJoystickButton("0, +axis 1", "Key4");
    Input::mapJoystickButton("0, -axis 0", "Key2");
    struct Case {
        double x, y;
        const char* trick;
    };
    for (Case c : {Case{0, 0.6, "none"}, Case{-0.6, 0.6, "hardflip"}, Case{0, 0.8, "none"}, Case{-0.5, 0.5, "none"},
                   Case{0, 0.81, "varial"}, Case{-0.9, 0, "flip"}}) {
        set("INPUT", "_TrickSTATE", "none");
        JoystickEvent e(JoystickEvent::AXIS_MOVE, false, false, 0, 0, 0, 0);
        e.axis = {c.x, c.y};
        Input::onJoyAxisMove(e);
        step();
        EXPECT_EQ(in("_TrickSTATE"), c.trick) << c.x << "," << c.y;
    }
}

TEST_F(InputTest, DisabledInputDoesNothingButStillStoresTheFirstSpawnPoint) {
    player->disableBehavior("INPUT");
    engine->keyPollOccurred = true;
    step({"+Space", "+Key4"});
    step({"+Key G"});
    steps(10);
    EXPECT_EQ(n("_INPUTState"), 0);
    EXPECT_EQ(in("_TrickSTATE"), "none");
    EXPECT_FALSE(flag("INPUT", "_GHOST"));
    EXPECT_EQ(n("_GhostMEMPOSX"), 180);
}

TEST_F(InputTest, MissingZoomPresetsLeaveTheEngineZoomAndTrace) {
    settings = rt::Array::make({0, 0});
    setGame(gameattr::GameSETTINGS, settings);
    engine->zoomMultiplier = 1.25;
    makePlayer(180, 500, {"INPUT"});
    EXPECT_EQ(n("_Zoom2"), 0);
    EXPECT_EQ(engine->zoomMultiplier, 1.25);
    EXPECT_NE(traces.find("You cannot set Zoom less than or equal to 0"), std::string::npos);
    step({"+Space"});
    EXPECT_EQ(n("_INPUTState"), 1);  // the behaviour goes on
}

TEST_F(InputTest, TrickMemoryRestsInFreeRoam) {
    set("INPUT", "_TrickSTATE", "heel");
    say("INPUT", msg::GHOST);
    tap("Key T");
    EXPECT_FALSE(flag("INPUT", "_MEMORY"));
    EXPECT_EQ(in("_TrickSTATE"), "heel");
}

}  // namespace
