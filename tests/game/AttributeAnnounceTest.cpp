#include <algorithm>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/AnnounceWatch.h"
#include "DefaultAssetLibrary.h"
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "game/loader/FrontEndProgram.h"
#include "game/sound/SoundFixture.h"
#include "platform/backend/Application.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/input/InputScript.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "scripts/scoring/MapTable.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

// Input lines as the end-to-end runs write them (platform/input/InputScript),
// built press by press.
class InputLines {
public:
    static constexpr int SPACE = 32, ENTER = 13, BACK = 8, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, KEY_A = 65, KEY_C = 67,
                         KEY_E = 69, KEY_F = 70, KEY_G = 71, KEY_K = 75, KEY_M = 77, KEY_P = 80, KEY_Q = 81, KEY_R = 82,
                         KEY_S = 83, KEY_T = 84, KEY_W = 87, KEY_Z = 90, SHUV = 49, FLIP = 50, HEEL = 51, SHIFT = 16;
    // Where the way to the play scene of the rides leaves the skater by his board.
    static constexpr int PLAY = 420;

    // One key press at a frame, held `hold` frames.
    InputLines& key(int frame, int code, int hold = 3) {
        return line(frame, "keyDown " + std::to_string(code)).line(frame + hold, "keyUp " + std::to_string(code));
    }
    InputLines& line(int frame, const std::string& event) {
        text += std::to_string(frame) + " " + event + "\n";
        last = std::max(last, frame);
        return *this;
    }
    // A button or a hat direction of pad 0, held three frames.
    InputLines& button(int frame, int id) {
        return line(frame, "buttonDown 0 " + std::to_string(id)).line(frame + 3, "buttonUp 0 " + std::to_string(id));
    }
    InputLines& hat(int frame, int x, int y) {
        return line(frame, "hatMove 0 " + std::to_string(x) + " " + std::to_string(y)).line(frame + 3, "hatMove 0 0 0");
    }

    // Space through the intro, on the main menu's PLAY and on the map select.
    static InputLines toPlay() {
        InputLines in;
        return in.key(30, SPACE).key(240, SPACE).key(330, SPACE);
    }
    // A press at a frame of the ride, counted from PLAY.
    InputLines& ride(int frame, int code, int hold = 3) { return key(PLAY + frame, code, hold); }
    // The way to play and Space at ride frame `at`: on the board.
    static InputLines onBoard(int at = 30) { return toPlay().ride(at, SPACE); }
    // A trick off the fun box's west ramp with `code` held over the take-off.
    static InputLines rampTrick(int code) {
        InputLines in = onBoard(10);
        in.ride(60, KEY_E).ride(120, KEY_E).ride(180, KEY_E);
        return in.line(PLAY + 210, "keyDown 32")
            .line(PLAY + 239, "keyDown " + std::to_string(code))
            .line(PLAY + 242, "keyUp 32")
            .line(PLAY + 245, "keyUp " + std::to_string(code))
            .ride(266, SPACE, 14);
    }

    std::string text;
    int last = 0;
};

// A walk through screens: each press 10 frames after the last; a number waits.
class Walk {
public:
    explicit Walk(int start) : frame(start) {}
    Walk& keys(std::initializer_list<int> codes) {
        for (int c : codes) {
            in.key(frame, c);
            frame += 10;
        }
        return *this;
    }
    Walk& wait(int n) {
        frame += n;
        return *this;
    }
    // Q and E held with Enter: the tuning editor's chord.
    Walk& chord() {
        in.line(frame, "keyDown 81").line(frame + 1, "keyDown 69").key(frame + 5, InputLines::ENTER);
        in.line(frame + 12, "keyUp 81").line(frame + 12, "keyUp 69");
        frame += 20;
        return *this;
    }
    enum Pad { A = 0, B = 1, X = 2, Y = 3, START = 7, PICK = 5, UP = 100, DOWN, LEFT, RIGHT };
    Walk& pad(std::initializer_list<int> presses) {
        for (int p : presses) {
            if (p == UP) in.hat(frame, 0, -1);
            else if (p == DOWN) in.hat(frame, 0, 1);
            else if (p == LEFT) in.hat(frame, -1, 0);
            else if (p == RIGHT) in.hat(frame, 1, 0);
            else in.button(frame, p);
            frame += 10;
        }
        return *this;
    }
    InputLines in;
    int frame;
};

// The real program from its start, every game behaviour it makes watched
// from its making: the intro, the loader, the menus, the skater creator and
// rides on map0, driven by input lines as the end-to-end runs are.
class AnnouncedWritesTest : public ::testing::Test, public FrontEndProgram {
protected:
    using IL = InputLines;

    void SetUp() override {
        prepare();
        // Registered before arming; the program's own registration then finds them there.
        com::brevant::registerEngineClasses();
        registerRootClasses();
        scripts::registerGameClasses();
        watch.arm();
    }
    void TearDown() override {
        cleanUp();
        watch.flush();
        watch.disarm();
    }

    // Starts the program and plays the input lines up to their frame `until`.
    void run(const InputLines& in, int until) {
        {
            // The program's traces are not what is looked at here.
            struct Quiet {
                Quiet() { ::testing::internal::CaptureStdout(); }
                ~Quiet() { ::testing::internal::GetCapturedStdout(); }
            } quiet;
            start();
            frame = 1;
            input = platform::input::InputScript::parse(in.text, "the test's input");
            advance(until);
        }
        watch.flush();
    }
    // Plays on to frame `until` of the run.
    void advance(int until) {
        while (frame < until) {
            ++frame;
            watch.setMoment("frame " + std::to_string(frame) + " of the run, scene " + std::to_string(sceneID()));
            platform::input::InputScript::EventList events;
            input.eventsFor(frame, events);
            for (auto& e : events) deliver(*e);
            frames(1);
            watch.check("by the end of the frame");
        }
    }
    // Where the window's input enters: the stage.
    static void deliver(platform::events::Event& e) {
        auto stage = platform::backend::Application::stage();
        ASSERT_TRUE(stage);
        if (auto* key = dynamic_cast<platform::events::KeyboardEvent*>(&e))
            stage->dispatchKeyboardEvent(*key);
        else
            stage->dispatchEvent(e);
    }

    AnnounceWatch watch;
    platform::input::InputScript input;
    int frame = 0;
};

// The screens with the keyboard alone: the contact screen, help pages,
// settings with a save, the map select, play, full screen and back, the
// pause menu's ways out and the tuning editor with a row edited.
TEST_F(AnnouncedWritesTest, KeyboardMenuWalk) {
    Walk w(30);
    w.keys({IL::KEY_K}).wait(210);
    w.keys({IL::KEY_K}).wait(70).keys({IL::RIGHT, IL::BACK}).wait(70);
    w.keys({IL::DOWN, IL::ENTER}).wait(40).keys({IL::RIGHT, IL::SPACE, IL::BACK, IL::BACK}).wait(40);
    w.keys({IL::DOWN, IL::RIGHT, IL::ENTER}).wait(40).keys({IL::DOWN, IL::ENTER, IL::KEY_S, IL::ENTER, IL::BACK}).wait(40);
    w.keys({IL::SPACE}).wait(40).keys({IL::BACK}).wait(40).keys({IL::SPACE}).wait(40).keys({IL::SPACE}).wait(120);
    w.keys({IL::KEY_P, IL::BACK}).wait(20).keys({IL::KEY_P, IL::KEY_P}).wait(20);
    w.keys({IL::KEY_M}).wait(20).keys({IL::KEY_M}).wait(20);  // full screen and back
    w.keys({IL::KEY_P, IL::DOWN, IL::DOWN, IL::DOWN, IL::ENTER}).wait(40).keys({IL::BACK}).wait(120);
    w.keys({IL::KEY_P}).chord().wait(40).keys({IL::KEY_G}).wait(120);
    w.keys({IL::KEY_P}).chord().wait(40).keys({IL::SPACE, IL::KEY_Z, IL::SPACE, IL::KEY_T}).wait(30);
    run(w.in, w.frame);
    EXPECT_GT(watch.heardFrom("SceneEvents_13"), 0);
    EXPECT_GT(watch.heardFrom("Design_45_45_STATSScreen") + watch.heardFrom("SceneEvents_15"), 0);
    EXPECT_GT(watch.heard("Design_65_65_FullSCREEN", "_zoomstate"), 0);
}

// The screens with a gamepad: help, settings, the skater creator left
// unchanged, the map select and its gap browser, the pause menu's ways out.
TEST_F(AnnouncedWritesTest, GamepadMenuWalk) {
    using P = Walk;
    Walk w(40);
    w.pad({P::PICK, P::A}).wait(220);
    w.pad({P::DOWN, P::A}).wait(40).pad({P::RIGHT, P::A, P::B, P::B}).wait(40);
    w.pad({P::DOWN, P::RIGHT, P::A}).wait(40).pad({P::DOWN, P::A, P::X, P::A, P::B}).wait(40);
    w.pad({P::RIGHT, P::A}).wait(40).pad({P::B}).wait(60);
    w.pad({P::A}).wait(40).pad({P::B}).wait(40).pad({P::A}).wait(40).pad({P::A}).wait(120);
    w.pad({P::START, P::B}).wait(20).pad({P::START, P::START}).wait(20);
    w.pad({P::START, P::UP, P::A}).wait(60).pad({P::B}).wait(120);
    w.pad({P::START, P::DOWN, P::A}).wait(60).pad({P::Y}).wait(20);
    w.pad({P::RIGHT, P::RIGHT, P::LEFT}).wait(20).pad({P::A}).wait(120);
    w.pad({P::START, P::DOWN, P::DOWN, P::A}).wait(60);
    run(w.in, w.frame);
    EXPECT_GT(watch.heardFrom("Design_113_113_DemoLevel"), 0);
}

// The gamepad set-up from the intro, every slot assigned, then the stats
// screen and settings through the session's ways.
TEST_F(AnnouncedWritesTest, GamepadSetUpSession) {
    InputLines in;
    in.key(60, IL::BACK);
    auto slot = [&in](int f, int k) {
        in.key(f, IL::ENTER, 2);
        auto axis = [&](int a, int v) {
            std::string s = "axisMove 0";
            for (int i = 0; i < 6; ++i) s += i == a ? " " + std::to_string(v) : " 0";
            in.line(f + 4, s).line(f + 6, "axisMove 0 0 0 0 0 0 0");
        };
        if (k == 0) in.line(f + 4, "buttonDown 0 1").line(f + 6, "buttonUp 0 1");
        else if (k == 1) in.line(f + 4, "buttonDown 0 0").line(f + 6, "buttonUp 0 0");
        else if (k <= 9) in.line(f + 4, "buttonDown 0 " + std::to_string(k)).line(f + 6, "buttonUp 0 " + std::to_string(k));
        else if (k <= 19) {
            static const int axes[][2] = {{2, 1}, {5, 1}, {0, -1}, {1, -1}, {0, 1}, {1, 1}, {3, -1}, {4, -1}, {3, 1}, {4, 1}};
            axis(axes[k - 10][0], axes[k - 10][1]);
        } else {
            static const int hats[][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
            in.line(f + 4, "hatMove 0 " + std::to_string(hats[k - 20][0]) + " " + std::to_string(hats[k - 20][1]));
            in.line(f + 6, "hatMove 0 0 0");
        }
        in.key(f + 8, IL::ENTER, 2).key(f + 12, IL::SPACE, 2);
    };
    for (int k = 0; k <= 23; ++k) slot(100 + 16 * k, k);
    in.key(490, IL::KEY_P).line(560, "buttonDown 0 5").line(563, "buttonUp 0 5");
    for (int f : {580, 790, 880}) in.key(f, IL::SPACE);
    in.key(1000, IL::KEY_P).key(1010, IL::DOWN).key(1016, IL::DOWN).key(1022, IL::DOWN).key(1030, IL::SPACE);
    in.key(1070, IL::DOWN).key(1080, IL::SPACE).key(1090, IL::KEY_E).key(1100, IL::SPACE).key(1110, IL::KEY_W);
    in.key(1250, IL::KEY_P).key(1260, IL::DOWN).key(1266, IL::DOWN).key(1275, IL::SPACE);
    in.key(1340, IL::DOWN).key(1346, IL::RIGHT).key(1352, IL::SPACE);
    run(in, 1420);
    EXPECT_GT(watch.heardFrom("Design_87_87_Controller"), 0);
}

// The gamepad set-up given a button another slot holds: the slot that had
// it is freed and the duplicate shown.
TEST_F(AnnouncedWritesTest, GamepadSetUpDuplicate) {
    InputLines in;
    in.key(60, IL::BACK);
    const char* presses[] = {"buttonDown 0 1|buttonUp 0 1", "buttonDown 0 0|buttonUp 0 0", "buttonDown 0 0|buttonUp 0 0"};
    for (int k = 0; k < 3; ++k) {
        int f = 100 + 16 * k;
        std::string io = presses[k];
        in.key(f, IL::ENTER, 2).line(f + 4, io.substr(0, io.find('|'))).line(f + 6, io.substr(io.find('|') + 1));
        in.key(f + 8, IL::ENTER, 2).key(f + 12, IL::SPACE, 2);
    }
    run(in, 170);
    EXPECT_GT(watch.changed("Design_87_87_Controller", "_CHECKDUP"), 0);
}

// The skater creator: colours and stance changed, confirmed (the pictures
// rewritten and the frame maps rebuilt), opened again and left.
TEST_F(AnnouncedWritesTest, SkaterCreator) {
    InputLines in;
    in.key(30, IL::SPACE);
    Walk w(250);
    w.in = in;
    w.keys({IL::RIGHT, IL::SPACE}).wait(20);
    w.keys({IL::LEFT, IL::UP, IL::RIGHT, IL::RIGHT, IL::DOWN, IL::DOWN, IL::KEY_T, IL::KEY_Z, IL::KEY_C, IL::SHIFT});
    w.keys({IL::KEY_Q, IL::KEY_S, IL::KEY_P}).wait(300);
    w.keys({IL::RIGHT, IL::SPACE}).wait(20).keys({IL::RIGHT, IL::KEY_W}).wait(60);
    run(w.in, w.frame);
    EXPECT_GT(watch.heard("SceneEvents_14", "_CHANGESK8ER"), 0);
}

// Rides on map0 as the end-to-end rides script them, each from the program's start.
// Each reaches what it is for: an attribute of it changes, announced.
struct AnnouncedRide {
    const char* name;
    InputLines in;
    int frames;
    const char* behavior;
    const char* attribute;
};

class AnnouncedRidesTest : public AnnouncedWritesTest, public ::testing::WithParamInterface<AnnouncedRide> {};

TEST_P(AnnouncedRidesTest, RideOnMap0) {
    const AnnouncedRide& r = GetParam();
    run(r.in, IL::PLAY + r.frames);
    EXPECT_GT(watch.changed(r.behavior, r.attribute), 0) << r.behavior << "." << r.attribute;
}

std::vector<AnnouncedRide> announcedRides() {
    using I = InputLines;
    std::vector<AnnouncedRide> r;
    r.push_back({"flip", I::rampTrick(I::FLIP), 290, "Design_61_61_TRICKS", "_TRICKCATCHED"});
    r.push_back({"heel", I::rampTrick(I::HEEL), 290, "Design_61_61_TRICKS", "_TRICKCATCHED"});
    r.push_back({"shuv", I::rampTrick(I::SHUV), 290, "Design_61_61_TRICKS", "_TRICKCATCHED"});
    {
        I in = I::onBoard(10);
        in.ride(25, I::RIGHT, 10).ride(40, I::KEY_E).ride(80, I::KEY_E).ride(120, I::SPACE, 30);
        in.ride(158, I::KEY_E, 12).ride(280, I::LEFT, 2);
        r.push_back({"curb", in, 415, "Design_57_57_GRIND", "_isGrinding"});
    }
    {
        I in = I::onBoard(10);
        in.ride(25, I::RIGHT, 20).ride(60, I::KEY_E).ride(120, I::KEY_E).ride(220, I::LEFT, 8);
        in.ride(250, I::SPACE, 30).ride(288, I::KEY_E, 12);
        r.push_back({"rail", in, 360, "Design_57_57_GRIND", "_isGrinding"});
    }
    {
        I in;
        in.key(30, I::KEY_K).key(240, I::SPACE).key(330, I::SPACE).ride(10, I::SPACE);
        in.ride(60, I::KEY_E).ride(120, I::KEY_E).ride(180, I::KEY_E);
        in.ride(320, I::SPACE, 45).ride(375, I::KEY_A, 60).ride(380, I::SPACE).ride(460, I::KEY_S);
        in.ride(520, I::SPACE, 45).ride(566, I::RIGHT, 19).ride(580, I::SPACE);
        r.push_back({"manual", in, 660, "Design_5_5_PHYSIC", "_MANUAL"});
    }
    {
        I in = I::onBoard();
        in.ride(50, I::RIGHT, 10).ride(80, I::KEY_E);
        r.push_back({"wall", in, 300, "Design_5_5_PHYSIC", "_isBAILING"});
    }
    {
        I in = I::onBoard();
        in.ride(60, I::KEY_G).ride(70, I::KEY_E, 60).ride(80, I::RIGHT, 12).ride(140, I::KEY_F);
        in.ride(155, I::KEY_E, 50).ride(160, I::LEFT, 30).ride(220, I::KEY_R);
        r.push_back({"roam", in, 270, "Design_1_1_INPUT", "_GHOST"});
    }
    {
        I in = I::onBoard();
        in.ride(50, I::LEFT, 1).ride(80, I::KEY_E).ride(140, I::KEY_E).ride(555, I::KEY_E);
        r.push_back({"drop", in, 650, "Design_33_33_TRANS", "_inTRANS"});
    }
    return r;
}

void PrintTo(const AnnouncedRide& r, std::ostream* os) { *os << r.name; }

INSTANTIATE_TEST_SUITE_P(Map0, AnnouncedRidesTest, ::testing::ValuesIn(announcedRides()),
                         [](const ::testing::TestParamInfo<AnnouncedRide>& i) { return std::string(i.param.name); });

// The player's behaviours made outside the program, over map0's tables, every
// one watched from its making: for what the scripted rides leave out.
class AttributeAnnounceTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        watch.arm();
    }

    // One step, then the check.
    void go(std::initializer_list<const char*> inputs = {}) {
        watch.setMoment("step " + std::to_string(++stepCount));
        step(inputs);
        Mixer::advanceVirtualClock(10);
        Mixer::deliverCompletions();
        watch.check("by the end of the step");
        watch.flush();
    }
    void go(int n) {
        for (int i = 0; i < n; ++i) go();
    }
    void press(const char* control, int held = 1) {
        go({(std::string("+") + control).c_str()});
        go(held - 1);
        go({(std::string("-") + control).c_str()});
    }

    // The data set beside the tests as the working folder, read through the
    // default asset library, with the play scene's map and skater layers.
    void onSampleData() {
        previousDir = platform::system::FileSystem::workingDirectory();
        platform::system::FileSystem::setWorkingDirectory(WG_BINARY_DIR);
        platform::system::Assets::unregisterAll();
        DefaultAssetLibrary::install();
        engine->layers = std::make_shared<Engine::ObjectTable>(16, true);
        for (int id : {0, 1})
            engine->layers->set(id, com::brevant::models::scene::layers::RegularLayer::create(
                                        id, id ? "Skater" : "Map", 1 - id, 1, 1, 100, "NORMAL"));
    }
    void TearDown() override {
        SoundFixture::TearDown();
        watch.flush();
        watch.disarm();
        if (!previousDir.empty()) platform::system::FileSystem::setWorkingDirectory(previousDir);
    }

    AnnounceWatch watch;
    int stepCount = 0;
    std::string previousDir;
};

// The riding behaviours, the trick timer, the gap tracker, the sound, the
// masks and the bail timer all on the player, over the sample's map0.
TEST_F(AttributeAnnounceTest, ARideOnMap0AnnouncesEveryAttributeWrite) {
    ASSERT_TRUE(loadMap0());
    setGame(gameattr::MAP_CHOOSER, "map0");
    for (const char* l : {gameattr::LIST_HIGHSCORE, gameattr::LIST_TARGET, gameattr::LIST_PTS, gameattr::LIST_BOOLGAP,
                          gameattr::LIST_TRICKGAP, gameattr::LIST_MAP_PTS})
        setGame(l, rt::Array::make());
    const std::vector<std::string> all = {"INPUT", "SPEED", "GROUND",  "TRANS", "PHYSIC", "GRIND", "TRICKS",
                                                    "RAIL",  "TURN",  "TIMER",   "GAP",   "SOUND",  "NEWMASK", "BAIL"};
    makePlayer(180, 500, all);

    go(40);                // off the board, then beside it
    press("Space");        // onto the board
    go(40);
    press("KeySHIFT");     // a timed challenge run
    for (int i = 0; i < 2; ++i) {
        press("Key E");    // push
        go(60);
    }
    press("right", 3);
    press("left", 3);
    go(150);               // up the fun box's ramp and on
    press("Space", 30);    // crouch and jump
    press("Key W");        // a trick in the air
    go(80);
    press("Key A");        // bumper
    press("Key R");        // rotation speed
    press("Space", 20);
    press("Key Q");
    go(200);
    press("KeySHIFT");
    press("Key G");        // free roam and back
    go(20);
    press("Key G");
    go(120);

    for (const char* b : {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "RAIL", "TURN", "TIMER", "GAP", "SOUND"})
        EXPECT_GT(watch.heardFrom(RiderFixture::classOf(b)), 0) << b;
}

// What the scripted ride leaves out: the scenery masks and gap zones of
// map0 under the skater, the bail timer's event, and the replay recorder.
TEST_F(AttributeAnnounceTest, MasksGapsBailTimerAndReplayAnnounceTheirWrites) {
    ASSERT_TRUE(loadMap0());
    onSampleData();
    setGame(gameattr::MAP_CHOOSER, "map0");
    std::vector<std::string> gaps;
    ASSERT_EQ(scripts::MapTable::read("map0", "_gap.txt", "_xgap.txt", W * H, gaps), "");
    auto gapList = rt::Array::make();
    for (const std::string& g : gaps) gapList->push(g);
    setGame(gameattr::LIST_Gap_NUMBER, gapList);
    for (const char* l : {gameattr::LIST_BOOLGAP, gameattr::LIST_TRICKGAP, gameattr::LIST_MAP_PTS})
        setGame(l, rt::Array::make());
    const std::vector<std::string> all = {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS",
                                          "RAIL",  "TURN",  "GAP",    "NEWMASK", "BAIL", "REPLAY"};
    makePlayer(180, 500, all);
    go(40);
    press("Space");

    // Onto cells with a mask, a few steps each.
    auto masks = engine->getGameAttribute(gameattr::LIST_Mask_NUMBER).array();
    ASSERT_TRUE(masks);
    int visited = 0;
    for (int i = 0; i < masks->length() && visited < 30; ++i) {
        if (masks->get(i).toNumber() < 0 || masks->get(i).toText().empty()) continue;
        player->setLocation((i % W) * 32 + 16, (i / W) * 32 + 16);
        go(4);
        ++visited;
    }
    EXPECT_GT(visited, 0);
    EXPECT_GT(watch.heard("Design_106_106_NEWMASK", "_IMGisATTACH"), 0);

    // Along a row of gap zones, jumping now and then.
    for (int i = 0; i < W * H && stepCount < 2000; ++i) {
        if (gaps[i] == "-1" || gaps[i].empty()) continue;
        player->setLocation((i % W) * 32 + 16, (i / W) * 32 + 16);
        go(2);
        if (i % 3 == 0) press("Space", 5);
    }

    for (const char* bail : {"first", "while bailing"}) {
        SCOPED_TRACE(bail);
        say("BAIL", msg::BAIL);
        watch.check("after the bail event");
        watch.flush();
        go(70);
    }
    EXPECT_GT(watch.heard("Design_85_85_BAIL", "_isBAILING"), 0);
    EXPECT_GT(watch.heard("Design_85_85_BAIL", "_BAILTimer"), 0);

    say("REPLAY", msg::START);
    watch.check("after the replay started");
    watch.flush();
    go(20);
    say("REPLAY", msg::STOP);
    watch.check("after the replay stopped");
    watch.flush();
    EXPECT_GT(watch.heard("Design_112_112_REPLAY", "_REPLAYON"), 0);
}

}  // namespace
