/*
 * Feeds the engine frames of chosen length and checks how onUpdate turns them into fixed steps of
 * 10 ms. Frame time is added to acc, and steps are taken while acc is greater than 10, so the
 * remainder carries over to the next frame. A listener in whenUpdatedListeners counts the steps,
 * which works just while a scene is set. Pausing, focus and key presses are tested on the same
 * engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "com/brevant/Input.h"
#include "platform/events/KeyboardEvent.h"
#include "com/brevant/models/Scene.h"
#include "platform/system/FrameClock.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

using com::brevant::Engine;
using platform::system::FrameClock;

namespace {

// A transition that is running until the test ends.
class RunningTransition : public com::brevant::graphics::transitions::Transition {
public:
    bool isActive() override { return true; }
};

class EngineLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        // With the virtual clock, frame lengths come from the test and not from the time the test
        // takes to run.
        FrameClock::useVirtualClock(65);
        engine = std::make_shared<Engine>();
        engine->scene = std::make_shared<com::brevant::models::Scene>(1, "loop");
        engine->whenUpdatedListeners = rt::Array::make();
        engine->whenUpdatedListeners->push(rt::Function([this](const rt::Args& args) {
            ++steps;
            stepLengths.push_back(args.at(0).toNumber());
            return rt::Dynamic();
        }));
    }
    void TearDown() override { Engine::resetStatics(); }

    // One frame that arrives ms after the previous one; answers the steps it ran.
    int frame(double ms) {
        int before = steps;
        // Moving lastTime back makes the engine measure a gap of ms without the clock having to
        // advance.
        engine->lastTime = FrameClock::getTimer() - ms;
        engine->onUpdate(rt::Dynamic());
        return steps - before;
    }

    std::shared_ptr<Engine> engine;
    int steps = 0;
    std::vector<double> stepLengths;
};

// Traced from acc 0: 15 gives one step and leaves 5; 5 + 15 = 20 gives one step and leaves 10,
// which is not enough for another; 10 + 15 = 25 gives two and leaves 5. From there the pattern
// repeats.
TEST_F(EngineLoopTest, FramesOf15msRunOneOrTwoStepsLeavingTheRest) {
    const int expectedSteps[] = {1, 1, 2, 1, 2, 1, 2};
    const double expectedAcc[] = {5, 10, 5, 10, 5, 10, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(frame(15), expectedSteps[i]) << "frame " << i;
        EXPECT_DOUBLE_EQ(engine->acc, expectedAcc[i]) << "frame " << i;
    }
    for (double len : stepLengths) EXPECT_EQ(len, 10);
}

TEST_F(EngineLoopTest, AccumulatorOfExactlyOneStepWaits) {
    EXPECT_EQ(frame(10), 0);
    EXPECT_DOUBLE_EQ(engine->acc, 10);
    // 10 + 0.5 is now over the step length, so the waiting step runs.
    EXPECT_EQ(frame(0.5), 1);
}

TEST_F(EngineLoopTest, StallIsClampedTo200ms) {
    // 200 ms gives 19 steps and not 20, because the last 10 ms wait in acc. With 9 already there,
    // 209 ms gives 20 steps and leaves 9.
    EXPECT_EQ(frame(5000), 19);
    EXPECT_DOUBLE_EQ(Engine::elapsedTime, 200);
    engine->acc = 9;
    EXPECT_EQ(frame(5000), 20);
}

TEST_F(EngineLoopTest, WithoutSceneStepsDoNothingButStillConsumeTime) {
    engine->scene = nullptr;
    // Zero means that no listener ran; acc still went from 35 down to 5.
    EXPECT_EQ(frame(35), 0);
    EXPECT_DOUBLE_EQ(engine->acc, 5);
}

TEST_F(EngineLoopTest, PauseIsRefusedOnlyWhileTransitioning) {
    std::vector<bool> seen;
    engine->whenPausedListeners = rt::Array::make();
    engine->whenPausedListeners->push(rt::Function([&](const rt::Args& a) {
        seen.push_back(a.at(0).toFlag());
        return rt::Dynamic();
    }));
    engine->pause();
    EXPECT_TRUE(engine->isPaused());
    engine->unpause();
    EXPECT_FALSE(engine->isPaused());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    engine->enter = std::make_shared<RunningTransition>();
    engine->pause();  // refused: a transition runs
    EXPECT_FALSE(engine->isPaused());
    // Set directly because pause() is refused here; this way no listener is told, so the log gains
    // just the one false from unpause().
    Engine::paused = true;
    engine->unpause();  // still allowed
    EXPECT_FALSE(engine->isPaused());
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

TEST_F(EngineLoopTest, FocusChangesOnlyNotifyListeners) {
    std::vector<bool> lost;
    engine->whenFocusChangedListeners = rt::Array::make();
    engine->whenFocusChangedListeners->push(rt::Function([&](const rt::Args& a) {
        lost.push_back(a.at(0).toFlag());
        return rt::Dynamic();
    }));
    engine->onFocusLost(rt::Dynamic());
    engine->onFocus(rt::Dynamic());
    EXPECT_EQ(lost, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine->isPaused());
}

TEST_F(EngineLoopTest, KeyPressedBetweenFramesIsSeenByTheFirstStepAfterItOnly) {
    using com::brevant::Input;
    // Input keeps its state in statics that the fixture does not reset, so the test clears them at
    // both ends.
    Input::resetStatics();
    Input::enable();
    Input::define("jump", rt::Array::make({32}));
    std::vector<bool> seen;
    engine->whenUpdatedListeners->push(rt::Function([&seen](const rt::Args&) {
        seen.push_back(Input::pressed("jump"));
        return rt::Dynamic();
    }));
    EXPECT_EQ(frame(15), 1);
    Input::onKeyDown(platform::events::KeyboardEvent("keyDown", true, false, 0, 32));
    EXPECT_EQ(frame(5), 0);  // no step in this frame: the press waits for the next one
    // acc was 10 after the frame without a step, so 25 gives two steps: the first sees the press
    // and the second no longer does.
    EXPECT_EQ(frame(15), 2);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    Input::resetStatics();
}

TEST(EngineUnits, PhysicsConversions) {
    Engine::resetStatics();
    EXPECT_DOUBLE_EQ(Engine::toPhysicalUnits(25), 2.5);
    EXPECT_DOUBLE_EQ(Engine::toPixelUnits(2.5), 25);
}

}  // namespace
