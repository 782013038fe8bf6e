/*
 * Drives the trick timer through its countdown, move recognition, landings, forced runs and
 * per-map records. A case first adjusts the settings, the map name or the record lists, then
 * builds the rider, because the timer sets itself up from those values. After that it writes the
 * riding state by name and moves time on with steps, or triggers one reaction with a message. The
 * results come back as timer attributes and as entries in the four record lists, which the fixture
 * shares with the game attributes. Challenges are numbers throughout: 0 is over, 1 manual, 2 grind
 * and 3 drop.
 */
#include <initializer_list>
#include <string>
#include <vector>

#include "game/movement/RiderFixture.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

// The trick timer on a full player. The riding behaviours are frozen, so each
// case sets the skater state they would report and the timer reads it by name.
class TimerTest : public RiderFixture {
protected:
    // Runs before a rider exists, so a test can still change a setting, the map or a list ahead of
    // makeRider().
    void SetUp() override {
        RiderFixture::SetUp();
        for (int i : {1, 3, 40}) settings->set(i, 0);
        // The full timer: it comes back as _DefaultTrickTimer and is what a refill restores.
        settings->set(6, 50);
        // Targets by tier: settings 46 to 49 become 3, 4, 5 and 6, the nonzero targets that the
        // set-up cases expect.
        for (int i = 0; i < 4; ++i) settings->set(46 + i, 3 + i);
        setGame(gameattr::MAP_CHOOSER, "map2");
        // The order here must match the enum below, since lists is indexed by it. The same array
        // goes into the vector and into the game attribute, so a test sees what the timer writes
        // without fetching the list again.
        for (const char* l : {gameattr::LIST_HIGHSCORE, gameattr::LIST_TARGET, gameattr::LIST_PTS, gameattr::LIST_BOOLGAP}) {
            lists.push_back(rt::Array::make());
            setGame(l, lists.back());
        }
    }

    // Call it after the settings and records are in place. Calling it again builds another player,
    // which is how the target cases repeat the timer's set-up on new records.
    void makeRider() {
        makePlayer(900, 500, {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN", "TIMER"});
        // TIMER is missing from this list on purpose: it is the one behaviour of the player left
        // running. The others must stay off or they could overwrite the states a case has set.
        for (const char* b : {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN"})
            player->disableBehavior(b);
        rolling();
    }
    // Plain rolling on flat level-0 ground.
    void rolling() {
        set("PHYSIC", "_isGrounded", true);
        set("PHYSIC", "_land", false);
        set("PHYSIC", "_MANUAL", false);
        set("PHYSIC", "_isBAILING", false);
        set("PHYSIC", "_BAILEND", false);
        set("SPEED", "_SPEED", 10);
        set("SPEED", "_ONSPOT", false);
        set("GROUND", "_TransTYPE", "none");
        set("GROUND", "_CurrentTileID", 0);
        set("GROUND", "_CurrentTileSET", 27);
        set("RAIL", "_CurrentTileIDRAIL", -1);
        set("GRIND", "_isGrinding", false);
        set("INPUT", "_GHOST", false);
    }
    // Short readers for the timer's own attributes: number, flag and text.
    double t(const char* a) { return num("TIMER", a); }
    bool tf(const char* a) { return flag("TIMER", a); }
    std::string tt(const char* a) { return text("TIMER", a); }

    // An entry that was never written reads as null, which the tests use to show that other maps
    // were left alone.
    rt::Dynamic item(int list, int i) { return lists[list]->get(i); }
    // Indexes into lists, in the order in which SetUp() fills it.
    enum { HIGHSCORE, TARGET, PTS, BOOLGAP };
    // Must agree with the "map2" that SetUp() selects. Gap k of this map is entry MAP * 10 + k, so
    // its gaps are entries 20 to 29.
    static constexpr int MAP = 2;

    std::vector<rt::Ref<rt::Array>> lists;
};

// Starting a run clears the count and the named move but keeps the position in the forced list.
// The stale values set before the tap make that clearing visible.
TEST_F(TimerTest, ShiftStartsAndStopsARunButNotInGhostMode) {
    makeRider();
    EXPECT_EQ(t("_DefaultTrickTimer"), 50);
    EXPECT_EQ(tt("_startTrick"), "ollie");
    set("TIMER", "_ChallengeCOUNTER", 4);
    set("TIMER", "_NUMFroceRun", 3);
    set("TIMER", "_ChallengeSTATE", "grind");
    tap("KeySHIFT");
    EXPECT_TRUE(tf("_TIMERisON"));
    EXPECT_EQ(t("_ChallengeCOUNTER"), 0);
    EXPECT_EQ(t("_NUMFroceRun"), 3);
    EXPECT_EQ(tt("_ChallengeSTATE"), "none");
    double c = t("_RandomChallenge");
    // With forced runs off the first challenge is a random draw, so the test checks for a whole
    // number from 0 to 3 instead of one value.
    EXPECT_TRUE(c >= 0 && c <= 3 && c == static_cast<int>(c)) << c;

    set("TIMER", "_ChallengeCOUNTER", 2);
    tap("KeySHIFT");  // stops only the run: the count stays, nothing is recorded as the last run
    EXPECT_FALSE(tf("_TIMERisON"));
    EXPECT_EQ(t("_ChallengeCOUNTER"), 2);
    EXPECT_EQ(t("_LASTChallengeCounter"), 0);
    EXPECT_EQ(t("_NUMFroceRun"), 3);

    set("INPUT", "_GHOST", true);
    // In ghost mode the key must not start a run; the next tap, with the mode off, does.
    tap("KeySHIFT");
    EXPECT_FALSE(tf("_TIMERisON"));
    set("INPUT", "_GHOST", false);
    tap("KeySHIFT");
    ASSERT_TRUE(tf("_TIMERisON"));
    set("INPUT", "_GHOST", true);
    tap("KeySHIFT");  // ghost mode ends the run itself and fills the timer
    EXPECT_FALSE(tf("_TIMERisON"));
    EXPECT_EQ(t("_TrickTimer"), 50);
}

// Rolling costs one unit a step, so a timer of 50 lasts 50 steps. The count begins at 1 because
// the tap itself already uses up the first step, leaving 49 for the loop.
TEST_F(TimerTest, WithoutLandingsARunLastsTheFullTimerOfRolling) {
    makeRider();
    steps(3);
    EXPECT_EQ(t("_TrickTimer"), 50);  // held full while off
    tap("KeySHIFT");
    int on = 1;
    // The bound of 200 keeps a run that never ends from hanging the test.
    while (tf("_TIMERisON") && on < 200) {
        step();
        ++on;
    }
    EXPECT_EQ(on, 50);
    EXPECT_EQ(t("_TrickTimer"), 0);
}

// Counting down and ending are separate decisions. Being airborne, landing, in a manual or on the
// spot holds the timer, while a bail or a stop on flat ground ends the run even with time left.
TEST_F(TimerTest, CountdownStandsStillOffTheGroundAndEndsOnStopBailOrEmpty) {
    struct Case {
        const char* what;
        bool grounded, land, manual, onSpot, grinding, bailing, bailEnd;
        double speed, timer;
        const char* ramp;
        double timerAfter;
        bool onAfter;
    };
    // Pairs of rows isolate one condition. Speed 0.5 ends the run on flat ground but not on a
    // ramp, and both still count 10 down to 9. A timer of 1 reaches 0 and ends in the same step,
    // whereas a timer already at 0 ends the run in the air without going below zero.
    const std::vector<Case> cases = {
        {"rolling", true, false, false, false, false, false, false, 10, 10, "none", 9, true},
        {"in the air", false, false, false, false, false, false, false, 10, 10, "none", 10, true},
        {"landing phase", true, true, false, false, false, false, false, 10, 10, "none", 10, true},
        {"manual", true, false, true, false, false, false, false, 10, 10, "none", 10, true},
        {"on the spot", true, false, false, true, false, false, false, 0, 10, "none", 10, true},
        {"stopped on flat", true, false, false, false, false, false, false, 0.5, 10, "none", 9, false},
        {"slow on a ramp", true, false, false, false, false, false, false, 0.5, 10, "up", 9, true},
        {"slow grind", false, false, false, false, true, false, false, 0.5, 10, "none", 10, true},
        {"bailing", true, false, false, false, false, true, false, 10, 10, "none", 9, false},
        {"bail ending", false, false, false, false, false, false, true, 10, 10, "none", 10, false},
        {"last step", true, false, false, false, false, false, false, 10, 1, "none", 0, false},
        {"empty in the air", false, false, false, false, false, false, false, 10, 0, "none", 0, false},
    };
    makeRider();
    for (const Case& c : cases) {
        // Back to the plain state first, so that nothing set by the previous row leaks into this
        // one.
        rolling();
        set("PHYSIC", "_isGrounded", c.grounded);
        set("PHYSIC", "_land", c.land);
        set("PHYSIC", "_MANUAL", c.manual);
        set("PHYSIC", "_isBAILING", c.bailing);
        set("PHYSIC", "_BAILEND", c.bailEnd);
        set("SPEED", "_ONSPOT", c.onSpot);
        set("SPEED", "_SPEED", c.speed);
        set("GRIND", "_isGrinding", c.grinding);
        set("GROUND", "_TransTYPE", c.ramp);
        set("TIMER", "_TIMERisON", true);
        set("TIMER", "_TrickTimer", c.timer);
        set("TIMER", "_ChallengeCOUNTER", 7);
        set("TIMER", "_LASTChallengeCounter", 0);
        step();
        EXPECT_EQ(t("_TrickTimer"), c.timerAfter) << c.what;
        EXPECT_EQ(tf("_TIMERisON"), c.onAfter) << c.what;
        // A run that ends by itself records its count of 7 as the last run, unlike a stop with the
        // key, which leaves that record alone.
        EXPECT_EQ(t("_LASTChallengeCounter"), c.onAfter ? 0 : 7) << c.what;
    }
}

// One hold counter serves several moves, so the order of the sections matters: each starts from
// the hold the one before it left behind.
TEST_F(TimerTest, MovesAreRecognisedAfterBeingHeld) {
    makeRider();
    set("TIMER", "_TIMERisON", true);
    set("TIMER", "_TrickTimer", 1000);
    set("TIMER", "_RandomChallenge", 3);
    // A manual begun on higher ground than the take-off counts after 16 steps.
    set("TIMER", "_startTileHEIGHT", 2);
    step();
    // Smaller height numbers mean higher ground: the rider is on tile 0 and the take-off mark is
    // 2, so this manual qualifies.
    say("TIMER", msg::MANUAL);
    ASSERT_TRUE(tf("_canMANUAL"));
    set("PHYSIC", "_MANUAL", true);
    steps(15);
    EXPECT_EQ(tt("_ChallengeSTATE"), "none");
    step();
    EXPECT_EQ(tt("_ChallengeSTATE"), "manual");
    // The move is named but not locked, because the current challenge is 3 and a manual answers
    // challenge 1.
    EXPECT_FALSE(tf("_STATELOCK"));
    set("PHYSIC", "_MANUAL", false);
    step();
    EXPECT_FALSE(tf("_canMANUAL"));
    // The hold is not cleared, so a grind counts in its first step and locks its own challenge.
    set("TIMER", "_RandomChallenge", 2);
    set("GRIND", "_isGrinding", true);
    step();
    EXPECT_EQ(tt("_ChallengeSTATE"), "grind");
    EXPECT_TRUE(tf("_STATELOCK"));
    // Only "overdrop" clears the hold.
    set("GRIND", "_isGrinding", false);
    set("TIMER", "_STATELOCK", false);
    set("TIMER", "_ChallengeSTATE", "overdrop");
    step();
    // With the hold back at 0, the "over" below needs its full 16 steps; otherwise it would be
    // named at once, as the grind was.
    EXPECT_EQ(t("_TIMERLock"), 0);
    // Over grass in the air for 16 steps is an "over".
    set("TIMER", "_ChallengeSTATE", "none");
    set("TIMER", "_RandomChallenge", 0);
    set("PHYSIC", "_isGrounded", false);
    set("GROUND", "_CurrentTileSET", 28);
    steps(15);
    EXPECT_EQ(tt("_ChallengeSTATE"), "none");
    step();
    EXPECT_EQ(tt("_ChallengeSTATE"), "over");
    // Locked because the current challenge is 0, the one an "over" answers.
    EXPECT_TRUE(tf("_STATELOCK"));
    // A grind undoes a locked "over".
    set("GRIND", "_isGrinding", true);
    step();
    EXPECT_FALSE(tf("_STATELOCK"));
    EXPECT_EQ(tt("_ChallengeSTATE"), "none");
}

// Follows one jump from take-off height 4 over heights 2 and 1 and down to 5. Since lower numbers
// are higher ground, 2 and 1 rise above the take-off and 5 lies below it.
TEST_F(TimerTest, AJumpOverHigherGroundIsFollowedLevelByLevel) {
    makeRider();
    // A rail cell stands one level above its ground.
    set("GROUND", "_CurrentTileID", 4);
    set("RAIL", "_CurrentTileIDRAIL", 0);
    step();
    // Tile 4 with a rail on it gives 4 - 1 = 3. Once the rail is gone, the take-off below is
    // marked at 4.
    EXPECT_EQ(t("_CurrentTileHEIGHT"), 3);
    set("RAIL", "_CurrentTileIDRAIL", -1);
    say("TIMER", msg::JUMP);
    EXPECT_EQ(t("_startTileHEIGHT"), 4);
    set("PHYSIC", "_isGrounded", false);
    set("GROUND", "_CurrentTileID", 2);  // over higher ground
    // The higher ground has to last: 15 steps are not enough, and the sixteenth marks the jump and
    // remembers height 2.
    steps(15);
    EXPECT_FALSE(tf("_JUMPON"));
    step();
    EXPECT_TRUE(tf("_JUMPON"));
    EXPECT_EQ(t("_MemoryHEIGHT"), 2);
    set("GROUND", "_CurrentTileID", 1);
    step();
    // The remembered height follows the ground as it rises further, from 2 to 1.
    EXPECT_EQ(t("_MemoryHEIGHT"), 1);
    set("GROUND", "_CurrentTileID", 5);  // down past the take-off: an obstacle was jumped
    step();
    EXPECT_TRUE(tf("_JUMPOVER"));
    EXPECT_FALSE(tf("_JUMPON"));
    EXPECT_TRUE(tf("_GAPON"));
    step();  // the move is named in the step after
    EXPECT_EQ(tt("_ChallengeSTATE"), "over");
}

// The move comes from current minus start height. A difference of 3 or more is a drop, or an
// overdrop if an obstacle was jumped; 1 or 2 names nothing; 0 or less is an over.
TEST_F(TimerTest, PrelandNamesGapMoves) {
    struct Case {
        bool gapOn, lock, jumpOver, grindFall;
        double start, current;
        const char* before;
        const char* after;
    };
    // With start 2, current 5 is a drop, 4 and 3 are nothing, 2 and 1 are an over. An over
    // replaces a manual, but a fall of 4 leaves a manual or grind as named. A fall off a grind, a
    // missing gap or a locked state also prevents naming.
    const std::vector<Case> cases = {
        {true, false, false, false, 2, 5, "none", "drop"},     {true, false, true, false, 2, 5, "none", "overdrop"},
        {true, false, false, false, 2, 4, "none", "none"},     {true, false, false, false, 2, 3, "none", "none"},
        {true, false, false, false, 2, 2, "none", "over"},     {true, false, false, false, 2, 1, "manual", "over"},
        {true, false, false, false, 2, 6, "grind", "grind"},   {true, false, false, false, 2, 6, "manual", "manual"},
        {true, false, false, true, 2, 6, "none", "none"},      {false, false, false, false, 2, 2, "none", "none"},
        {true, true, false, false, 2, 2, "manual", "manual"},
    };
    makeRider();
    for (const Case& c : cases) {
        set("TIMER", "_GAPON", c.gapOn);
        set("TIMER", "_STATELOCK", c.lock);
        set("TIMER", "_JUMPOVER", c.jumpOver);
        set("GRIND", "_GrindFALL", c.grindFall);
        set("TIMER", "_startTileHEIGHT", c.start);
        set("TIMER", "_CurrentTileHEIGHT", c.current);
        set("TIMER", "_ChallengeSTATE", c.before);
        say("TIMER", msg::PRELAND);
        EXPECT_EQ(tt("_ChallengeSTATE"), c.after) << c.start << " " << c.current << " " << c.before;
        // This message reads the lock but must not change it; clearing it is left to the landing.
        EXPECT_EQ(tf("_STATELOCK"), c.lock);
    }
}

// A landing can refill the timer without completing the challenge, for instance with the wrong
// move or just a rotation. Only a completed challenge raises the count and draws another.
TEST_F(TimerTest, LandingsRefillTheTimerAndJudgeTheChallenge) {
    struct Case {
        double challenge;
        const char* state;
        const char* startTrick;
        const char* rot;
        bool drop, manual;
        bool refilled, completed;
        int lowest, highest;  // of the next challenge when completed
    };
    // An overdrop answers both challenge 0 and challenge 3. In rows that complete nothing, lowest
    // and highest both equal the current challenge, which shows that no new one was drawn.
    const std::vector<Case> cases = {
        {0, "overdrop", "none", "no", false, false, true, true, 1, 3},
        {3, "overdrop", "none", "no", false, false, true, true, 0, 2},
        {3, "drop", "kickflip", "yes", false, false, true, true, 0, 2},
        {1, "manual", "none", "no", false, false, true, true, 0, 3},
        {2, "grind", "none", "no", false, false, true, true, 0, 3},
        {0, "over", "none", "no", false, false, true, true, 1, 3},
        {2, "over", "none", "no", false, false, true, false, 2, 2},
        {1, "none", "none", "no", false, false, false, false, 1, 1},
        {1, "none", "none", "yes", false, false, true, false, 1, 1},
        {1, "none", "kickflip", "no", false, false, true, false, 1, 1},
        {1, "none", "kickflip", "no", false, true, false, false, 1, 1},
        {1, "none", "ollie", "no", true, false, false, false, 1, 1},  // a drop keeps the old mark
    };
    makeRider();
    for (const Case& c : cases) {
        // Draws are random: repeat so a next challenge equal to the completed one would show.
        for (int i = 0; i < 12; ++i) {
            set("TIMER", "_TIMERisON", true);
            set("TIMER", "_TrickTimer", 5);
            set("TIMER", "_ChallengeCOUNTER", 0);
            set("TIMER", "_RandomChallenge", c.challenge);
            set("TIMER", "_ChallengeSTATE", c.state);
            set("TIMER", "_startTrick", c.startTrick);
            set("TIMER", "_RotSIDE", c.rot);
            set("TIMER", "_DROP", c.drop);
            set("TIMER", "_TrickAsterix", 0);
            set("PHYSIC", "_MANUAL", c.manual);
            set("TIMER", "_JUMPOVER", true);
            set("TIMER", "_GAPON", true);
            set("TIMER", "_STATELOCK", true);
            say("TIMER", msg::LAND);
            std::string what = std::to_string(c.challenge) + " " + c.state + " " + c.startTrick + " " + c.rot;
            EXPECT_EQ(t("_TrickTimer"), c.refilled ? 50 : 5) << what;
            EXPECT_EQ(t("_ChallengeCOUNTER"), c.completed ? 1 : 0) << what;
            double next = t("_RandomChallenge");
            // The bounds alone cannot exclude a repeat in the middle: after challenge 1 the range
            // 0 to 3 still contains 1.
            if (c.completed) {
                EXPECT_NE(next, c.challenge) << what;
            }
            EXPECT_TRUE(next >= c.lowest && next <= c.highest) << what << " next " << next;
            // Every landing starts the next move afresh.
            EXPECT_EQ(tt("_ChallengeSTATE"), "none");
            EXPECT_EQ(tt("_RotSIDE"), "no");
            EXPECT_EQ(tt("_startTrick"), "ollie");
            EXPECT_EQ(t("_TrickAsterix"), 0);
            EXPECT_FALSE(tf("_JUMPOVER") || tf("_GAPON") || tf("_STATELOCK") || tf("_DROP"));
        }
    }
    // With the timer off a landing judges nothing but still resets the move.
    set("TIMER", "_TIMERisON", false);
    set("TIMER", "_TrickTimer", 5);
    set("TIMER", "_RandomChallenge", 0);
    set("TIMER", "_ChallengeSTATE", "over");
    set("TIMER", "_GAPON", true);
    // The state "over" would answer challenge 0, so an unchanged timer and challenge show that the
    // landing was not judged.
    say("TIMER", msg::LAND);
    EXPECT_EQ(t("_TrickTimer"), 5);
    EXPECT_EQ(t("_RandomChallenge"), 0);
    EXPECT_EQ(tt("_ChallengeSTATE"), "none");
    EXPECT_FALSE(tf("_GAPON"));
}

// Forced runs replace the random draw, so the same challenge may come twice in a row here.
TEST_F(TimerTest, ForcedRunsFollowTheListThenGrindsForever) {
    settings->set(28, 1);
    makeRider();
    set("TIMER", "_ListForceRun", rt::Array::make({"3", "1", "0"}));
    // The list has to be in place before this tap, because starting the run already takes its
    // first entry, 3.
    tap("KeySHIFT");
    ASSERT_TRUE(tf("_TIMERisON"));
    // Indexed by challenge number, so every landing in the loop completes whatever challenge is
    // current.
    const char* completes[] = {"over", "manual", "grind", "drop"};
    std::vector<double> seen{t("_RandomChallenge")};
    for (int i = 0; i < 11; ++i) {
        set("TIMER", "_TIMERisON", true);
        set("TIMER", "_ChallengeSTATE", completes[static_cast<int>(t("_RandomChallenge"))]);
        say("TIMER", msg::LAND);
        seen.push_back(t("_RandomChallenge"));
    }
    // The start and 11 landings give 12 values: 3, 1 and 0 from the list, then 0 up to the tenth,
    // and grinds (2) from the eleventh on.
    EXPECT_EQ(seen, (std::vector<double>{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}));
    EXPECT_EQ(t("_ChallengeCOUNTER"), 11);
    say("TIMER", msg::BAIL);
    EXPECT_FALSE(tf("_TIMERisON"));
    // A bail rewinds the forced list to its beginning, whereas stopping with the key keeps the
    // position.
    EXPECT_EQ(t("_NUMFroceRun"), 0);
    EXPECT_EQ(t("_LASTChallengeCounter"), 11);
}

// The tier follows from the open gaps before the first locked one plus the credits. With five
// open, 2 credits make 7 and target 5, while 3 credits make 8 and target 6.
TEST_F(TimerTest, TargetSetUpCountsOpenGapsAndCredits) {
    struct Case {
        std::vector<int> open;  // gaps of the map not locked
        double credits;
        double openCount;  // open gaps before the first locked one
        double target;
        bool locked;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, 3, false},                               // tier 0
        {{0, 1, 2}, 1, 3, 4, false},                        // tier 3 + 1 credit
        {{0, 1, 2, 4, 5}, 0, 3, 4, false},                  // stops at the first locked gap
        {{0, 1, 2, 3, 4}, 2, 5, 5, false},                  // tier 5 + 2
        {{0, 1, 2, 3, 4}, 3, 5, 6, false},                  // tier 5 + 3
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 9, 6, false},      // tier 9
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 10, 0, true},   // all open: no credits added, no more targets
    };
    for (const Case& c : cases) {
        // The arrays are emptied, not replaced, because the game attributes still refer to these
        // same ones.
        for (auto& l : lists) l->clear();
        // Uses both nonzero states, 1 and 2, since either counts as open.
        for (int k : c.open) lists[BOOLGAP]->set(MAP * 10 + k, k % 2 ? 2 : 1);
        lists[PTS]->set(MAP, c.credits);
        makeRider();
        std::string what = std::to_string(c.open.size()) + " open, credits " + std::to_string(c.credits);
        EXPECT_EQ(rt::toNumber(item(TARGET, MAP)), c.target) << what;
        EXPECT_EQ(tf("_ADDLOCKED"), c.locked) << what;
        EXPECT_EQ(t("_TargetCheck"), c.openCount) << what;
    }
    // A target already set is kept.
    for (auto& l : lists) l->clear();
    lists[TARGET]->set(MAP, 2);
    makeRider();
    // With no open gaps and no credits a fresh target would be 3, so 2 shows that the stored one
    // survived.
    EXPECT_EQ(rt::toNumber(item(TARGET, MAP)), 2);
}

// The high score moves only when the count passes it, while the target falls by one with each
// completed challenge until it is reached.
TEST_F(TimerTest, CompletedChallengesRaiseTheHighScoreAndReachTargets) {
    lists[HIGHSCORE]->set(MAP, 4);
    lists[TARGET]->set(MAP, 4);
    makeRider();
    set("TIMER", "_ChallengeCOUNTER", 3);
    say("TIMER", msg::INCR);
    // The count goes from 3 to 4, which equals the high score and so leaves it at 4; the target
    // drops from 4 to 3.
    EXPECT_EQ(rt::toNumber(item(HIGHSCORE, MAP)), 4);
    EXPECT_EQ(rt::toNumber(item(TARGET, MAP)), 3);
    say("TIMER", msg::INCR);
    say("TIMER", msg::INCR);
    EXPECT_EQ(t("_ChallengeCOUNTER"), 6);
    EXPECT_EQ(rt::toNumber(item(HIGHSCORE, MAP)), 6);
    EXPECT_EQ(rt::toNumber(item(TARGET, MAP)), 1);
    EXPECT_EQ(rt::toNumber(item(PTS, MAP)), 0);
    // Target 1: the next challenge earns a credit and sets the next target, one tier up per credit.
    lists[TARGET]->set(MAP, 1);
    for (int k = 0; k < 4; ++k) lists[BOOLGAP]->set(MAP * 10 + k, 1);
    say("TIMER", msg::INCR);
    EXPECT_EQ(rt::toNumber(item(PTS, MAP)), 1);
    // Four open gaps and the new credit make 5, which selects the target 5. The credit is added
    // before the tier is chosen; four alone would give 4.
    EXPECT_EQ(t("_TargetFETCH"), 5);
    EXPECT_EQ(rt::toNumber(item(TARGET, MAP)), 5);
    // Other maps' records are untouched.
    EXPECT_TRUE(item(HIGHSCORE, 0).isNull());
    EXPECT_TRUE(item(TARGET, 1).isNull());
    // The last gap landed during the run: no more targets, only the score rises.
    for (int k = 0; k < 10; ++k) lists[BOOLGAP]->set(MAP * 10 + k, 2);
    // Asks the timer to look at the gaps again after the list was changed behind its back.
    say("TIMER", msg::RECHECK);
    EXPECT_TRUE(tf("_ADDLOCKED"));
    EXPECT_EQ(rt::toNumber(item(TARGET, MAP)), 0);
    say("TIMER", msg::INCR);
    EXPECT_EQ(rt::toNumber(item(TARGET, MAP)), 0);
    EXPECT_EQ(rt::toNumber(item(PTS, MAP)), 1);
    // The count was 6, and the two later challenges make it 8.
    EXPECT_EQ(rt::toNumber(item(HIGHSCORE, MAP)), 8);
}

TEST_F(TimerTest, AMapNameWithoutANumberTouchesNoRecords) {
    // Replaces the "map2" from SetUp() before the rider is built, so the timer's set-up also runs
    // without a map number.
    setGame(gameattr::MAP_CHOOSER, "menu");
    makeRider();
    set("TIMER", "_ChallengeCOUNTER", 3);
    say("TIMER", msg::INCR);
    EXPECT_EQ(t("_ChallengeCOUNTER"), 4);
    // Length 0 covers both the set-up and the completed challenge: neither wrote an entry,
    // although the count itself still rose.
    for (auto& l : lists) EXPECT_EQ(l->length(), 0);
}

}  // namespace
