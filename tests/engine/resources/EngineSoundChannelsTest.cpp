#include <gtest/gtest.h>

#include "../scenes/HeadlessSample.h"
#include "com/brevant/models/SoundChannel.h"

using com::brevant::models::SoundChannel;

namespace {

// The engine's class registration alone must be enough for the channels it
// creates by name at start; run on its own this also shows nothing else registered them.
TEST(EngineSoundChannelsTest, StartCreatesThirtyTwoRealChannels) {
    HeadlessSample sample;
    auto engine = sample.engine;
    ASSERT_TRUE(engine && engine->channels);
    ASSERT_EQ(engine->channels->length(), 32);
    for (int i = 0; i < 32; ++i) {
        auto channel = engine->channels->get(i).objectAs<SoundChannel>();
        ASSERT_TRUE(channel) << "channel " << i << " is a SoundChannel";
        EXPECT_EQ(channel->channelNum, i);
        EXPECT_TRUE(channel->isFree());
    }
}

}  // namespace
