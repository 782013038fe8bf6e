#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "game/movement/RiderFixture.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

// The gap tracker on a rider over a map with two gap zones: it takes off in
// one zone, comes down in another, and the landing is judged into the
// progress records of map 2.
class GapTest : public RiderFixture {
protected:
    static constexpr int TAKEOFF_COL = 10, LANDING_COL = 20, ROW = 5;

    void SetUp() override {
        RiderFixture::SetUp();
        gaps = rt::Array::make();
        for (int i = 0; i < W * H; ++i) gaps->push("-1");
        setGame(gameattr::LIST_Gap_NUMBER, gaps);
        setGame(gameattr::MAP_CHOOSER, "map2");
        states = rt::Array::make();
        tasks = rt::Array::make();
        for (int i = 0; i < 100; ++i) {
            states->push(0);
            tasks->push("aceg");
        }
        mapPoints = rt::Array::make();
        for (int i = 0; i < 10; ++i) mapPoints->push(0);
        setGame(gameattr::LIST_BOOLGAP, states);
        setGame(gameattr::LIST_TRICKGAP, tasks);
        setGame(gameattr::LIST_MAP_PTS, mapPoints);
        setGame(gameattr::PTS, 5);
    }

    void zone(int col, int number) { gaps->set(ROW * W + col, std::to_string(number)); }
    void moveTo(int col) { player->setLocation(col * 32 + 16, ROW * 32 + 16); }

    // GAP first, so its step sees what a test set on the others before the step.
    void ride() {
        makePlayer(TAKEOFF_COL * 32 + 16, ROW * 32 + 16,
                   {"GAP", "INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN"});
        steps(11);  // the take-off sample now holds the zone under the skater
    }
    void takeOff(const std::string& trick = "none") {
        set("INPUT", "_TrickSTATE", trick);
        say("GAP", msg::JUMP);
    }
    void touchDown(int col) {
        moveTo(col);
        step();
        say("GAP", msg::LAND);
    }
    double gamePts() { return engine->getGameAttribute(gameattr::PTS).toNumber(); }

    rt::Ref<rt::Array> gaps, states, tasks, mapPoints;
};

struct Judged {
    const char* what;
    int takeoffZone, landingZone;
    int stateBefore;
    const char* tasksBefore;
    const char* trick;
    const char* turn;  // written into GAP after touch-down as TURN would; "" for none
    const char* outcome;
    int stateAfter;
    const char* tasksAfter;
    int points;  // added to the map's and the player's points
};

TEST_F(GapTest, ALandingStandingSixtyOneStepsIsJudgedIntoTheRecords) {
    const std::vector<Judged> cases = {
        {"plain jump finds a locked gap", 6, 7, 0, "aceg", "none", "", "found", 2, "bceg", 1},
        {"landed again plainly earns nothing", 6, 7, 2, "bceg", "none", "", "none", 2, "bceg", 0},
        {"landed again with a half turn", 6, 7, 2, "bceg", "none", "yes", "none", 2, "bdeg", 1},
        {"unlocked gap, trick and full turn", 6, 7, 1, "aceg", "kickflip", "tresix", "land", 2, "aceh", 1},
        {"trick alone", 6, 7, 1, "aceg", "kickflip", "", "land", 2, "acfg", 1},
        {"every task done", 6, 7, 0, "bdfh", "none", "", "found", 2, "bdfh", 0},
        {"short task string", 6, 7, 0, "a", "kickflip", "yes", "found", 2, "a", 0},
        {"from the landing zone into the next", 7, 8, 0, "aceg", "none", "", "found", 2, "bceg", 1},
        {"zone not following the take-off", 6, 9, 0, "aceg", "none", "", "none", 0, "aceg", 0},
    };
    for (const Judged& c : cases) {
        SCOPED_TRACE(c.what);
        zone(TAKEOFF_COL, c.takeoffZone);
        zone(LANDING_COL, c.landingZone);
        int i = 2 * 10 + c.takeoffZone / 2;
        states->set(i, c.stateBefore);
        tasks->set(i, c.tasksBefore);
        mapPoints->set(2, 0);
        setGame(gameattr::PTS, 5);
        ride();
        takeOff(c.trick);
        EXPECT_TRUE(flag("GAP", "_JUMPACTIVE"));
        touchDown(LANDING_COL);
        if (*c.turn) set("GAP", "_RotSIDE", c.turn);
        EXPECT_TRUE(flag("GAP", "_TIMER"));
        steps(60);
        EXPECT_TRUE(flag("GAP", "_TIMER"));
        EXPECT_EQ(num("GAP", "_GapLAND"), c.landingZone);
        step();
        EXPECT_FALSE(flag("GAP", "_TIMER"));
        EXPECT_EQ(num("GAP", "_GAPNUMinList"), i);
        EXPECT_EQ(text("GAP", "_txtLANDEDGAP"), c.outcome);
        EXPECT_EQ(states->get(i).toNumber(), c.stateAfter);
        EXPECT_EQ(tasks->get(i).toText(), c.tasksAfter);
        EXPECT_EQ(mapPoints->get(2).toNumber(), c.points);
        EXPECT_EQ(gamePts(), 5 + c.points);
        bool landed = c.landingZone == c.takeoffZone + 1;
        EXPECT_EQ(flag("GAP", "_IMGisATTACH"), landed);
        EXPECT_EQ(flag("GAP", "_PTSisATTACH"), c.points > 0);
        EXPECT_EQ(num("GAP", "_GapJUMP"), -1);
        EXPECT_EQ(num("GAP", "_GapLAND"), -1);
        EXPECT_EQ(text("GAP", "_RotSIDE"), "no");
        dropPlayer();
    }
}

// What ends a gap jump or a landing wait before it is judged, and what never starts one.
TEST_F(GapTest, BailsGrindsAndWaitsBreakOrRefuseAGap) {
    zone(TAKEOFF_COL, 4);
    zone(LANDING_COL, 5);
    auto judgedNothing = [&] {
        steps(70);
        EXPECT_FALSE(flag("GAP", "_TIMER"));
        EXPECT_EQ(states->get(22).toNumber(), 0);
        EXPECT_EQ(tasks->get(22).toText(), "aceg");
        EXPECT_EQ(gamePts(), 5);
    };
    {
        SCOPED_TRACE("a bail during the wait");
        ride();
        takeOff();
        touchDown(LANDING_COL);
        steps(30);
        set("PHYSIC", "_isBAILING", true);
        step();
        EXPECT_FALSE(flag("GAP", "_TIMER"));
        EXPECT_EQ(num("GAP", "_TIMERLand"), 0);
        EXPECT_EQ(num("GAP", "_GapJUMP"), -1);
        EXPECT_EQ(num("GAP", "_GapLAND"), -1);
        judgedNothing();
        dropPlayer();
    }
    {
        SCOPED_TRACE("a grind after the take-off");
        ride();
        takeOff();
        set("GRIND", "_isGrinding", true);
        step();
        EXPECT_FALSE(flag("GAP", "_JUMPACTIVE"));
        set("GRIND", "_isGrinding", false);
        touchDown(LANDING_COL);
        EXPECT_FALSE(flag("GAP", "_TIMER"));
        judgedNothing();
        dropPlayer();
    }
    {
        SCOPED_TRACE("a take-off while grinding");
        ride();
        set("GRIND", "_isGrinding", true);
        takeOff();
        EXPECT_FALSE(flag("GAP", "_JUMPACTIVE"));
        EXPECT_EQ(num("GAP", "_GapJUMP"), -1);
        dropPlayer();
    }
    {
        SCOPED_TRACE("a take-off outside every zone");
        ride();
        moveTo(30);
        steps(11);
        takeOff();
        EXPECT_FALSE(flag("GAP", "_JUMPACTIVE"));
        touchDown(LANDING_COL);
        judgedNothing();
        dropPlayer();
    }
    {
        SCOPED_TRACE("a touch-down outside every zone");
        ride();
        takeOff();
        touchDown(30);
        EXPECT_FALSE(flag("GAP", "_JUMPACTIVE"));
        judgedNothing();
        dropPlayer();
    }
}

// The take-off reads a sample of the zone renewed every eleventh step, and a
// take-off during the wait renews the trick and turn the judgement will use.
TEST_F(GapTest, TakeOffUsesTheSampledZoneAndTheLastTakeOffsTrick) {
    zone(TAKEOFF_COL, 4);
    zone(LANDING_COL, 5);
    ride();
    moveTo(30);  // left the zone: the sample still holds 4 for up to ten steps
    steps(5);
    EXPECT_EQ(num("GAP", "_GAPNUMBER"), -1);
    EXPECT_EQ(num("GAP", "_GAPNUMBERLAG"), 4);
    takeOff();
    EXPECT_EQ(num("GAP", "_GapJUMP"), 4);
    touchDown(LANDING_COL);
    set("TURN", "_DIRECTION", 10);
    takeOff("kickflip");  // during the wait: no new gap jump, but a new trick
    EXPECT_FALSE(flag("GAP", "_JUMPACTIVE"));
    EXPECT_EQ(text("GAP", "_startTrick"), "kickflip");
    EXPECT_EQ(num("GAP", "_startROT"), 10);
    set("TURN", "_ROTATION", 280);
    say("GAP", msg::LAND);
    EXPECT_EQ(text("GAP", "_RotSIDE"), "no");
    set("TURN", "_ROTATION", -281);
    say("GAP", msg::LAND);
    EXPECT_EQ(text("GAP", "_RotSIDE"), "tresix");
    for (int n = 0; n < 1000 && flag("GAP", "_TIMER"); ++n) step();
    ASSERT_FALSE(flag("GAP", "_TIMER")) << "the gap's timer never ended";
    EXPECT_EQ(num("GAP", "_TrickAsterix"), 3);
    EXPECT_EQ(tasks->get(22).toText(), "aceh");
}

// The outcome icons stay for 240 steps counted from the judgement's step, the reward picture with them.
TEST_F(GapTest, IconsLeaveTheDisplayAfterTheirTime) {
    zone(TAKEOFF_COL, 4);
    zone(LANDING_COL, 5);
    ride();
    takeOff();
    touchDown(LANDING_COL);
    steps(61);
    ASSERT_TRUE(flag("GAP", "_IMGisATTACH"));
    EXPECT_TRUE(flag("GAP", "_PTSisATTACH"));
    EXPECT_FALSE(get("GAP", "_imgInstIcon").isNull());
    EXPECT_FALSE(get("GAP", "_imgInstNumber").isNull());
    EXPECT_EQ(get("GAP", "_ListIconGap").array()->length(), 3);
    EXPECT_EQ(get("GAP", "_ListIconNUM").array()->length(), 10);
    steps(239);
    EXPECT_TRUE(flag("GAP", "_IMGisATTACH"));
    step();
    EXPECT_FALSE(flag("GAP", "_IMGisATTACH"));
    EXPECT_FALSE(flag("GAP", "_PTSisATTACH"));
}

// Outside the table the skater reads zone 0, and a table entry that is no
// number starts a wait that never lands a gap.
TEST_F(GapTest, CellsOutsideTheTableAndBrokenEntries) {
    zone(TAKEOFF_COL, 4);
    gaps->set(ROW * W + LANDING_COL, "x");
    ride();
    takeOff();
    touchDown(LANDING_COL);
    EXPECT_TRUE(flag("GAP", "_TIMER"));
    steps(61);
    EXPECT_FALSE(flag("GAP", "_TIMER"));
    EXPECT_EQ(states->get(22).toNumber(), 0);
    EXPECT_EQ(gamePts(), 5);
    player->setLocation(-40, 16);  // above-left of the first cell: before the table
    step();
    EXPECT_EQ(num("GAP", "_GAPNUMBER"), 0);
    player->setLocation(TAKEOFF_COL * 32 + 16, H * 32 + 40);
    step();
    EXPECT_EQ(num("GAP", "_GAPNUMBER"), 0);
}

// A gap landed anew shows the "found" icon with its digit and tells the
// challenge timer, which counts the map's open gaps again; landed once more
// it shows the "none" icon, the digit further right, and the timer hears nothing.
TEST_F(GapTest, ALandedGapShowsItsIconAndDigitAndTellsTheTimer) {
    using com::brevant::graphics::BitmapWrapper;
    zone(TAKEOFF_COL, 6);
    zone(LANDING_COL, 7);
    for (int k = 0; k < 3; ++k) states->set(2 * 10 + k, 1);
    engine->hudLayer = std::make_shared<platform::display::Sprite>();
    makePlayer(TAKEOFF_COL * 32 + 16, ROW * 32 + 16,
               {"GAP", "INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN", "TIMER"});
    steps(11);
    ASSERT_EQ(num("TIMER", "_TargetCheck"), 3);
    auto shownPicture = [&](const char* attribute) {
        auto w = get("GAP", attribute).objectAs<BitmapWrapper>();
        return w && w->parent() == engine->hudLayer ? w : nullptr;
    };
    auto picture = [&](const char* list, int i) {
        return get("GAP", list).array()->get(i).objectAs<platform::media::BitmapData>();
    };
    struct Landing {
        const char* outcome;
        int icon, digitX;
        double openGaps;  // the timer's count after the judgement
    } landings[] = {{"found", 0, 443, 4}, {"none", 2, 483, 0}};
    std::shared_ptr<BitmapWrapper> before;
    for (const Landing& l : landings) {
        SCOPED_TRACE(l.outcome);
        takeOff();
        touchDown(LANDING_COL);
        steps(61);
        EXPECT_EQ(text("GAP", "_txtLANDEDGAP"), l.outcome);
        EXPECT_EQ(states->get(23).toNumber(), 2);
        auto icon = shownPicture("_imgInstIcon"), digit = shownPicture("_imgInstNumber");
        ASSERT_TRUE(icon && digit);
        EXPECT_EQ(icon->img->bitmapData, picture("_ListIconGap", l.icon));
        EXPECT_EQ(digit->img->bitmapData, picture("_ListIconNUM", 3));
        EXPECT_EQ(icon->get_imgX(), 350);
        EXPECT_EQ(icon->get_imgY(), 600);
        EXPECT_EQ(digit->get_imgX(), l.digitX);
        EXPECT_EQ(digit->get_imgY(), 605);
        EXPECT_EQ(num("TIMER", "_TargetCheck"), l.openGaps);
        if (before) {
            EXPECT_NE(before->parent(), engine->hudLayer) << "only the newest icon shows";
        }
        before = icon;
        set("TIMER", "_TargetCheck", 0);
        moveTo(TAKEOFF_COL);
        steps(11);
    }
    auto plus = shownPicture("_imgInstGapPlus");
    ASSERT_TRUE(plus) << "the first landing's reward stays with the icons";
    EXPECT_EQ(plus->get_imgX(), 390);
    EXPECT_EQ(plus->get_imgY(), 630);
}

}  // namespace
