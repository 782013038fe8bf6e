/*
 * Exercises sound channels from start to release: volume, pause and resume, fades, running out of
 * channels, and music streams. The fixture sets up an engine with 32 channels and a freshly reset
 * mixer. Time moves just when a test calls run, which advances the mixer's virtual clock and then
 * delivers completions, so results do not depend on real time. Effects are short tones made in
 * memory; the music test alone copies a real file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/system/FileSystem.h"
#include "platform/tween/Tweener.h"
#include "runtime/ValueTraits.h"
#include "TestTempDir.h"
#include "engine/resources/QuietTone.h"

using com::brevant::Engine;
using com::brevant::models::Sound;
using com::brevant::models::SoundChannel;
using platform::media::Mixer;

namespace {

class SoundChannelTest : public testing::Test {
protected:
    void SetUp() override {
        com::brevant::models::Resource::registerClasses();
        Mixer::reset();
        Engine::resetStatics();
        // The master volume is static, so a value set by one test would carry over into the next;
        // TearDown resets it as well.
        SoundChannel::masterVolume = 1;
        engine = std::make_shared<Engine>();
        engine->channels = rt::Array::make();
        for (int i = 0; i < 32; ++i) engine->channels->push(rt::toDynamic(std::make_shared<SoundChannel>(engine, i)));
        Engine::engine = engine;
    }
    void TearDown() override {
        Engine::resetStatics();
        SoundChannel::masterVolume = 1;
        Mixer::reset();
    }

    rt::Ref<SoundChannel> channel(int i) { return engine->channels->get(i).objectAs<SoundChannel>(); }

    // An effect of the given length whose file was never needed.
    static std::shared_ptr<Sound> effect(double ms) { return quietTone(ms); }
    // Advancing the clock comes first, so that sounds which end within this span have their
    // completions delivered in the same call and their channels can react before the next check.
    static void run(double ms) {
        Mixer::advanceVirtualClock(ms);
        Mixer::deliverCompletions();
    }

    std::shared_ptr<Engine> engine;
};

// Master is changed after setVolume and still counts, because the product is formed when playback
// starts: 0.5 x 0.8 = 0.4. The sound's own volume takes the same value.
TEST_F(SoundChannelTest, VolumeIsChannelTimesMaster) {
    auto ch = channel(0);
    ch->setVolume(0.5);
    SoundChannel::masterVolume = 0.8;
    auto sound = effect(100);
    ch->playSound(sound);
    ASSERT_TRUE(ch->currentSound);
    EXPECT_DOUBLE_EQ(ch->currentSound->soundTransform().volume, 0.4);
    EXPECT_DOUBLE_EQ(sound->volume, 0.4);
    // The tone is built with "wav", so this shows that the given type is replaced.
    EXPECT_EQ(sound->ext, "ogg") << "whatever type the data names";
}

TEST_F(SoundChannelTest, ChannelStatesThroughPlayPauseResumeAndEnd) {
    auto ch = channel(1);
    auto sound = effect(100);

    ch->loopSound(sound);
    run(40);
    ch->setPause(true);
    EXPECT_FALSE(ch->isFree()) << "a paused channel stays busy";
    EXPECT_NEAR(ch->position, 40, 1);
    ch->setPause(false);
    // Resuming at about 40 and running 70 reaches 110, which is 10 past the end of the 100 long
    // pass, so a channel that did not loop would be free by now.
    run(70);
    EXPECT_FALSE(ch->isFree()) << "after the rest of the pass the loop starts over";
    EXPECT_TRUE(ch->looping);

    auto once = channel(2);
    once->playSound(sound);
    run(30);
    once->setPause(true);
    once->setPause(false);
    // With 30 played before the pause, the remaining 70 end well within this span.
    run(100);
    EXPECT_TRUE(once->isFree()) << "a resumed one-shot frees its channel when it ends";

    auto empty = channel(3);
    empty->playSound(sound);
    // Playing null on a busy channel also stops what was playing there.
    empty->playSound(nullptr);
    EXPECT_TRUE(empty->isFree()) << "playing no sound leaves the channel free";
    empty->loopSound(nullptr);
    EXPECT_TRUE(empty->isFree());
}

// The tweener reads a local variable as its clock, so the test decides how far a fade has come.
// Half of a 100 long fade must lie strictly between full volume and silence; the exact value is
// left open because it depends on the easing.
TEST_F(SoundChannelTest, FadesTweenTheVolumeAndEndWithTheChannel) {
    double clock = 0;
    platform::tween::Tweener::reset();
    platform::tween::Tweener::setClock([&clock] { return clock; });
    auto sound = effect(1000);
    // Made outside the engine's channel list, so that the reset below can drop the test's
    // reference to it.
    auto ch = std::make_shared<SoundChannel>(engine, 7);
    ch->playSound(sound);
    ch->fadeOutSound(100);
    clock = 50;
    platform::tween::Tweener::update();
    const double halfway = ch->currentSound->soundTransform().volume;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    ch->stopSound();
    ch.reset();
    EXPECT_EQ(platform::tween::Tweener::activeCount(), 0u) << "a dropped channel leaves no fade writing into it";
    clock = 100;
    // Runs past the fade's end after the channel was dropped, when a leftover tween would still
    // try to write.
    platform::tween::Tweener::update();
    // The clock lambda refers to a local of this test, so it must be removed before the test
    // returns.
    platform::tween::Tweener::setClock(nullptr);
}

// Unloading an effect frees both the channel that plays it once and the one that loops it. A later
// play is refused with a message, and the channel stays free.
TEST_F(SoundChannelTest, ReleasingAnEffectStopsItsChannels) {
    auto sound = effect(1000);
    channel(4)->playSound(sound);
    channel(5)->loopSound(sound);
    sound->unloadGraphics();
    EXPECT_TRUE(channel(4)->isFree());
    EXPECT_TRUE(channel(5)->isFree());
    EXPECT_FALSE(sound->src);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(channel(4)->playSound(sound));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Trying to play uninitialized sound: Beep - 900"),
              std::string::npos);
    EXPECT_TRUE(channel(4)->isFree());
}

TEST_F(SoundChannelTest, TheThirtyThirdConcurrentPlayFindsNoChannel) {
    auto sound = effect(1000);
    // The clock stands still in this test, so none of the 32 sounds ends and frees a channel. The
    // last argument selects looping, as the two different messages below show.
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(SoundChannel::playOnFreeChannel(engine->channels, sound, false));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SoundChannel::playOnFreeChannel(engine->channels, sound, false));
    EXPECT_FALSE(SoundChannel::playOnFreeChannel(engine->channels, sound, true));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("No channels available to play sound"), std::string::npos);
    EXPECT_NE(out.find("No channels available to loop sound"), std::string::npos);
}

TEST_F(SoundChannelTest, AMusicStreamIsClosedWhenItsPlaybackStops) {
    namespace fs = std::filesystem;
    TestTempDir tmp("wg-resources-music");
    const fs::path& dir = tmp.path();
    fs::create_directories(dir / "assets/music");
    // The sound is looked up by id under the working directory, so the copy has to be called
    // sound-7.ogg to match the id 7 used below.
    fs::copy_file(std::string(WG_TEST_DIR) + "/platform/media/fixtures/tone-22050-mono.ogg",
                  dir / "assets/music/sound-7.ogg", fs::copy_options::overwrite_existing);
    const std::string previous = platform::system::FileSystem::workingDirectory();
    platform::system::FileSystem::setWorkingDirectory(dir.string());
    auto music = std::make_shared<Sound>(7, "Song", true, false, 0, 1, "ogg");
    EXPECT_FALSE(music->src) << "music opens nothing in advance";
    auto first = channel(6), second = channel(7);
    first->playSound(music);
    second->playSound(music);
    // Kept so that the stream can still be tried after its channel has been stopped.
    auto stream = second->currentSource;
    ASSERT_TRUE(stream);
    EXPECT_NE(first->currentSource, stream) << "every play opens its own stream";
    // The sound tracks just its latest stream: the second play replaced the first, so the first
    // channel keeps playing and is stopped by hand further down.
    music->stopInstances();
    EXPECT_FALSE(first->isFree()) << "only the channel of the latest stream is stopped";
    EXPECT_TRUE(second->isFree());
    EXPECT_FALSE(stream->play()) << "the stopped stream was closed";
    first->stopSound();
    platform::system::FileSystem::setWorkingDirectory(previous);
}

}  // namespace
