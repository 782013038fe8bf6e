#include <gtest/gtest.h>

#include <string>

#include "ApplicationMain.h"
#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using com::brevant::models::SoundChannel;
using platform::backend::Application;
using platform::system::FileSystem;

namespace {

// Starts the real program headless on the sample data, from the sample folder.
class EngineSoundChannelsTest : public testing::Test {
protected:
    void SetUp() override {
        clear();
        previousDir_ = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/sample");
    }
    void TearDown() override {
        clear();
        FileSystem::setWorkingDirectory(previousDir_);
    }
    static void clear() {
        platform::system::Assets::unregisterAll();
        Application::reset();
        platform::system::FrameClock::useRealClock();
        Engine::resetStatics();
        com::brevant::Input::resetStatics();
    }
    std::string previousDir_;
};

// The engine's class registration alone must be enough for the channels it
// creates by name at start; run on its own this also shows nothing else registered them.
TEST_F(EngineSoundChannelsTest, StartCreatesThirtyTwoRealChannels) {
    com::brevant::registerEngineClasses();
    platform::backend::LaunchOptions o;
    o.headless = true;
    o.frames = 1;
    Application::init(o);
    Application::createWindow(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, ApplicationMain::FPS, 0, 0,
                              ApplicationMain::TITLE, [] {
                                  if (const rt::Class* universal = rt::findClass("Universal"))
                                      rt::callStatic(*universal, "main", {});
                              });
    auto engine = Engine::engine;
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
