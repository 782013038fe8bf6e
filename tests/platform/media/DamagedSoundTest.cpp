/*
 * Plays damaged Ogg files, both streamed and as effects decoded on first play, and checks that
 * playback ends, reports completion and traces the damage once. No audio device drives this: the
 * tests advance the mixer's virtual clock step by step and then deliver the completions that have
 * come due. Each test runs once per file named at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"

using namespace platform::media;
using platform::events::Event;
using platform::events::makeListener;

namespace {

const std::string kDamagedSounds = std::string(WG_TEST_DIR) + "/platform/media/fixtures/damaged/";

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // Moving on by one character also counts overlapping matches.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class DamagedSoundTest : public ::testing::TestWithParam<const char*> {
protected:
    // The mixer is static and shared by all tests, so it is emptied before and after each one; a
    // leftover channel would spoil playingCount.
    void SetUp() override { Mixer::reset(); }
    void TearDown() override { Mixer::reset(); }
    std::string path() const { return kDamagedSounds + GetParam(); }
};

// These files once killed the process inside the decoder when a streamed
// playback started in the middle: the seek failed and reading went on.
TEST_P(DamagedSoundTest, StreamedPlaybackFromTheMiddleEndsWithOneTraceNamingTheFile) {
    auto sound = Sound::load(path(), true);
    // With three loops a failed seek could be tried again on each round, yet one completion and
    // one trace are expected as with a single loop.
    for (int loops : {1, 3}) {
        SCOPED_TRACE(loops);
        auto channel = sound->play(sound->length() / 2, loops);
        ASSERT_TRUE(channel);
        int completions = 0;
        channel->addEventListener(Event::SOUND_COMPLETE, makeListener([&](Event&) { ++completions; }));
        // Traces go to standard output, so the capture has to start before the clock first moves.
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < 100; ++frame) {
            // One step is 1000 / 65, about 15.4, so the hundred steps add up to about 1538.
            // Listeners run from deliverCompletions, which therefore follows each advance.
            Mixer::advanceVirtualClock(1000.0 / 65);
            Mixer::deliverCompletions();
        }
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(occurrences(out, GetParam()), 1) << out;
        EXPECT_NE(out.find("damaged"), std::string::npos) << out;
        EXPECT_EQ(Mixer::playingCount(), 0u);
    }
}

// Their headers are sound, so an effect loads; the damage shows when its
// first play decodes it: one trace naming the file, then silence every time.
TEST_P(DamagedSoundTest, StreamedPlaybackFromTheStartEndsAndAnEffectPlaysSilence) {
    auto channel = Sound::load(path(), true)->play(0, 2);
    ASSERT_TRUE(channel);
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 100; ++frame) {
        Mixer::advanceVirtualClock(1000.0 / 65);
        Mixer::deliverCompletions();
    }
    // Ends the capture and drops the text; for this playback just the end of the channel is
    // checked.
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(channel->isPlaying());

    auto effect = Sound::load(path());
    testing::internal::CaptureStdout();
    int completions = 0;
    // With so many loops of silence, mixing must notice that there is nothing to play and not go
    // round loop by loop. The channel has to end on its first mix in both cases.
    for (int loops : {1, 100000000}) {
        SCOPED_TRACE(loops);
        auto silent = effect->play(0, loops);
        ASSERT_TRUE(silent);
        silent->addEventListener(Event::SOUND_COMPLETE, makeListener([&](Event&) { ++completions; }));
        // Two floats, left and right, for each of 512 frames. mixInto returning false means the
        // channel has ended.
        std::vector<float> acc(2 * 512, 0.0f);
        EXPECT_FALSE(silent->mixInto(acc.data(), 512, 44100));
        EXPECT_TRUE(std::all_of(acc.begin(), acc.end(), [](float v) { return v == 0.0f; }));
        Mixer::advanceVirtualClock(1000.0 / 65);
        Mixer::deliverCompletions();
    }
    std::string out = testing::internal::GetCapturedStdout();
    // One completion for each of the two plays, but a single trace for both, since the damage is
    // reported by the first play alone. The length has dropped to 0 by then.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(effect->length(), 0.0);
    EXPECT_EQ(occurrences(out, path() + ": damaged Vorbis data"), 1) << out;
}

INSTANTIATE_TEST_SUITE_P(Reproducers, DamagedSoundTest,
                         ::testing::Values("ogg-seek-sigfpe-1.ogg", "ogg-seek-sigfpe-2.ogg"));

}  // namespace
