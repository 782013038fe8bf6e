/*
 * Checks which picture the animation behaviour picks for a rider and where it puts it. SetUp
 * supplies two layers and four empty frame maps; a test then chooses the start place and settings,
 * makes the rider and steps him. With ride() the behaviours work together and the states arise
 * from play. With still() the others are disabled, so once() shows what one update makes of values
 * set by hand. The composed keys are compared with those built from the sample's own lists.
 */
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "game/movement/RiderFixture.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "scripts/animation/Design_49_49_ANIM.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

using com::brevant::graphics::BitmapWrapper;
using com::brevant::models::scene::layers::RegularLayer;
using platform::media::BitmapData;

// Empty lines are dropped, so a closing line break adds no nameless row. A file that cannot be
// opened gives an empty list, and the keys it should have supplied are then reported as unknown.
std::vector<std::string> dataLines(const std::string& path) {
    std::ifstream in(std::string(WG_BINARY_DIR) + "/assets/data/" + path);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

// The frame keys the loader files from the sample's lists, by frame map.
struct DataKeys {
    std::set<std::string> regular, switched, grind, board;
};
// Built on the first call and shared by the later ones, since the lists are read from disk and do
// not change during the run.
const DataKeys& dataKeys() {
    static const DataKeys keys = [] {
        DataKeys k;
        // The master list holds file names and each of those files holds rows, hence the nested
        // reads.
        for (const std::string& list : dataLines("animtext/master.txt"))
            for (const std::string& row : dataLines(list))
                for (int d = 0; d < 32; ++d) {
                    // A row already carries its frame number: "flat_none_push5" with direction 0
                    // gives "flat_none_push5dir0".
                    k.regular.insert(row + "dir" + std::to_string(d));
                    k.switched.insert(row + "dir" + std::to_string(d));
                }
        // These rows go into the switch map alone, so a key such as "flat_none_landnol0dir0" is
        // known there and must be composed together with that map.
        for (const std::string& row : dataLines("animtext/anim_nolland.txt"))
            for (int d = 0; d < 32; ++d) k.switched.insert(row + "dir" + std::to_string(d));
        // Grind frames exist for direction 0 alone. The key joins a trick and a frame, so
        // "reg_flback_bs_fifty" and "0" give "grind_none_reg_flback_bs_fifty0dir0".
        for (const std::string& row : dataLines("animtext/anim_grind_all.txt"))
            for (const std::string& col : dataLines("animtext/anim_grind1.txt"))
                k.grind.insert("grind_none_" + row + col + "dir0");
        // Bail frames have 8 directions instead of 32, so a bailing key has to stay within 0 to 7.
        for (const std::string& row : dataLines("animtext/anim_bail.txt"))
            for (int d = 0; d < 8; ++d) k.regular.insert(row + "dir" + std::to_string(d));
        // The position of a line in this list is the direction; its text is not used. Each line
        // stands for 20 flip frames at 7 angles, which is 140 keys.
        auto boards = dataLines("animtext/anim_board.txt");
        for (std::size_t b = 0; b < boards.size(); ++b)
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 20; ++c)
                    k.board.insert("flip" + std::to_string(c) + "_a" + std::to_string(r) + "_dir" + std::to_string(b));
        return k;
    }();
    return keys;
}

// A rider carrying the animation behaviour last, so it draws this step's
// states, on a scene with the play scene's two layers and frame maps that
// hold a picture of each key a test asks for.
class AnimTest : public RiderFixture {
protected:
    void SetUp() override {
        // The base makes the engine and the settings used below, so it has to run first.
        RiderFixture::SetUp();
        engine->layers = std::make_shared<Engine::ObjectTable>();
        for (int id : {0, 1}) {
            // Layer 1 takes the skater's frame and layer 0 the flipping board; the tests check the
            // parents by these ids.
            layers[id] = RegularLayer::create(id, id ? "Skater" : "Map", 1 - id, 1, 1, 1, "NORMAL");
            engine->layers->set(id, layers[id]);
        }
        // The maps start empty, so a key finds no picture until a test files one with picture().
        // Keys are still composed without it.
        for (const char* m : {gameattr::MAP_ALLAnim, gameattr::MAP_ALLAnim_SWITCH, gameattr::MAP_GrindAnim, gameattr::MAP_BoardAnim})
            setGame(m, rt::StringMap::make());
        // The rider reads his scale from this setting when he is made, so a test that wants
        // another value must set it before ride() or still().
        settings->set(7, 100);
    }

    // Extra behaviours go in before ANIM, which keeps it last whatever a test adds.
    void ride(std::vector<std::string> extra = {}) {
        std::vector<std::string> names{"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN"};
        names.insert(names.end(), extra.begin(), extra.end());
        names.push_back("ANIM");
        makePlayer(x0, y0, names);
    }

    // Dereferences without a check, so the current rider must carry ANIM. The reference belongs to
    // that rider and must be fetched again after a new one is made.
    scripts::Design_49_49_ANIM& anim() {
        return *std::dynamic_pointer_cast<scripts::Design_49_49_ANIM>(behavior("ANIM")->script);
    }
    rt::Ref<Behavior> behavior(const char* name) { return player->behaviors->find(name); }

    // A picture filed under the key in the named frame map.
    std::shared_ptr<BitmapData> picture(const char* map, const std::string& key) {
        // The pointer is returned so that a test can check that this very picture is shown, not
        // just one of the same size.
        auto p = BitmapData::create(3, 3);
        engine->getGameAttribute(map).stringMap()->set(key, rt::Dynamic(rt::Ref<rt::Object>(p)));
        return p;
    }

    // A rider whose other behaviours hold still at quiet values the test may change.
    void still() {
        // Making a new rider on each call keeps the values and counters of one case out of the
        // next.
        const char* others[] = {"INPUT", "SPEED", "GROUND", "PHYSIC", "GRIND", "TRICKS", "TURN"};
        makePlayer(x0, y0, {"INPUT", "SPEED", "GROUND", "PHYSIC", "GRIND", "TRICKS", "TURN", "ANIM"});
        // Disabled behaviours keep their attributes readable but no longer update them, so the
        // values set below are still there when ANIM reads them.
        for (const char* b : others) behavior(b)->enabled = false;
        for (auto [b, a, v] : std::initializer_list<std::tuple<const char*, const char*, rt::Dynamic>>{
                 {"SPEED", "_PUSHtextState", "none"}, {"SPEED", "_SLOWtextState", "none"},
                 {"SPEED", "_OnSpotSTATE", "none"},   {"PHYSIC", "_LANDtext", "none"},
                 {"PHYSIC", "_MANUALtext", "none"},   {"GRIND", "_TRICKGrind", "none"},
                 {"PHYSIC", "_isGrounded", true},     {"GROUND", "_GroundState", "flat"},
                 {"GROUND", "_TransTYPE", "none"},    {"TURN", "_DIRECTIONDISPLAY", 0},
                 {"PHYSIC", "_HEIGHT", 0},            {"TURN", "_RightPressure", 0},
                 {"TURN", "_LeftPressure", 0}})
            set(b, a, v);
    }
    std::string key() { return text("ANIM", "_CurrentACTOR"); }
    // One update of the actor alone; a rider without some behaviour warns of each read of it.
    void once() {
        ::testing::internal::CaptureStdout();
        // Updates the rider alone. The output is collected in traces, because reads from the
        // behaviours left out of this rider would fill the log with warnings.
        player->innerUpdate(10, false);
        traces += ::testing::internal::GetCapturedStdout();
    }
    // The condition is tested before each step and once more after the last. If it already holds,
    // no step is taken; otherwise at most n are.
    bool rideUntil(const std::function<bool()>& done, int n) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // Every key composed is one the data set's frame maps hold.
    void expectKnownKey() {
        const DataKeys& k = dataKeys();
        std::string map = text("ANIM", "_debugcheckMAP");
        // "normal", "bailing" and "bailend" all fall through to the regular keys; the grind and
        // switch maps have sets of their own.
        const auto& keys = map == "grind" ? k.grind : map == "switch" ? k.switched : k.regular;
        EXPECT_TRUE(keys.count(key())) << key() << " is not in the frame map of " << map;
    }

    // Read when the rider is made, so changing them later does not move him.
    double x0 = 180, y0 = 500;
    std::shared_ptr<RegularLayer> layers[2];
};

TEST_F(AnimTest, NewBehaviourHoldsTheSixNameListsOfItsOwn) {
    scripts::Design_49_49_ANIM a, b;
    std::set<std::string> all;
    struct List {
        rt::Ref<rt::Array> names;
        const char* prefix;
        std::size_t size;
    } lists[] = {{a._listAnimair, "air_none_", 11},          {a._listAnimflat, "flat_none_", 136},
                 {a._listAnimtransdown, "trans_down_", 136}, {a._listAnimtransleft, "trans_left_", 136},
                 {a._listAnimtransright, "trans_right_", 136}, {a._listAnimtransup, "trans_up_", 136}};
    for (const List& l : lists) {
        // Fatal, because the fixed positions read further down rely on these lengths.
        ASSERT_EQ(static_cast<std::size_t>(l.names->length()), l.size) << l.prefix;
        for (const rt::Dynamic& n : *l.names) {
            EXPECT_EQ(n.toText().rfind(l.prefix, 0), 0u) << n.toText();
            all.insert(n.toText());
        }
    }
    // One list of 11 names and five of 136 make 691. A set of that size shows that no name occurs
    // twice, within a list or across them.
    EXPECT_EQ(all.size(), 691u);
    EXPECT_EQ(a._listAnimair->get(0).toText(), "air_none_fall0");
    EXPECT_EQ(a._listAnimair->get(10).toText(), "air_none_noljump2");
    EXPECT_EQ(a._listAnimflat->get(0).toText(), "flat_none_bslow0");
    EXPECT_EQ(a._listAnimflat->get(4).toText(), "flat_none_bslowcycle3");
    EXPECT_EQ(a._listAnimtransup->get(135).toText(), "trans_up_stance2");
    EXPECT_TRUE(all.count("flat_none_ducklowleft2"));
    EXPECT_TRUE(all.count("flat_none_ridehighright0"));
    // The states differ in their number of frames: this one has frame 0 alone, so a frame number
    // must not be assumed to exist for every state.
    EXPECT_FALSE(all.count("flat_none_ridehighright1"));
    EXPECT_FALSE(all.count("flat_none_pushback2"));
    // Adding to one behaviour's list must leave the other's at 136; a list shared between
    // instances would show 137.
    a._listAnimflat->push("flat_none_extra0");
    EXPECT_EQ(b._listAnimflat->length(), 136);
    EXPECT_EQ(a._mapAnimALL, nullptr);
}

TEST_F(AnimTest, StartTakesScaleAndStanceFromTheSettings) {
    struct Case {
        rt::Dynamic scale, stance;
        double offsetX, offsetY;
        bool goofy;
    };
    // The offsets are 40 and 63 at scale 100 and shrink with it: at 50 they are 20 and 31.5. A
    // missing scale gives 0 and a missing stance counts as regular, while stance 2 is goofy just
    // as 1 is.
    for (const Case& c : {Case{100, 0, 40, 63, false}, Case{50, 1, 20, 31.5, true}, Case{rt::Dynamic(), 2, 0, 0, true},
                          Case{100, rt::Dynamic(), 40, 63, false}}) {
        settings->set(7, c.scale);
        settings->set(9, c.stance);
        // Set to the opposite beforehand, so the expected value can come only from the start.
        setGame(gameattr::GOOFY, !c.goofy);
        makePlayer(x0, y0, {"ANIM"});
        EXPECT_EQ(num("ANIM", "_PLAYEROFFSETX"), c.offsetX);
        EXPECT_EQ(num("ANIM", "_PLAYEROFFSETY"), c.offsetY);
        EXPECT_EQ(engine->getGameAttribute(gameattr::GOOFY).toFlag(), c.goofy);
        EXPECT_EQ(text("ANIM", "_ActorSTATE"), "ride");
    }
    // A value the game data gives the state is overridden by the start.
    auto b = std::make_shared<Behavior>(rt::Dynamic(rt::Ref<rt::Object>(player)), engine, 99, "ANIM2",
                                        "scripts.Design_49_49_ANIM", true, false, rt::StringMap::make(), "actor", false);
    // initScript makes the script and runInit runs its start, which leaves room between the two to
    // write the state as game data would.
    b->initScript(true);
    auto second = std::dynamic_pointer_cast<scripts::Design_49_49_ANIM>(b->script);
    ASSERT_TRUE(second);
    second->_ActorSTATE = "duck";
    b->runInit();
    EXPECT_EQ(second->_ActorSTATE, "ride");
    // No manager owns this behaviour to cut it from its script, which holds it back.
    b->script = nullptr;
}

TEST_F(AnimTest, ClearDropsTheBoardImageOnce) {
    loadMap0();
    ride();
    set("ANIM", "_DISPLAYBOARD", true);
    set("ANIM", "_boardYOffset", 5);
    step();
    // Kept in a variable so that the same image can be examined after it has left its layer.
    auto board = anim()._InstImgBoard;
    ASSERT_TRUE(board);
    EXPECT_EQ(board->parent().get(), static_cast<platform::display::DisplayObjectContainer*>(layers[0].get()));
    say("ANIM", msg::CLEAR);
    EXPECT_FALSE(flag("ANIM", "_DISPLAYBOARD"));
    EXPECT_FALSE(flag("ANIM", "_IMGBoardIsATTACH"));
    EXPECT_EQ(num("ANIM", "_boardYOffset"), 0);
    EXPECT_EQ(board->parent(), nullptr);
    // Clearing takes the image off the layer but the behaviour still holds it, so the second
    // message below meets an image without a parent and must cope with that.
    EXPECT_EQ(anim()._InstImgBoard, board);
    say("ANIM", msg::CLEAR);
    say("ANIM", "_customEvent_nothing");
    EXPECT_EQ(layers[0]->numChildren(), 0);
}

// Projection onto the isometric view and the corner of the frame image.
TEST_F(AnimTest, SkaterIsDrawnAtHisProjectedPlace) {
    struct Case {
        double x, y, height;
        bool goofy;
        double posX, posY, imgX;
    };
    // The rows follow posX = 1920 + x - y and posY = (x + y) / 2 - height. For 100, 0 at height 20
    // that is 2020 and 30. The image corner lies 33 left of posX, or 40 right of it when goofy,
    // and 63 above posY.
    for (const Case& c : {Case{100, 0, 0, false, 2020, 50, 1987}, Case{0, 100, 0, false, 1820, 50, 1787},
                          Case{100, 0, 20, false, 2020, 30, 1987}, Case{100, 0, 0, true, 2020, 50, 2060},
                          // The position is taken in whole pixels: 100.4, 0.6 is read as 100, 1.
                          Case{100.4, 0.6, 0, false, 2019, 50.5, 1986}}) {
        x0 = c.x;
        y0 = c.y;
        // The stance is read when the rider starts, so it has to be set before still() makes him.
        settings->set(9, c.goofy ? 1 : 0);
        still();
        set("PHYSIC", "_HEIGHT", c.height);
        once();
        EXPECT_EQ(num("ANIM", "_POSX"), c.posX);
        EXPECT_EQ(num("ANIM", "_POSY"), c.posY);
        EXPECT_EQ(num("ANIM", "_IMGPOSX"), c.imgX);
        EXPECT_EQ(num("ANIM", "_IMGPOSY"), c.posY - 63);
        auto img = anim()._InstImgAnimFrame;
        ASSERT_TRUE(img);
        EXPECT_EQ(img->parent().get(), static_cast<platform::display::DisplayObjectContainer*>(layers[1].get()));
        EXPECT_EQ(img->imgX, static_cast<int>(c.imgX));
        // The drawn position is cut to a whole number towards zero: 50.5 - 63 is -12.5 and becomes
        // -12.
        EXPECT_EQ(img->imgY, static_cast<int>(c.posY - 63));
        // A goofy rider is the same picture mirrored. It then extends to the left of its corner,
        // which is why that corner lies on the other side of him.
        EXPECT_EQ(img->scaleX, c.goofy ? -1 : 1);
    }
}

TEST_F(AnimTest, OneFrameImageStaysOnTheLayerBehindItsOtherContent) {
    loadMap0();
    ride();
    auto other = BitmapWrapper::fromImage(nullptr);
    // Placed on the layer before the first step, so that the frame has to slip in behind it and
    // not just be added at the end.
    layers[1]->addChild(other);
    ASSERT_TRUE(rideUntil([&] { return text("SPEED", "_OnSpotSTATE") == "onspot"; }, 40));
    tap("Space");
    ASSERT_TRUE(rideUntil([&] { return text("SPEED", "_OnSpotSTATE") == "none"; }, 40));
    steps(20);
    // After many steps there are still two children: the frame's image is reused, and a new one
    // per step would pile up here.
    EXPECT_EQ(layers[1]->numChildren(), 2);
    EXPECT_EQ(layers[1]->getChildIndex(anim()._InstImgAnimFrame), 0);
    // The frame shown is the one the map holds under this step's key.
    auto frame = picture(gameattr::MAP_ALLAnim, "flat_none_ridenoriding0dir0");
    step();
    // Fatal, because the picture was filed under this key; with another key the checks below would
    // say nothing about it.
    ASSERT_EQ(key(), "flat_none_ridenoriding0dir0");
    EXPECT_EQ(anim()._imgAnimFrame, frame);
    EXPECT_EQ(anim()._InstImgAnimFrame->img->bitmapData, frame);
    EXPECT_EQ(anim()._InstImgAnimFrame->alpha, 1);
    // In free roam the frame is half transparent from its first step.
    say("INPUT", msg::GHOST);
    step();
    EXPECT_EQ(key(), "flat_none_ghost0dir" + text("ANIM", "_DIRECTIONDISPLAY"));
    EXPECT_EQ(anim()._InstImgAnimFrame->alpha, 0.5);
}

TEST_F(AnimTest, LeanCounterFollowsTheStickPressure) {
    still();
    auto press = [&](double right, double left, int n) {
        for (int i = 0; i < n; ++i) {
            set("TURN", "_RightPressure", right);
            set("TURN", "_LeftPressure", left);
            once();
        }
    };
    press(1, 0, 25);
    // Full pressure adds one a step, so 25 steps give 25. Ten more stop at the limit of 30.
    EXPECT_EQ(num("ANIM", "_TURNAnimNUM"), 25);
    EXPECT_EQ(text("ANIM", "_textAnalogMOD"), "high");
    press(1, 0, 10);
    EXPECT_EQ(num("ANIM", "_TURNAnimNUM"), 30);
    press(0, 0, 14);
    // Without pressure the counter falls by two a step: 30 - 2 * 14 = 2. It then stops at 0 and
    // does not swing to the other side.
    EXPECT_EQ(num("ANIM", "_TURNAnimNUM"), 2);
    press(0, 0, 3);
    EXPECT_EQ(num("ANIM", "_TURNAnimNUM"), 0);
    press(0.5, 0, 10);
    // Half pressure has a limit of its own: ten steps leave the counter at 1, with the word "low".
    EXPECT_EQ(num("ANIM", "_TURNAnimNUM"), 1);
    EXPECT_EQ(text("ANIM", "_textAnalogMOD"), "low");
    // Turning over: two units a step back to 0, then one a step.
    press(0, 1, 3);
    // From 1 the first step takes two and gives -1; the next two steps give -2 and -3.
    EXPECT_EQ(num("ANIM", "_TURNAnimNUM"), -3);
}

TEST_F(AnimTest, SideWordFollowsStanceFacingAndFoot) {
    struct Case {
        bool switchStance, fakie, goofy;
        // The lean at which the word is chosen. The attribute is set two units farther out, 27 for
        // 25, because an update without pressure first takes two off.
        double lean;
        const char* state;
    };
    // Leans of 5, 12 and 25 read as low, med and high. In these rows each of switch, fakie and
    // goofy swaps the side, so two of them together cancel out: switch with goofy leans right
    // again.
    for (const Case& c : {Case{false, false, false, 25, "ridehighright"}, Case{false, false, false, -5, "ridelowleft"},
                          Case{false, false, true, 25, "ridehighleft"}, Case{true, false, false, 12, "ridemedleft"},
                          Case{true, false, true, 12, "ridemedright"}, Case{true, true, false, 12, "ridemedright"},
                          Case{false, false, false, 0, "ridenoriding"}}) {
        settings->set(9, c.goofy ? 1 : 0);
        still();
        set("TURN", "_SWITCHSTANCE", c.switchStance);
        set("TURN", "_isFAKIE", c.fakie);
        set("ANIM", "_TURNAnimNUM", c.lean + (c.lean > 0 ? 2 : c.lean < 0 ? -2 : 0));
        once();
        EXPECT_EQ(text("ANIM", "_ActorSTATE"), c.state) << c.switchStance << c.fakie << c.goofy << c.lean;
    }
}

// A real ride over map0: every step's key names a frame of the data set, and
// the riding, pushing, crouching, airborne, landing and bailing frames all show.
TEST_F(AnimTest, RideOverMap0ShowsEveryStateWithAFrameOfTheDataSet) {
    ASSERT_TRUE(loadMap0());
    ride();
    std::set<std::string> seen;
    auto note = [&] {
        expectKnownKey();
        std::string k = key();
        // The direction is cut off, so a state counts as seen whichever way the rider faced.
        seen.insert(k.substr(0, k.find("dir")));
    };
    // Does the work of rideUntil but also checks and records the key after each step, so that
    // short-lived frames are not missed.
    auto until = [&](const std::function<bool()>& done, int n) {
        for (int i = 0; i < n && !done(); ++i) {
            step();
            note();
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return text("SPEED", "_OnSpotSTATE") == "onspot"; }, 40));
    // Press and release are sent in separate steps, so the behaviours see the key held for a step.
    step({"+Space"});
    step({"-Space"});
    ASSERT_TRUE(until([&] { return text("SPEED", "_OnSpotSTATE") == "none"; }, 40));
    for (int i = 0; i < 2; ++i) {
        step({"+Key E"});
        step({"-Key E"});
        ASSERT_TRUE(until([&] { return text("SPEED", "_PUSHtextState") == "none"; }, 200));
    }
    // A crouched jump, caught in the fall, lands; the next one, not caught, bails.
    step({"+Space"});
    // The key is held through these steps, and noting each of them catches the crouching frames
    // before the release makes the jump.
    for (int i = 0; i < 30; ++i) {
        step();
        note();
    }
    step({"-Space"});
    // Waits for the fall because the press that follows is the catch.
    ASSERT_TRUE(until([&] { return flag("PHYSIC", "_fall"); }, 100));
    step({"+Space"});
    ASSERT_TRUE(until([&] { return flag("PHYSIC", "_isGrounded"); }, 200));
    step({"-Space"});
    ASSERT_TRUE(until([&] { return text("PHYSIC", "_LANDtext") == "none"; }, 200));
    step({"+Space"});
    steps(10);
    step({"-Space"});
    // First the lying state must begin, then it must end; waiting for the end alone would succeed
    // at once, before any bail.
    ASSERT_TRUE(until([&] { return flag("PHYSIC", "_BAILEND"); }, 300));
    ASSERT_TRUE(until([&] { return !flag("PHYSIC", "_BAILEND"); }, 400));
    for (const char* state : {"flat_none_offdeck", "flat_none_onspot", "flat_none_ondeck", "flat_none_ridenoriding0",
                              "flat_none_pushhold", "flat_none_push3", "flat_none_pushend", "flat_none_duck2",
                              "air_none_jump0", "air_none_hang1", "air_none_fall1", "flat_none_land0",
                              "flat_none_land1", "flat_none_landend", "air_front_bail"})
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return s.rfind(state, 0) == 0; }))
            << state;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& s) {
        // Airborne bail frames start with "air_" and those on the ground with a speed word, as in
        // "med_front_bail3", so the prefix tells them apart.
        return s.find("_bail") != std::string::npos && s.rfind("air_", 0) != 0;
    })) << "no frame of the skater lying after the bail";
}

// Steering a full circle shows the rider in each of the 32 directions.
TEST_F(AnimTest, FullCircleFacesAllThirtyTwoDirections) {
    ASSERT_TRUE(loadMap0());
    // The start place is moved before ride() makes the rider; he covers ground on the map while he
    // turns.
    x0 = 1400;
    y0 = 900;
    ride();
    set("SPEED", "_SPEED", 20);
    set("SPEED", "_OnSpotSTATE", "none");
    set("SPEED", "_ONSPOT", false);
    std::set<int> faced;
    step({"+right"});
    // Ends early once all directions are seen; the limit keeps a rider who stops turning from
    // looping for good.
    for (int i = 0; i < 2000 && faced.size() < 32; ++i) {
        step();
        expectKnownKey();
        std::string k = key();
        // The number starts three characters after the place found, just past "dir".
        int d = std::stoi(k.substr(k.find("dir") + 3));
        EXPECT_EQ(d, num("TURN", "_DIRECTIONDISPLAY"));
        // Directions count only while a riding frame shows, so a fall or a push on the way cannot
        // fill the set.
        if (k.rfind("flat_none_ride", 0) == 0) faced.insert(d);
    }
    step({"-right"});
    EXPECT_EQ(faced.size(), 32u);
}

// States that a ride reaches rarely, set on the real behaviours for one step.
TEST_F(AnimTest, StateChainComposesTheKey) {
    // Each case lists what differs from the quiet values of still(), with the key and the map
    // expected from it.
    struct Case {
        std::vector<std::tuple<const char*, const char*, rt::Dynamic>> sets;
        const char* key;
        const char* map;
    };
    // A key reads surface or speed, side, state, frame and direction. Switch stance turns "flip"
    // into the "heel" frames, the bails take their direction from PHYSIC, and a grind keeps dir0
    // even with direction 9.
    const Case cases[] = {
        {{{"SPEED", "_PUSHtextState", "push"}, {"SPEED", "_PUSHTimer", 40}},
         "flat_none_push5dir0", "normal"},
        {{{"SPEED", "_PUSHtextState", "pushhold"}, {"SPEED", "_PUSHTimer", 40}},
         "flat_none_pushhold3dir0", "normal"},
        {{{"SPEED", "_SLOWtextState", "bslow"}, {"SPEED", "_SLOWTimer", 30}},
         "flat_none_bslow2dir0", "normal"},
        {{{"TURN", "_CHANGESTANCE", true}, {"TURN", "_NUMChangeStance", 30}},
         "flat_none_stance3dir0", "normal"},
        {{{"PHYSIC", "_LANDtext", "land"}, {"PHYSIC", "_LANDTimer", 7}},
         "flat_none_land1dir0", "normal"},
        {{{"PHYSIC", "_LANDtext", "land"}, {"TURN", "_NOLLIE", true}, {"TURN", "_SWITCHSTANCE", true}},
         "flat_none_landnol0dir0", "switch"},
        {{{"PHYSIC", "_MANUALtext", "tail"}, {"ANIM", "_TURNAnimNUM", 20}},
         "flat_none_tailhighright0dir0", "normal"},
        {{{"PHYSIC", "_MANUALtext", "nose"}}, "flat_none_noseride0dir0", "normal"},
        {{{"PHYSIC", "_DUCKING", true}, {"ANIM", "_duckTIMER", 20}, {"INPUT", "_TrickSTATE", "inward"}},
         "flat_none_duck4dir0", "normal"},
        {{{"PHYSIC", "_isGrounded", false}, {"PHYSIC", "_JUMPtextSTATE", "hang"}, {"PHYSIC", "_JUMPTimer", 30}, {"TURN", "_NOLLIE", true}},
         "air_none_nolhang1dir0", "normal"},
        {{{"PHYSIC", "_isGrounded", false}, {"PHYSIC", "_JUMPtextSTATE", "jump"}, {"ANIM", "_DISPLAYBOARD", true}, {"TRICKS", "_FLIPorHEEL", "flip"}, {"TURN", "_SWITCHSTANCE", true}},
         "air_heel_jump0dir0", "switch"},
        {{{"PHYSIC", "_isGrounded", false}, {"PHYSIC", "_JUMPtextSTATE", "fall"}, {"ANIM", "_DISPLAYBOARD", true}, {"TRICKS", "_FLIPorHEEL", "flip"}},
         "air_board_fall0dir0", "normal"},
        {{{"PHYSIC", "_isBAILING", true}, {"PHYSIC", "_BAILDirection", 5}, {"TURN", "_txtBAILSide", "back"}, {"ANIM", "_BAILFrame", 20}},
         "air_back_bail2dir5", "bailing"},
        {{{"PHYSIC", "_BAILEND", true}, {"PHYSIC", "_txtBAILSpeed", "med"}, {"PHYSIC", "_BAILDirection", 3}, {"TURN", "_txtBAILSide", "front"}, {"ANIM", "_BAILENDFrame", 31}},
         "med_front_bail3dir3", "bailend"},
        {{{"GRIND", "_TRICKGrind", "50-50"}, {"GRIND", "_GRINDText", "reg_flback_bs_fifty"}, {"TURN", "_DIRECTIONDISPLAY", 9}},
         "grind_none_reg_flback_bs_fifty0dir0", "grind"},
        {{{"SPEED", "_OnSpotSTATE", "offdeck"}}, "flat_none_offdeck0dir0", "normal"},
        {{{"GROUND", "_GroundState", "trans"}, {"GROUND", "_TransTYPE", "left"}, {"TURN", "_NOLLIE", true}},
         "trans_left_nolridenoriding0dir0", "normal"}};
    for (const Case& c : cases) {
        still();
        // Has to follow still(), which would otherwise put the quiet values back over these.
        for (auto [b, a, v] : c.sets) set(b, a, v);
        once();
        EXPECT_EQ(key(), c.key);
        EXPECT_EQ(text("ANIM", "_debugcheckMAP"), c.map) << c.key;
        expectKnownKey();
    }
}

TEST_F(AnimTest, BoardFlipsAsAnImageOfItsOwn) {
    x0 = 100;
    y0 = 0;
    // How far the angle raises the board's picture. The values mirror each other around "_a3",
    // where it is 0.
    struct Case {
        const char* angle;
        double lift;
    };
    for (const Case& c : {Case{"_a0", 8}, Case{"_a1", 5}, Case{"_a2", 3}, Case{"_a3", 0}, Case{"_a4", 3},
                          Case{"_a5", 5}, Case{"_a6", 8}}) {
        for (bool g : {false, true}) {
            settings->set(9, g ? 1 : 0);
            still();
            set("TRICKS", "_TextFlipRotation", "flip3");
            set("TRICKS", "_TextFlipAngle", c.angle);
            set("TRICKS", "_TextDirection", "_dir17");
            set("TRICKS", "_StartHeight", 12);
            set("ANIM", "_DISPLAYBOARD", true);
            auto pic = picture(gameattr::MAP_BoardAnim, std::string("flip3") + c.angle + "_dir17");
            once();
            EXPECT_EQ(text("ANIM", "_CurrentBOARD"), std::string("flip3") + c.angle + "_dir17");
            // The rider at 100, 0 projects to 50, and the start height of 12 brings that to 38.
            // With "_a1" the result is 33, and the image corner 30 above it is at 3.
            EXPECT_EQ(num("ANIM", "_boardIMGPOSY"), 38 - c.lift);
            auto board = anim()._InstImgBoard;
            ASSERT_TRUE(board);
            EXPECT_EQ(board->img->bitmapData, pic);
            EXPECT_EQ(board->parent().get(), static_cast<platform::display::DisplayObjectContainer*>(layers[0].get()));
            // The highest child index means the board is drawn in front of the layer's other
            // content.
            EXPECT_EQ(layers[0]->getChildIndex(board), layers[0]->numChildren() - 1);
            EXPECT_EQ(board->imgY, static_cast<int>(38 - c.lift - 30));
            // The skater image corner is 33 left of 2020 (regular) or 40 right of it (goofy).
            EXPECT_EQ(board->imgX, g ? 2035 : 2012);
            EXPECT_EQ(board->scaleX, g ? -1.3 : 1.3);
            EXPECT_EQ(board->scaleY, 1.3);
        }
    }
    // Fetched before the display is switched off, so that the image can be seen to lose its
    // parent.
    auto board = anim()._InstImgBoard;
    set("ANIM", "_DISPLAYBOARD", false);
    once();
    EXPECT_FALSE(flag("ANIM", "_IMGBoardIsATTACH"));
    EXPECT_EQ(board->parent(), nullptr);
}

TEST_F(AnimTest, GrindNudgesTheImageOntoTheRail) {
    struct Case {
        bool goofy;
        const char* side;
        double rail;
        const char* kind;
        double dx, dy;
    };
    // The nudge depends on stance, side and rail together, and some combinations leave the image
    // in place. In the goofy "down" rows at -1 the kind decides as well: a slide moves it by -3, a
    // grind not at all.
    for (const Case& c : {Case{true, "up", 3, "grind", 3, 3}, Case{true, "front", -1, "grind", 6, -6},
                          Case{true, "front", 3, "grind", 0, 0}, Case{true, "down", -1, "slide", -3, -3},
                          Case{true, "down", -1, "grind", 0, 0}, Case{false, "up", 3, "grind", -3, 3},
                          Case{false, "front", 3, "grind", -3, -3}, Case{false, "down", -1, "grind", -3, -3},
                          Case{false, "down", 3, "grind", 3, 3}, Case{false, "back", 3, "grind", 0, 0}}) {
        settings->set(9, c.goofy ? 1 : 0);
        still();
        set("GRIND", "_TRICKGrind", "50-50");
        set("GRIND", "_isGrinding", true);
        set("GRIND", "_alttxtSIDECHECK", c.side);
        set("GRIND", "_RAILTileSET", c.rail);
        set("GRIND", "_txtGrindSlide", c.kind);
        once();
        // While grinding the corner lies 33 pixels from the projection either way.
        double posX = num("ANIM", "_POSX");
        double cornerX = c.goofy ? posX + 33 : posX - 33;
        // Taking off the corner leaves the nudge alone. The rider at 180, 500 projects to 1600,
        // 340, so the goofy "up" row draws at 1636, 280, which is 3 and 3 from the corner at 1633,
        // 277.
        EXPECT_EQ(num("ANIM", "_IMGPOSX") - cornerX, c.dx) << c.goofy << c.side << c.rail << c.kind;
        EXPECT_EQ(num("ANIM", "_IMGPOSY") - (num("ANIM", "_POSY") - 63), c.dy) << c.goofy << c.side << c.rail;
    }
}

// The flipping board is drawn 1.3 times its cell with the cell's corner set
// 11 pixels left of the rider's feet: the data's board must lie round that
// point of its cell, or it flips beside him instead of under his feet.
TEST(BoardFrames, LieUnderTheRidersFeet) {
    std::string dir = std::string(WG_BINARY_DIR) + "/assets/data/board/";
    for (int facing : {0, 8, 17, 29}) {
        std::string path = dir + "board_d" + std::to_string(facing) + ".png";
        ASSERT_TRUE(std::ifstream(path)) << "no board sheet " << path;
        auto sheet = platform::media::PngCodec::decodeFile(path);
        ASSERT_TRUE(sheet);
        // A column is a flip frame and a row an angle, in cells of 50 by 50 pixels; these four
        // pairs sample the sheet, not all of it.
        for (auto [c, r] : {std::pair{0, 3}, std::pair{5, 3}, std::pair{10, 0}, std::pair{15, 6}}) {
            double sx = 0, sy = 0, n = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 50; ++x)
                    if (sheet->getPixel32(c * 50 + x, r * 50 + y) >> 24) {
                        // A pixel counts when its top byte, the alpha, is not zero. The sums over
                        // such pixels give the centre of the drawn board.
                        sx += x;
                        sy += y;
                        ++n;
                    }
            // Fatal, because the sums are divided by this count next and a blank cell would make
            // it zero.
            ASSERT_GT(n, 20) << facing << " " << c << " " << r;
            // The 11 pixels on screen are 11 / 1.3, about 8.5, in the unscaled cell. The margin
            // allows for the board's changing outline as it turns.
            EXPECT_NEAR(sx / n, 8.5, 3) << facing << " " << c << " " << r;
            EXPECT_NEAR(sy / n, 22, 4) << facing << " " << c << " " << r;
        }
    }
}

}  // namespace
