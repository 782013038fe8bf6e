#include <gtest/gtest.h>

#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "engine/scenes/HeadlessSample.h"
#include "scripts/GameClasses.h"

using com::brevant::models::SoundChannel;

namespace {

// The sample's first scene attaches the ambience behaviour: once it has run a
// few frames, exactly one channel loops the scene's sound, and only that one.
TEST(SceneAmbienceTest, SampleSceneLoopsItsSoundOnOneChannel) {
    scripts::registerGameClasses();
    HeadlessSample sample;
    ASSERT_TRUE(sample.engine && sample.engine->scene);
    EXPECT_EQ(sample.engine->scene->ID, 4);
    for (int i = 0; i < 5; ++i) sample.frame();

    ASSERT_TRUE(sample.engine->channels);
    int busy = 0;
    rt::Ref<SoundChannel> playing;
    for (const rt::Dynamic& item : sample.engine->channels->items()) {
        auto channel = item.objectAs<SoundChannel>();
        ASSERT_TRUE(channel);
        if (channel->isFree()) continue;
        ++busy;
        playing = channel;
    }
    ASSERT_EQ(busy, 1);
    ASSERT_TRUE(playing->currentClip);
    EXPECT_EQ(playing->currentClip->ID, 5);
    EXPECT_TRUE(playing->looping);
}

// The data names the attribute "Sound"; the behaviour keeps it in "_Sound".
// Both names read the configured id.
TEST(SceneAmbienceTest, AttributeReadsByDisplayAndFieldName) {
    using com::brevant::behavior::Script;
    scripts::registerGameClasses();
    HeadlessSample sample;
    ASSERT_TRUE(sample.engine && sample.engine->scene);
    EXPECT_EQ(Script::getValueForScene("Scene Ambience", "Sound").toNumber(), 5);
    EXPECT_EQ(Script::getValueForScene("Scene Ambience", "_Sound").toNumber(), 5);
}

}  // namespace
