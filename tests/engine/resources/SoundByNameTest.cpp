/*
 * Drives sounds and their channels through string names, as rt::callMethod and rt::setField do,
 * and checks that the effects reach the real playback. The fixture gives the engine 32 channels
 * and resets the mixer, and sounds are built from samples in memory. That lets playback start
 * without a sound file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"
#include "runtime/ValueTraits.h"

namespace {

class SoundByNameTest : public testing::Test {
protected:
    void SetUp() override {
        com::brevant::models::Resource::registerClasses();
        platform::media::Mixer::reset();
        com::brevant::Engine::resetStatics();
        engine = std::make_shared<com::brevant::Engine>();
        engine->channels = rt::Array::make();
        // The channel number equals its index in the array, so get(3) yields channel 3.
        for (int i = 0; i < 32; ++i)
            engine->channels->push(rt::toDynamic(std::make_shared<com::brevant::models::SoundChannel>(engine, i)));
        com::brevant::Engine::engine = engine;
    }
    void TearDown() override {
        com::brevant::Engine::resetStatics();
        platform::media::Mixer::reset();
    }

    // An effect of one second, decoded in memory.
    static std::shared_ptr<com::brevant::models::Sound> beep() {
        auto sound = std::make_shared<com::brevant::models::Sound>(900, "Beep", false, false, 0, 1, "ogg");
        platform::media::SoundData data;
        data.channels = 1;
        data.rate = platform::media::Mixer::RATE;
        // One channel with RATE samples at RATE per second lasts exactly one second.
        data.samples.assign(static_cast<std::size_t>(platform::media::Mixer::RATE), 0.1f);
        sound->src = platform::media::Sound::fromData(std::move(data));
        return sound;
    }

    std::shared_ptr<com::brevant::Engine> engine;
};

// A started playback answers true, but a sound whose graphics were unloaded answers null rather
// than false, and prints a message with its name and id.
TEST_F(SoundByNameTest, PlayAndLoopAnswerWhetherPlaybackStarted) {
    auto sound = beep();
    for (const char* op : {"play", "loop"}) EXPECT_EQ(rt::callMethod(sound, op, {0, 0}), rt::Dynamic(true)) << op;
    sound->unloadGraphics();
    for (const char* op : {"play", "loop"}) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(rt::callMethod(sound, op, {}).isNull()) << op;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Trying to play uninitialized sound: Beep - 900"),
                  std::string::npos)
            << op;
    }
}

TEST_F(SoundByNameTest, TransformWrittenByNameReachesThePlayback) {
    auto channel = engine->channels->get(3).objectAs<com::brevant::models::SoundChannel>();
    // The sound must be playing first, because the transform is read back from currentSound.
    ASSERT_TRUE(channel->playSound(beep()));
    rt::setField(channel, "transform", rt::AnonObject::make({{"volume", 0.25}, {"pan", -0.5}}));
    auto applied = channel->currentSound->soundTransform();
    // Exact comparison works here because 0.25 and -0.5 have exact binary forms.
    EXPECT_EQ(applied.volume, 0.25);
    EXPECT_EQ(applied.pan, -0.5);
    EXPECT_EQ(rt::getProperty(rt::getField(channel, "transform"), "volume"), rt::Dynamic(0.25));
}

}  // namespace
