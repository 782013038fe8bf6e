#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/sound/SoundFixture.h"
#include "platform/media/BitmapData.h"
#include "scripts/GameMessages.h"

namespace msg = scripts::msg;

namespace {

class SoundTest : public SoundFixture {
protected:
    // Plain rolling on the ground at the given speed, M 30 and L 40, no steering.
    void rolling(double speed) {
        set("PHYSIC", "_isGrounded", true);
        set("PHYSIC", "_isBAILING", false);
        set("PHYSIC", "_BAILEND", false);
        set("PHYSIC", "_MANUAL", false);
        set("PHYSIC", "_FALLtime", 0);
        set("SPEED", "_SPEED", speed);
        set("SPEED", "_MAXSPEED", 30);
        set("SPEED", "_SPEEDLIMIT", 40);
        set("SPEED", "_ONSPOT", false);
        set("SPEED", "_textSLOW", "none");
        set("SPEED", "_PUSHtextState", "none");
        set("TURN", "_RightPressure", 0);
        set("TURN", "_LeftPressure", 0);
        set("GRIND", "_isGrinding", false);
        set("GRIND", "_txtGrindSlide", "grind");
        set("RAIL", "_CurrentTileIDRAIL", -1);
        set("INPUT", "_GHOST", false);
        set("TIMER", "_TIMERisON", false);
    }
    void start(double speed = 10) {
        soundOnly();
        rolling(speed);
    }
    void grinding(bool on, double rail = -1) {
        set("PHYSIC", "_isGrounded", false);
        set("GRIND", "_isGrinding", on);
        set("RAIL", "_CurrentTileIDRAIL", rail);
    }
    double snd(const char* a) { return num("SOUND", a); }
    bool sf(const char* a) { return flag("SOUND", a); }
    rt::Ref<rt::Array> icons() { return get("SOUND", "_ListIcon").array(); }
    // Which strip of the icon picture the attached icon shows; -1 when none is attached.
    int iconShown() {
        if (hudCount() == 0) return -1;
        auto w = std::dynamic_pointer_cast<com::brevant::graphics::BitmapWrapper>(engine->hudLayer->getChildAt(0));
        for (int i = 0; i < icons()->length(); ++i)
            if (w && w->img && icons()->get(i).objectAs<platform::media::BitmapData>() == w->img->bitmapData)
                return i;
        return -2;
    }
};

TEST_F(SoundTest, StartPlaysADrawnTrackShowsItsIconAndSetsTheVolumes) {
    std::set<std::string> seen;
    // The draw is random: at least 12 runs, and more until both tracks came up.
    for (int run = 0; run < 12 || (seen.size() < 2 && run < 64); ++run) {
        start();
        int track = static_cast<int>(snd("_random"));
        ASSERT_TRUE(track == 1 || track == 2);
        seen.insert(music());
        EXPECT_EQ(music(), "sound/music_" + std::to_string(track));
        EXPECT_TRUE(looping(1));
        EXPECT_TRUE(sf("_MUSICON"));
        EXPECT_EQ(iconShown(), track);
    }
    EXPECT_EQ(seen.size(), 2u) << "both tracks are drawn";
    EXPECT_DOUBLE_EQ(volume(1), 0.5);
    for (int c : {3, 4, 5, 6, 7, 8}) EXPECT_DOUBLE_EQ(volume(c), 0.8) << "channel " << c;
    EXPECT_DOUBLE_EQ(volume(2), 1) << "channel 2 is not SOUND's";
    EXPECT_EQ(icons()->length(), 6);
    auto w = std::dynamic_pointer_cast<com::brevant::graphics::BitmapWrapper>(engine->hudLayer->getChildAt(0));
    EXPECT_EQ(w->imgX, 200);
    EXPECT_EQ(w->imgY, 650);

    // The icon goes in the 241st step after it was attached.
    run(240);
    EXPECT_EQ(hudCount(), 1);
    run(1);
    EXPECT_EQ(hudCount(), 0);
    EXPECT_FALSE(sf("_IMGisATTACH"));
    run(5);
    EXPECT_EQ(snd("_TIMERIcon"), 241);
    // Only the animation behaviour, not on this player, is missed (by the others).
    for (std::size_t at = traces.find("Warning"); at != std::string::npos; at = traces.find("Warning", at + 1))
        EXPECT_EQ(traces.compare(at, 37, "Warning: Behavior does not exist - AN"), 0) << traces.substr(at, 60);
}

TEST_F(SoundTest, SkipsCycleTheTracksAndChallengeRunsPlayTheBeat) {
    start();
    set("SOUND", "_random", 0);
    struct Case {
        bool run;
        const char* event;
        const char* plays;  // "" silent
        int track, icon;
        bool musicOn;
    };
    const Case cases[] = {
        {false, msg::SKIP, "sound/music_1", 1, 1, true},
        {false, msg::SKIP, "sound/music_2", 2, 2, true},
        {false, msg::SKIP, "", 0, 0, true},
        {true, msg::HYPEON, "", 0, 0, true},  // music off: the run stays silent
        {true, msg::SKIP, "sound/beat_1", 1, 1, false},
        {false, msg::HYPEOFF, "sound/music_1", 1, 1, true},
        {false, msg::HYPEON, "sound/beat_1", 1, 1, false},
        {true, msg::SKIP, "sound/beat_2", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " -> " + c.plays);
        set("TIMER", "_TIMERisON", c.run);
        run();
        say("SOUND", c.event);
        EXPECT_EQ(music(), c.plays);
        EXPECT_EQ(snd("_random"), c.track);
        EXPECT_EQ(sf("_MUSICON"), c.musicOn);
        EXPECT_EQ(iconShown(), c.icon);
        EXPECT_EQ(hudCount(), 1) << "the new icon replaces the old one";
    }
    // Hype off while the music version plays changes nothing; hype on while the beat plays restarts it.
    say("SOUND", msg::HYPEOFF);
    const void* before = playback(1);
    say("SOUND", msg::HYPEOFF);
    EXPECT_EQ(playback(1), before);
    say("SOUND", msg::HYPEON);
    before = playback(1);
    say("SOUND", msg::HYPEON);
    EXPECT_NE(playback(1), before);
    EXPECT_EQ(music(), "sound/beat_2");

    // A skip restarts the icon's time: two skips a second apart show the second for its whole time.
    say("SOUND", msg::SKIP);
    run(100);
    say("SOUND", msg::SKIP);
    run(240);
    EXPECT_EQ(hudCount(), 1);
    run(1);
    EXPECT_EQ(hudCount(), 0);
}

TEST_F(SoundTest, RollingAndSteeringLoopsFollowTheSpeedTier) {
    struct Case {
        double speed, max, limit;
        bool manual;
        double right, left;
        int roll, steer;
        double rollVolume, steerVolume;
    };
    const Case cases[] = {
        {5, 30, 40, false, 0, 0, 129, 148, 0.8 * 0.5, 0},
        {10, 30, 40, false, 1, 0, 129, 148, 0.8, 0.8},  // on the threshold: the lower tier
        {15, 30, 40, false, 0, 0.5, 130, 148, 0.8, 0.4},
        {20.5, 30, 40, false, 0, 0, 131, 149, 0.8, 0},
        {30, 30, 40, false, 0, 0, 132, 150, 0.8, 0},
        {36, 30, 40, true, 0, 0, 202, 150, 0.8, 0},
        {5, 30, 40, true, 0.5, 0, 198, 148, 0.4, 0.2},
        {12, 15, 40, false, 0, 0, 132, 150, 0.8, 0},  // a low top speed skips tier 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        start(c.speed);
        set("SPEED", "_MAXSPEED", c.max);
        set("SPEED", "_SPEEDLIMIT", c.limit);
        set("PHYSIC", "_MANUAL", c.manual);
        set("TURN", "_RightPressure", c.right);
        set("TURN", "_LeftPressure", c.left);
        run();
        EXPECT_EQ(playing(3), c.roll);
        EXPECT_TRUE(looping(3));
        EXPECT_EQ(playing(4), c.steer);
        EXPECT_TRUE(looping(4));
        EXPECT_NEAR(volume(3), c.rollVolume, 1e-12);
        EXPECT_NEAR(volume(4), c.steerVolume, 1e-12);
    }

    // The loop starts again only when the tier changes.
    start(15);
    run();
    const void* loop = playback(3);
    set("SPEED", "_SPEED", 18);
    run();
    EXPECT_EQ(playback(3), loop);
    set("SPEED", "_SPEED", 21);
    run();
    EXPECT_EQ(playing(3), 131);
    EXPECT_NE(playback(3), loop);

    // Brought to a stop while still riding, the rolling loop stops, and it
    // rolls again as soon as the skater moves on in the same tier.
    start(5);
    run();
    set("SPEED", "_SPEED", 0);
    set("SPEED", "_textSLOW", "slow_cycle");
    run();
    EXPECT_EQ(playing(3), 0);
    set("SPEED", "_SPEED", 4);
    run();
    EXPECT_EQ(playing(3), 129);

    // The push sound ends with the push.
    start(15);
    run();
    say("SOUND", msg::PUSH);
    EXPECT_EQ(playing(5), 135);
    set("SPEED", "_PUSHtextState", "push");
    run();
    EXPECT_EQ(playing(5), 135);
    set("SPEED", "_PUSHtextState", "pushback");
    run();
    EXPECT_EQ(playing(5), 0);

    // Off the ground every loop stops and its flag is cleared.
    set("PHYSIC", "_isGrounded", false);
    run();
    for (int c : {3, 4, 7}) EXPECT_EQ(playing(c), 0) << "channel " << c;
    EXPECT_FALSE(sf("_LOOPisPlaying"));
    EXPECT_FALSE(sf("_LOOPTURN"));
}

TEST_F(SoundTest, GrindsSoundTheirEntryLoopAndExit) {
    struct Case {
        double speed;
        double rail;
        const char* kind;
        int in, loop, out;
        double loopVolume;
    };
    const Case cases[] = {
        {5, -1, "grind", 151, 157, 154, 0.8},
        {22, -1, "smith", 152, 158, 155, 0.8},
        {35, -1, "slide", 153, 162, 156, 0.8},
        {5, 3, "grind", 192, 189, 193, 0.8},
        {22, 3, "grind", 194, 190, 196, 0.8},
        {35, 6, "slide", 195, 162, 197, 0.8},
        {0, 3, "grind", 192, 189, 193, 0},  // begun at no speed: a silent loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.speed) + " on rail " + std::to_string(c.rail));
        start(c.speed);
        run();
        set("GRIND", "_txtGrindSlide", c.kind);
        grinding(true, c.rail);
        run();
        EXPECT_EQ(playing(6), c.in);
        EXPECT_EQ(playing(7), c.loop);
        EXPECT_TRUE(looping(7));
        EXPECT_DOUBLE_EQ(volume(7), c.loopVolume);
        EXPECT_EQ(sf("_RAILOUT"), c.rail != -1);
        // The rail under the skater may change; the grind keeps its sounds.
        set("RAIL", "_CurrentTileIDRAIL", c.rail == -1 ? 3 : -1);
        run(3);
        EXPECT_EQ(playing(7), c.loop);
        // The first step off the grind plays the exit, the next stops the loop.
        grinding(false);
        run();
        EXPECT_EQ(playing(6), c.out);
        EXPECT_EQ(playing(7), c.loop);
        run();
        EXPECT_EQ(playing(7), 0);
        EXPECT_FALSE(sf("_LOOPGRIND"));
        EXPECT_FALSE(sf("_GRINDInOut"));
    }

    // A grind that ends straight into a ride sounds its exit and frees channel 7 at once.
    start(15);
    run();
    grinding(true);
    run(5);
    rolling(15);
    run();
    EXPECT_EQ(playing(6), 154);
    EXPECT_EQ(playing(7), 0);
    EXPECT_EQ(playing(3), 130);
    EXPECT_FALSE(sf("_LOOPGRIND"));
}

TEST_F(SoundTest, EventsPlayTheirSoundOnTheirChannel) {
    struct Case {
        double speed;
        const char* event;
        int channel, sound;
        std::vector<int> stopped;
    };
    const Case cases[] = {
        {22, msg::JUMP, 6, 170, {3, 4}},
        {5, msg::JUMP, 6, 169, {3, 4}},
        {22, msg::LAND, 6, 164, {3}},
        {36, msg::LAND, 6, 165, {3}},
        {22, msg::CATCH, 5, 167, {}},
        {22, msg::PUSH, 5, 136, {}},
        {15, msg::PUSH, 5, 135, {}},
        {36, msg::PUSH, 5, 138, {}},
        {22, msg::SLOW_START_FS, 6, 140, {5}},
        {5, msg::SLOW_START_BS, 6, 142, {5}},
        {22, msg::SLOW_END, 6, 146, {}},
        {36, msg::SLOW_END, 6, 147, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " at " + std::to_string(c.speed));
        start(c.speed);
        run();
        say("SOUND", msg::PUSH);  // something on channel 5 to stop
        say("SOUND", c.event);
        EXPECT_EQ(playing(c.channel), c.sound);
        EXPECT_FALSE(looping(c.channel));
        for (int s : c.stopped) EXPECT_EQ(playing(s), 0) << "channel " << s;
    }

    // The landing sets the loudness of channel 6 from the fall time, for every later sound there.
    start(22);
    set("PHYSIC", "_FALLtime", 7.5);
    run();
    say("SOUND", msg::LAND);
    EXPECT_DOUBLE_EQ(volume(6), 0.4);
    set("PHYSIC", "_FALLtime", 0);
    run();
    say("SOUND", msg::LAND);
    say("SOUND", msg::JUMP);
    EXPECT_DOUBLE_EQ(volume(6), 0);

    // The end of a slow-down is silent at a speed of 2 or less, and still ends it.
    start(2);
    run();
    say("SOUND", msg::SLOW_START_FS);
    set("SPEED", "_textSLOW", "slow_start");
    run();
    say("SOUND", msg::SLOW_END);
    EXPECT_NE(playing(6), 145);
    EXPECT_FALSE(sf("_SLOWisPlaying"));
}

TEST_F(SoundTest, GuardsKeepOneCatchAndOneSlowDownSound) {
    start(22);
    run();
    say("SOUND", msg::CATCH);
    const void* first = playback(5);
    run(15);
    say("SOUND", msg::CATCH);  // 150 ms later: blocked
    EXPECT_EQ(playback(5), first);
    run(10);
    say("SOUND", msg::CATCH);  // 250 ms after the first
    EXPECT_NE(playback(5), first);
    EXPECT_EQ(playing(5), 167);

    // A second slow-down start before its end plays nothing and leaves channel 5 alone.
    set("SPEED", "_textSLOW", "slow_start");
    say("SOUND", msg::SLOW_START_FS);
    say("SOUND", msg::PUSH);
    first = playback(6);
    say("SOUND", msg::SLOW_START_BS);
    EXPECT_EQ(playback(6), first);
    EXPECT_EQ(playing(5), 136);

    // A slow-down cut short by leaving the ground sends no end; the next one still sounds.
    set("SPEED", "_textSLOW", "none");
    run();
    EXPECT_FALSE(sf("_SLOWisPlaying"));
    say("SOUND", msg::SLOW_START_BS);
    EXPECT_EQ(playing(6), 143);
}

TEST_F(SoundTest, BailsSoundByTheirSpeed) {
    start();
    run();
    struct Case {
        const char* speed;
        std::set<int> sounds;  // empty: none
    };
    const Case cases[] = {{"fast", {177}}, {"med", {175}}, {"stop", {178}}, {"slow", {179, 180}}, {"crawl", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        channel(8)->stopSound();
        set("PHYSIC", "_txtBAILSpeed", c.speed);
        say("SOUND", msg::BAIL);
        EXPECT_EQ(text("SOUND", "_BailText"), c.speed);
        if (c.sounds.empty()) {
            EXPECT_EQ(playing(8), 0);
            continue;
        }
        EXPECT_EQ(c.sounds.count(playing(8)), 1u) << playing(8);
        if (c.sounds.size() == 2) {
            EXPECT_EQ(playing(8), snd("_SLOWrandom") == 1 ? 179 : 180);
        }
    }
    // Both slow bail sounds come up.
    std::set<int> slow;
    set("PHYSIC", "_txtBAILSpeed", "slow");
    for (int i = 0; i < 40; ++i) {
        say("SOUND", msg::BAIL);
        slow.insert(playing(8));
    }
    EXPECT_EQ(slow, (std::set<int>{179, 180}));
}

TEST_F(SoundTest, ClearAndGhostModeSilenceTheEffectsButNotTheMusic) {
    start(15);
    run();
    say("SOUND", msg::SLOW_START_FS);
    say("SOUND", msg::PUSH);
    set("PHYSIC", "_txtBAILSpeed", "fast");
    say("SOUND", msg::BAIL);
    run();
    ASSERT_EQ(playing(3), 130);
    say("SOUND", msg::CLEARFX);
    for (int c : {3, 4, 5, 6, 7, 8}) EXPECT_EQ(playing(c), 0) << "channel " << c;
    EXPECT_NE(music(), "");
    EXPECT_TRUE(sf("_LOOPisPlaying")) << "the flags stay";
    run();
    EXPECT_EQ(playing(3), 0) << "the loop waits for its flag to clear";

    // In ghost mode anything that has played a while is stopped at the end of the step.
    start(15);
    run();
    set("INPUT", "_GHOST", true);
    say("SOUND", msg::PUSH);
    run();
    EXPECT_EQ(playing(5), 135) << "not yet moved on";
    run();
    for (int c : {3, 4, 5}) EXPECT_EQ(playing(c), 0) << "channel " << c;
    EXPECT_NE(music(), "");
}

// The whole player rides on the null device: a push, the rolling loop, a jump and its landing.
TEST_F(SoundTest, ARideSoundsItsPushJumpAndLanding) {
    for (int i : {1, 3, 40}) settings->set(i, 0);
    makePlayer(900, 500, {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN", "SOUND"});
    set("SPEED", "_SPEED", 12);
    set("TURN", "_DIRECTION", 0);
    set("TURN", "_ROTATION", 0);
    run();
    EXPECT_EQ(playing(3), 130);
    EXPECT_EQ(playing(4), 148);
    step({"+Key E"});
    step({"-Key E"});
    for (int i = 0; i < 40 && playing(5) == 0; ++i) run();
    EXPECT_GE(playing(5), 134);
    EXPECT_LE(playing(5), 138);
    run(60);
    step({"+Space"});
    run(20);
    step({"-Space"});
    EXPECT_GE(playing(6), 169);
    EXPECT_LE(playing(6), 171);
    run();
    EXPECT_EQ(playing(3), 0);
    EXPECT_EQ(playing(4), 0);
    // The landing control in the fall lands cleanly.
    for (int i = 0; i < 100 && !flag("PHYSIC", "_fall"); ++i) run();
    step({"+Space"});
    int landed = 0;
    for (int i = 0; i < 200 && !landed; ++i) {
        run();
        if (playing(6) >= 163 && playing(6) <= 165) landed = playing(6);
    }
    EXPECT_NE(landed, 0);
    EXPECT_FALSE(flag("PHYSIC", "_isBAILING"));
    step({"-Space"});
    run();
    EXPECT_GE(playing(3), 129);
    EXPECT_LE(playing(3), 133);
    EXPECT_TRUE(looping(3));
}

// The whole player rides tricks and grinds on the null device: a caught flip
// sounds its catch on channel 5, a board caught at a quarter turn bails with
// its bail sound on channel 8, a ledge grind sounds its entry on channel 6 and
// loops on channel 7 until it drops off, then sounds its exit; a grind ended by
// a bail frees channel 7 at once and sounds the exit all the same.
TEST_F(SoundTest, TricksAndGrindsOfARideSoundOnTheirChannels) {
    auto ride = [&](double x, double y, double speed, double direction) {
        for (int i : {1, 3, 40}) settings->set(i, 0);  // no rolling friction
        makePlayer(x, y, {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN", "SOUND"});
        set("SPEED", "_SPEED", speed);
        set("TURN", "_DIRECTION", direction);
        set("TURN", "_ROTATION", direction);
        run();
    };
    // The trick set of a plain trick: roll and spin halved on the first air step, stopped on the next.
    auto tune = [&](double roll, double spin) {
        const double set[] = {0.8, 40, 3, 20, 2 * roll, 500, 2 * spin, 500};
        for (int i = 0; i < 8; ++i) settings->set(140 + i, set[i]);
        settings->set(50, 0.3);
    };
    auto jump = [&](const char* trick) {
        step({"+Space"});
        run(45);
        if (trick) step({(std::string("+") + trick).c_str()});
        step({"-Space"});
        if (trick) step({(std::string("-") + trick).c_str()});
    };
    auto until = [&](const std::function<bool()>& done, int n) {
        for (int i = 0; i < n && !done(); ++i) run();
        return done();
    };

    struct Case {
        const char* key;
        double roll, spin;
        const char* bail;
    };
    const Case cases[] = {{"Key2", 1, 0, ""}, {"Key1", 0, 8, "Bad Catch Angle"}, {"Key2", 10, 0, "Bad Catch Flip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.bail);
        tune(c.roll, c.spin);
        ride(180, 500, 15, 0);
        jump(c.key);
        ASSERT_TRUE(until([&] { return flag("TRICKS", "_TRICKCATCHED") || flag("PHYSIC", "_isBAILING"); }, 100));
        if (!*c.bail) {
            EXPECT_FALSE(flag("PHYSIC", "_isBAILING"));
            EXPECT_EQ(playing(5), 166);  // speed 15: the low tier group
            EXPECT_EQ(playing(8), 0);
            continue;
        }
        EXPECT_EQ(text("PHYSIC", "_txtBAILType"), c.bail);
        EXPECT_NE(playing(5), 166);
        ASSERT_TRUE(until([&] { return flag("PHYSIC", "_BAILEND"); }, 200));
        EXPECT_TRUE(playing(8) == 179 || playing(8) == 180) << playing(8);  // a "slow" bail
        for (int ch : {3, 4, 7}) EXPECT_EQ(playing(ch), 0) << "channel " << ch;
    }

    // Up the screen beside a raised block: a grind on its edge, off its end.
    const double set[] = {0.8, 40, 3, 20, 1.0, 25, 0.8, 25};
    for (int i = 0; i < 8; ++i) settings->set(140 + i, set[i]);
    for (bool corner : {false, true}) {
        SCOPED_TRACE(corner ? "ended by a bail" : "ended by the ledge's end");
        // Ground raised beside the ledge's far end: a corner.
        tileID->set(27 * W + 10, corner ? "-2" : "0");
        for (int r = 26; r <= 30; ++r) cell(9, r, 27, -1);
        ride(325, 31 * 32 + 10, 15, -90);
        step({"+Space"});
        run(30);
        step({"-Space"});
        run(20);
        step({"+Key E"});
        ASSERT_TRUE(until([&] { return flag("GRIND", "_isGrinding"); }, 80));
        EXPECT_EQ(playing(6), 151);
        EXPECT_EQ(playing(7), 157);
        EXPECT_TRUE(looping(7));
        ASSERT_TRUE(until([&] { return !flag("GRIND", "_isGrinding"); }, 400));
        if (corner) {
            EXPECT_EQ(text("PHYSIC", "_txtBAILType"), "Grind Corner");
            EXPECT_EQ(playing(7), 0);
        } else {
            EXPECT_TRUE(flag("GRIND", "_GrindFALL"));
            run();
        }
        EXPECT_EQ(playing(6), 154);
        run(2);
        EXPECT_EQ(playing(7), 0);
        EXPECT_FALSE(sf("_LOOPGRIND"));
        EXPECT_FALSE(sf("_GRINDInOut"));
    }
}

}  // namespace
