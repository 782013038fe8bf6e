/*
 * Steps an engine by hand and checks the services around its update: timed tasks, sound
 * completion, full screen, mouse and key listeners, and screen shake. Most tests share a fixture
 * that resets the Engine and Mixer statics on both sides and offers one log, into which tasks and
 * listeners write so that their order can be compared. Input is static as well but is not reset by
 * the fixture, so tests that set its mouse fields put them back themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "runtime/ValueTraits.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/Scene.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

using com::brevant::Engine;
using com::brevant::models::Sound;
using com::brevant::models::SoundChannel;
using platform::media::Mixer;

namespace {

// A timed task that logs its updates: done after a number of them, and able to
// add a task of its own while the walk runs.
class CountingTask : public com::brevant::behavior::TimedTask {
public:
    int updatesLeft = 1;
    std::string name;
    // Must be set before the first update, which writes through it without a check; the fixture's
    // task() does so.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
    // Replaces the timed behaviour, so the number of calls decides when the task is done and the
    // elapsed time is ignored.
    void update(int) override {
        log->push_back(name);
        // Runs before the countdown, so on the first of two updates the callback still sees
        // updatesLeft as 2.
        if (onUpdate) onUpdate();
        if (--updatesLeft <= 0) done = true;
    }
};

class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        Mixer::reset();
        engine = std::make_shared<Engine>();
        engine->scene = std::make_shared<com::brevant::models::Scene>(1, "services");
        engine->tasks = rt::Array::make();
    }
    void TearDown() override {
        Engine::resetStatics();
        Mixer::reset();
    }

    rt::Ref<CountingTask> task(const std::string& name, int updates) {
        auto t = std::make_shared<CountingTask>();
        t->name = name;
        t->updatesLeft = updates;
        t->log = &log;
        return t;
    }

    std::shared_ptr<Engine> engine;
    std::vector<std::string> log;
};

TEST_F(EngineServicesTest, FinishedTasksLeaveWithoutSkippingTheNext) {
    auto once = task("once", 1);
    auto twice = task("twice", 2);
    auto late = task("late", 1);
    // Captures by reference, so the task does not hold a shared pointer to itself and can be
    // freed.
    twice->onUpdate = [&] {
        if (twice->updatesLeft == 2) engine->addTask(late);
    };
    engine->addTask(once);
    engine->addTask(twice);
    engine->update(10);
    // Removing "once" moves "twice" into its place, and it still runs. "late" is appended during
    // the walk and runs in the same step, so just "twice" is left afterwards, with one update to
    // go.
    EXPECT_EQ(log, (std::vector<std::string>{"once", "twice", "late"}));
    EXPECT_EQ(engine->tasks->length(), 1);
    engine->update(10);
    EXPECT_EQ(engine->tasks->length(), 0);
    auto marked = task("marked", 1);
    marked->done = true;
    engine->addTask(marked);
    engine->update(10);
    EXPECT_EQ(engine->tasks->length(), 0);
    EXPECT_EQ(log.size(), 4u);  // a task already done is dropped, not updated
}

TEST_F(EngineServicesTest, SoundFinishedRunsChannelThenSoundListsAndClearsTheChannel) {
    auto clip = std::make_shared<Sound>(900, "Beep", false, false, 0, 1, "wav");
    platform::media::SoundData data;
    data.channels = 1;
    data.rate = Mixer::RATE;
    // RATE samples on one channel are one second of sound.
    data.samples.assign(Mixer::RATE, 0.1f);
    clip->src = platform::media::Sound::fromData(std::move(data));
    engine->channels = rt::Array::make();
    std::vector<rt::Ref<SoundChannel>> channels;
    // The loop index is both the channel's number and its place in the list, so soundFinished(3)
    // and channels[3] mean the same channel.
    for (int i = 0; i < 32; ++i) {
        channels.push_back(std::make_shared<SoundChannel>(engine, i));
        engine->channels->push(rt::toDynamic(channels.back()));
    }
    channels[3]->playSound(clip);
    // soundFinished is given a channel number alone, so the channel must hold its sound for the
    // list filed under that sound to be found.
    ASSERT_TRUE(channels[3]->currentSound);
    engine->soundListeners = rt::ObjectMap::make();
    auto byChannel = rt::Array::make();
    byChannel->push(rt::Function([&](const rt::Args& a) {
        // No event values are passed: the single argument is the list itself.
        EXPECT_EQ(a.size(), 1u);
        log.push_back("channel");
        return rt::Dynamic();
    }));
    auto bySound = rt::Array::make();
    bySound->push(rt::Function([&](const rt::Args&) {
        log.push_back("sound");
        return rt::Dynamic();
    }));
    // One table serves both kinds of key, the channel number and the sound object.
    engine->soundListeners->set(3, byChannel);
    engine->soundListeners->set(rt::toDynamic(clip), bySound);
    engine->soundFinished(3);
    EXPECT_EQ(log, (std::vector<std::string>{"channel", "sound"}));
    EXPECT_FALSE(channels[3]->currentSound);
    // Numbers outside the channels 0 to 31 are ignored on both sides of the range.
    EXPECT_NO_THROW(engine->soundFinished(99));
    EXPECT_NO_THROW(engine->soundFinished(-1));
}

TEST_F(EngineServicesTest, ForcedToggleAlwaysLeavesFullScreen) {
    using platform::display::Stage;
    Engine::stage = Stage::create(1024, 704);
    engine->isFullScreen = false;
    // A forced toggle does not flip the state: the flag is already false, and the result is still
    // a normal window.
    engine->toggleFullscreen(true);
    EXPECT_EQ(Engine::stage->displayState(), Stage::NORMAL);
    EXPECT_FALSE(engine->isFullScreen);
    EXPECT_FALSE(engine->isInFullScreen());
    // The stage is changed behind the engine's back, so isFullScreen stays false; isInFullScreen
    // answers from the stage.
    Engine::stage->setDisplayState(Stage::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(engine->isInFullScreen());
}

rt::Function logger(std::vector<std::string>& log, const std::string& tag) {
    return rt::Function([&log, tag](const rt::Args& a) {
        std::string entry = tag;
        // Leaves out the last argument, which is the list. Writing i + 1 < size avoids the
        // wrap-around that size - 1 would give for no arguments.
        for (std::size_t i = 0; i + 1 < a.size(); ++i) {
            entry += ' ';
            entry += a[i].toText();
        }
        log.push_back(entry);
        return rt::Dynamic();
    });
}

TEST_F(EngineServicesTest, MousePressAndReleaseInOneStepRunInThatOrder) {
    using com::brevant::Input;
    engine->whenMousePressedListeners = rt::Array::make({rt::Dynamic(logger(log, "pressed"))});
    engine->whenMouseReleasedListeners = rt::Array::make({rt::Dynamic(logger(log, "released"))});
    Input::mouseX = 30;
    Input::mouseY = 40;
    Input::mousePressed = true;
    Input::mouseReleased = true;
    engine->update(10);
    Input::mousePressed = Input::mouseReleased = false;
    Input::mouseX = Input::mouseY = 0;
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released"}));
    EXPECT_EQ(engine->mx, 30);
    EXPECT_EQ(engine->my, 40);
}

TEST_F(EngineServicesTest, KeyListenersRunOnlyInTheStepOfTheChange) {
    using com::brevant::Input;
    Input::define("jump", rt::Array::make({32}));
    engine->whenKeyPressedListeners = rt::StringMap::make();
    engine->whenKeyPressedListeners->set("jump", rt::Array::make({rt::Dynamic(logger(log, "jump"))}));
    // The listeners were put straight into the table, so the flag is raised by hand as well.
    engine->hasKeyPressedListeners = true;
    Input::simulateKeyPress("jump");
    engine->update(10);
    // Ends the step for Input: the press is no longer new, and the next engine update logs
    // nothing.
    Input::update();
    engine->update(10);
    Input::simulateKeyRelease("jump");
    engine->update(10);
    Input::update();
    // The two values are pressed and released, so the press logs "true false" and the release
    // "false true".
    EXPECT_EQ(log, (std::vector<std::string>{"jump true false", "jump false true"}));
    EXPECT_FALSE(engine->keyPollOccurred);  // cleared again at the end of each step
}

}  // namespace

namespace {

TEST(EngineShake, MovesTheSceneWithinItsRangeThenStopsAtTheTimer) {
    Engine::resetStatics();
    auto engine = std::make_shared<Engine>();
    engine->scene = std::make_shared<com::brevant::models::Scene>(1, "shake");
    engine->master = std::make_shared<platform::display::Sprite>();
    Engine::screenWidth = 1024;
    Engine::screenHeight = 704;
    engine->shakeScreen(0.02, 0.5);
    EXPECT_EQ(engine->shakeTimer, 500);
    for (int step = 1; step <= 49; ++step) {
        engine->update(10);
        ASSERT_TRUE(engine->isShaking) << step;
        EXPECT_LE(std::abs(engine->master->x), 0.02 * 1024);
        EXPECT_LE(std::abs(engine->master->y), 0.02 * 704);
    }
    engine->update(10);
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(engine->master->x, 0);
    EXPECT_EQ(engine->master->y, 0);
    Engine::resetStatics();
}

}  // namespace
