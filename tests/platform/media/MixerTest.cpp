/*
 * Drives the static Mixer through Sound and SoundChannel and checks timing, completion events,
 * mixed samples, streaming and use from a second thread. Playbacks move forward in two ways, by
 * advancing the virtual clock or by pulling blocks with mix(). Reaching the end only queues a
 * completion; listeners run inside deliverCompletions(), so tests advance, deliver, then read the
 * counters. Mixer state outlives a test, so the fixture resets it on both sides.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/events/Event.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

using namespace platform::media;
using platform::events::Event;
using platform::events::makeListener;

namespace {

const std::string kTone = std::string(WG_TEST_DIR) + "/platform/media/fixtures/tone-22050-mono.ogg";

// `frames` counts moments in time, not values: two channels need twice as many samples. At the
// default rate 441 frames last 10 ms, the length many tests below rely on.
std::shared_ptr<Sound> constant(float value, std::size_t frames, int rate = Mixer::RATE, int channels = 1) {
    SoundData d;
    d.rate = rate;
    d.channels = channels;
    d.samples.assign(frames * static_cast<std::size_t>(channels), value);
    return Sound::fromData(std::move(d));
}

// The 16-bit sample expected for a float level, rounded to nearest: 0.25 * 32767 = 8191.75 gives
// 8192.
std::int16_t level(float v) { return static_cast<std::int16_t>(std::lrint(v * 32767.0f)); }

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { Mixer::reset(); }
    void TearDown() override { Mixer::reset(); }

    // Output is interleaved stereo, left at even indices and right at odd ones. Each call also
    // moves the playbacks on, so two calls in a row return consecutive blocks.
    std::vector<std::int16_t> mix(std::size_t frames) {
        std::vector<std::int16_t> out(frames * 2);
        Mixer::mix(out.data(), frames);
        return out;
    }
    // Counts "soundComplete" events and the threads they arrived on.
    void watch(const std::shared_ptr<SoundChannel>& ch) {
        // The listener holds the fixture by `this` and all watched channels add to the same
        // counters, so a test watching two channels sees their sum.
        ch->addEventListener(Event::SOUND_COMPLETE, makeListener([this](Event& e) {
                                 ++completions;
                                 EXPECT_EQ(e.type, "soundComplete");
                                 if (std::this_thread::get_id() != mainThread) ++offThread;
                             }));
    }
    // One headless frame.
    void frame() {
        // About 15.4 ms, so a single frame is enough to end a 441-frame sound.
        Mixer::advanceVirtualClock(1000.0 / 65);
        Mixer::deliverCompletions();
    }

    int completions = 0;
    int offThread = 0;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(MixerTest, CompletionIsDeliveredOnceOnTheMainThreadWhenDelivered) {
    auto ch = constant(0.1f, 441)->play();  // 10 ms
    ASSERT_TRUE(ch);
    watch(ch);
    Mixer::advanceVirtualClock(20);
    EXPECT_EQ(completions, 0);  // queued, not yet delivered
    Mixer::deliverCompletions();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(offThread, 0);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_DOUBLE_EQ(ch->position(), 10.0);
    // Further frames would raise the count if the delivered completion were still queued.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Mixer::playingCount(), 0u);
}

// Covers both moments for stop(): `early` has no completion yet, while `late` already has one
// queued that must be withdrawn.
TEST_F(MixerTest, StoppedPlaybacksNeverComplete) {
    auto sound = constant(0.1f, 441);
    auto early = sound->play();
    auto late = sound->play();
    watch(early);
    watch(late);
    early->stop();                  // stopped while playing
    Mixer::advanceVirtualClock(20); // late reaches its end: completion queued
    late->stop();                   // stopped before the queue is delivered
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Mixer::playingCount(), 0u);
}

TEST_F(MixerTest, LoopsPlayThatManyPassesBeforeCompleting) {
    auto ch = constant(0.1f, 441)->play(0, 3);
    watch(ch);
    // Three passes take 30 ms, so 25 ms is 5 ms into the last one; the next 10 ms cross the end.
    Mixer::advanceVirtualClock(25);
    Mixer::deliverCompletions();
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(ch->position(), 5.0, 0.05);  // the position stays within the sound
    Mixer::advanceVirtualClock(10);
    Mixer::deliverCompletions();
    EXPECT_EQ(completions, 1);
}

TEST_F(MixerTest, PositionFollowsTheVirtualClockFromTheStartTime) {
    auto sound = constant(0.1f, Mixer::RATE);  // one second
    auto ch = sound->play(100);
    EXPECT_DOUBLE_EQ(ch->position(), 100.0);
    for (int i = 0; i < 13; ++i) frame();  // 200 ms at 65 frames a second
    // A step is about 678.46 sample frames, not a whole number; the tolerance of 0.05 ms leaves
    // room for roughly two frames of rounding.
    EXPECT_NEAR(ch->position(), 300.0, 0.05);

    auto past = sound->play(5000);  // starting past the end ends at once
    watch(past);
    frame();
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(past->position(), 1000.0);

    // Far past any frame count: clamped, not converted out of range.
    for (double start : {1e300, 1e19}) {
        // Even 1e19 ms times 44.1 frames per ms is beyond a 64-bit integer, so the limit has to be
        // applied before the conversion.
        auto far = sound->play(start);
        EXPECT_DOUBLE_EQ(far->position(), 1000.0) << start;
    }
}

TEST_F(MixerTest, VolumeAndPanApplyFromTheNextBlock) {
    // Pan only lowers the opposite side. Here full right silences the left and leaves 0.5 * 0.5 =
    // 0.25 on the right; below, pan -0.5 keeps the left at 0.5 and halves the right to 0.25.
    auto ch = constant(0.5f, 1000)->play(0, 1, SoundTransform(0.5, 1));
    auto out = mix(10);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], level(0.25f));
    ch->setSoundTransform(SoundTransform(1, -0.5));
    EXPECT_DOUBLE_EQ(ch->soundTransform().pan, -0.5);
    out = mix(10);
    EXPECT_EQ(out[0], level(0.5f));
    EXPECT_EQ(out[1], level(0.25f));
}

TEST_F(MixerTest, SumsChannelsAndClampsToSixteenBits) {
    auto sound = constant(0.8f, 1000);
    sound->play();
    sound->play();
    auto out = mix(4);
    EXPECT_EQ(out[0], 32767);
    // The first two sounds are still playing, so the sum is 1.6 - 1.8 = -0.2. Clamping after each
    // addition instead would give 1 - 1.8 = -0.8, so this pins the clamp to the final sum.
    constant(-0.9f, 1000)->play();
    constant(-0.9f, 1000)->play();
    out = mix(4);
    EXPECT_EQ(out[0], level(-0.2f));
}

TEST_F(MixerTest, ResamplesLinearlyFromTheFileRate) {
    SoundData ramp;
    // At half the output rate, output frame k reads source position k / 2, worth k / 400. Frame 3,
    // for example, lies midway between 1/200 and 2/200, which is 3/400. The 100 output frames use
    // only the first half of the ramp, so its end plays no part.
    ramp.rate = Mixer::RATE / 2;
    ramp.channels = 2;
    for (int i = 0; i < 100; ++i) {
        ramp.samples.push_back(i / 200.0f);
        ramp.samples.push_back(-i / 200.0f);
    }
    Sound::fromData(std::move(ramp))->play();
    auto out = mix(100);
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(out[2 * k], level(k / 400.0f)) << k;
        EXPECT_EQ(out[2 * k + 1], level(-k / 400.0f)) << k;
    }
}

TEST_F(MixerTest, StreamingPlaysTheSameSamplesAsAWholeDecode) {
    for (double start : {0.0, 120.0}) {
        SCOPED_TRACE(start);
        Mixer::reset();
        Sound::load(kTone)->play(start);
        std::vector<std::int16_t> whole;
        // 20 blocks of 777 frames are about 352 ms, longer than the tone, so the comparison also
        // covers its end and the silence after it.
        for (int i = 0; i < 20; ++i) {
            auto block = mix(777);
            whole.insert(whole.end(), block.begin(), block.end());
        }
        Mixer::reset();
        auto ch = Sound::load(kTone, true)->play(start);
        watch(ch);
        std::vector<std::int16_t> streamed;
        for (int i = 0; i < 20; ++i) {
            auto block = mix(777);
            streamed.insert(streamed.end(), block.begin(), block.end());
        }
        EXPECT_EQ(whole, streamed);
        Mixer::deliverCompletions();
        EXPECT_EQ(completions, 1);
        // The counter belongs to the fixture and would otherwise carry over into the next start
        // time.
        completions = 0;
    }
}

TEST_F(MixerTest, StreamingLoopsSeekBackToTheStart) {
    auto ch = Sound::load(kTone, true)->play(0, 2);
    watch(ch);
    // The tone lasts about 200 ms, so 300 ms is halfway through the second pass, and 450 ms in
    // total is past the 400 ms of both.
    Mixer::advanceVirtualClock(300);
    Mixer::deliverCompletions();
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(ch->position(), 100.0, 0.1);
    Mixer::advanceVirtualClock(150);
    Mixer::deliverCompletions();
    EXPECT_EQ(completions, 1);
}

TEST_F(MixerTest, ListenerMayStartANewSoundWhileCompletionsAreDelivered) {
    auto sound = constant(0.1f, 441);
    auto first = sound->play();
    std::shared_ptr<SoundChannel> second;
    // play() is called here from within deliverCompletions(), so delivery has to allow calls back
    // into the Mixer.
    first->addEventListener(Event::SOUND_COMPLETE, makeListener([&](Event&) { second = sound->play(); }));
    frame();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(Mixer::playingCount(), 1u);
}

TEST_F(MixerTest, PlayGivesNoChannelPastTheCapOrAfterClose) {
    auto sound = constant(0.0f, 100000);
    // The returned channels are dropped at once, yet their playbacks must go on holding their
    // places for the next play() to be refused.
    for (std::size_t i = 0; i < Mixer::MAX_CHANNELS; ++i) ASSERT_TRUE(sound->play()) << i;
    EXPECT_EQ(sound->play(), nullptr);
    Mixer::reset();
    EXPECT_TRUE(sound->play());
    sound->close();
    EXPECT_EQ(sound->play(), nullptr);
}

TEST_F(MixerTest, MixingOnAnotherThreadDeliversEachCompletionOnceOnTheMainThread) {
    // Stands in for the device's audio thread.
    std::atomic<bool> quit{false};
    std::thread audio([&] {
        std::vector<std::int16_t> out(256 * 2);
        while (!quit.load()) Mixer::mix(out.data(), 256);
    });
    auto sound = constant(0.1f, 300);
    // One playback and its own counter. The counter is shared with the listener, so it stays valid
    // when the struct is moved into the vector.
    struct Played {
        std::shared_ptr<SoundChannel> channel;
        std::shared_ptr<int> completions = std::make_shared<int>(0);
        bool stopped = false;
    };
    std::vector<Played> played;
    for (int i = 0; i < 200; ++i) {
        Played p;
        p.channel = sound->play();
        ASSERT_TRUE(p.channel);
        auto count = p.completions;
        // Both counters are plain ints, which is sound only because listeners run on the thread
        // that calls deliverCompletions().
        p.channel->addEventListener(Event::SOUND_COMPLETE, makeListener([this, count](Event&) {
                                        ++*count;
                                        if (std::this_thread::get_id() != mainThread) ++offThread;
                                    }));
        if (i % 3 == 0) {
            p.channel->setSoundTransform(SoundTransform(0.5, 0.5));
            (void)p.channel->position();
        }
        if (i % 4 == 0) {
            p.channel->stop();
            p.stopped = true;
        }
        played.push_back(std::move(p));
        Mixer::deliverCompletions();
    }
    while (Mixer::playingCount() > 0) std::this_thread::yield();
    quit = true;
    // Joining before the last delivery means no later block can queue a completion that the checks
    // below would miss.
    audio.join();
    Mixer::deliverCompletions();
    for (const auto& p : played) {
        // The mixing thread may reach the end before stop() is called, so a stopped playback is
        // held only to at most one completion.
        if (p.stopped) EXPECT_LE(*p.completions, 1);
        else EXPECT_EQ(*p.completions, 1);
    }
    EXPECT_EQ(offThread, 0);
}

TEST_F(MixerTest, OpeningWithoutAudioHardwareFallsBackToTheNullDevice) {
    Mixer::open(false);  // without an output start-up still goes on
    auto ch = constant(0.1f, 441)->play();
    watch(ch);
    // On a machine with a working output these checks are skipped, and only the return to the null
    // device after close() is tested.
    if (Mixer::isNullDevice()) {
        // A window run has no virtual clock: the fallback follows real time.
        Mixer::advanceVirtualClock(1000);
        EXPECT_DOUBLE_EQ(ch->position(), 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Mixer::deliverCompletions();
        EXPECT_EQ(completions, 1);
    }
    Mixer::close();
    EXPECT_TRUE(Mixer::isNullDevice());
}

}  // namespace
