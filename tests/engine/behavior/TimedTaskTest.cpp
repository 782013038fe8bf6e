/*
 * Checks when timed tasks run, counted in fixed engine steps of 10 milliseconds. Tasks from
 * Script::runLater and Script::runPeriodically join the engine's list, and run steps the engine
 * while callbacks from recorder note the current step in fired. A task's timer falls by the
 * elapsed time, fires at zero or below and, if repeating, is raised by its interval. The last
 * tests call update on the task itself, to choose the elapsed time or see an exception.
 */
#include <stdexcept>
#include <vector>

#include "engine/behavior/BehaviorTestKit.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/models/Scene.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using com::brevant::behavior::Script;
using com::brevant::behavior::TimedTask;
using namespace behaviortest;

namespace {

class TimedTaskTest : public EngineFixture {
protected:
    // A function that records the step in which it runs.
    rt::Function recorder() {
        return rt::Function([this](const rt::Args&) {
            fired.push_back(step);
            return rt::Dynamic();
        });
    }
    void SetUp() override {
        EngineFixture::SetUp();
        engine->scene = std::make_shared<com::brevant::models::Scene>(1, "tasks");
    }
    // Runs the engine's fixed steps until the task is done, at most a number of them.
    void run(const rt::Ref<TimedTask>& t, int steps) {
        // Steps count from 1 again on each call, so the numbers in fired are relative to the
        // latest run. A task that is already done gets no step.
        for (step = 1; step <= steps && !t->done; ++step) engine->update(Engine::STEP_SIZE);
    }

    int step = 0;
    std::vector<int> fired;
};

TEST_F(TimedTaskTest, DelayDecidesTheStepOfTheOneRun) {
    // The first step that reaches the delay fires the task: 11 needs a second step, at 20, and
    // zero or negative delays still wait for step 1.
    const struct {
        double delay;
        int step;
    } rows[] = {{0, 1}, {5, 1}, {10, 1}, {11, 2}, {-3, 1}, {100, 10}, {99.9, 10}, {101, 11}};
    for (const auto& r : rows) {
        fired.clear();
        auto t = Script::runLater(r.delay, recorder(), rt::Dynamic());
        run(t, 20);
        EXPECT_EQ(fired, std::vector<int>{r.step}) << "delay " << r.delay;
        EXPECT_TRUE(t->done);
    }
    // The engine drops each task once it has run.
    EXPECT_EQ(engine->tasks->length(), 0);
    // Step 10 fits 99.9 as well as 99, so the dropped fraction is checked on the interval itself.
    EXPECT_EQ(Script::runLater(99.9, recorder(), rt::Dynamic())->interval, 99);
}

TEST_F(TimedTaskTest, PeriodCarriesTheRemainderOver) {
    // The timer goes 15, 5, -5, fires and rises to 10, then reaches 0, fires and starts over at
    // 15.
    auto every15 = Script::runPeriodically(15, recorder(), rt::Dynamic());
    run(every15, 9);
    // 20, 10, 20, 10 ... milliseconds apart.
    EXPECT_EQ(fired, (std::vector<int>{2, 3, 5, 6, 8, 9}));
    EXPECT_FALSE(every15->done);
    EXPECT_EQ(engine->tasks->length(), 1);

    // Ended first, or it would go on writing into fired.
    every15->done = true;
    fired.clear();
    // A period shorter than a step gives one run per step, with no extra runs to catch up.
    auto every5 = Script::runPeriodically(5, recorder(), rt::Dynamic());
    run(every5, 3);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimedTaskTest, BoundTaskWaitsForItsActorAndEndsWithIt) {
    auto actor = std::make_shared<FakeActor>();
    actor->paused = true;
    auto t = Script::runLater(10, recorder(), rt::Dynamic(actor));
    ASSERT_EQ(t->actor, actor);
    run(t, 3);
    EXPECT_TRUE(fired.empty());
    actor->paused = false;
    Engine::paused = true;  // the engine's pause holds only unbound tasks
    run(t, 1);
    EXPECT_EQ(fired, std::vector<int>{1});

    // A value that is no actor leaves the task unbound, so the engine's pause holds it.
    auto unbound = Script::runLater(10, recorder(), rt::Dynamic(7));
    EXPECT_FALSE(unbound->actor);
    run(unbound, 3);
    EXPECT_EQ(fired.size(), 1u);
    Engine::paused = false;
    run(unbound, 1);
    EXPECT_EQ(fired.size(), 2u);

    auto orphan = Script::runPeriodically(10, recorder(), rt::Dynamic(actor));
    actor->alive = false;
    run(orphan, 3);
    EXPECT_TRUE(orphan->done);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimedTaskTest, TextErrorIsTracedAndEndsAOneShotTask) {
    int calls = 0;
    auto failing = rt::Function([&calls](const rt::Args&) -> rt::Dynamic {
        ++calls;
        throw rt::TextError("task failed");
    });
    Traces traces;
    auto once = Script::runLater(0, failing, rt::Dynamic());
    run(once, 3);
    auto again = Script::runPeriodically(10, failing, rt::Dynamic());
    run(again, 2);
    EXPECT_FALSE(again->done);
    // Stopped here so that the next run cannot raise calls past 3: one from the one-shot task and
    // two from the repeating one.
    again->done = true;
    auto nothing = Script::runLater(0, rt::Function(), rt::Dynamic());
    run(nothing, 1);
    std::string out = traces.text();
    EXPECT_TRUE(once->done);
    EXPECT_EQ(calls, 3);
    EXPECT_NE(out.find("task failed"), std::string::npos) << out;
    EXPECT_TRUE(nothing->done);
}

// Timer, interval and elapsed time may all be written by name: at the ends of the integers a
// task far past due still fires, and a repeating one re-arms without overflowing.
TEST_F(TimedTaskTest, TimersAtTheEndsOfTheIntegersStopThere) {
    constexpr int top = 2147483647;
    int calls = 0;
    auto count = rt::Function([&calls](const rt::Args&) {
        ++calls;
        return rt::Dynamic();
    });
    auto task = Script::runPeriodically(10, count, rt::Dynamic());
    // -2147483647 less 2147483647 would pass the lower end, so the timer stops at -2147483648,
    // fires, and the interval of 10 is added.
    rt::setField(task, "timer", -top);
    task->update(top);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(task->timer, -top - 1 + 10);
    rt::setField(task, "timer", top);
    rt::setField(task, "interval", top);
    // A negative elapsed time raises the timer, which stops at the top without firing. The next
    // update brings it to 0, fires and adds the interval, giving the top again.
    task->update(-top);
    EXPECT_EQ(task->timer, top);
    task->update(top);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(task->timer, top);
    task->done = true;
}

TEST_F(TimedTaskTest, OtherErrorsReachTheStepAndCancellingFromInsideHolds) {
    auto crash = Script::runLater(0, rt::Function([](const rt::Args&) -> rt::Dynamic {
                                      throw std::runtime_error("broken");
                                  }),
                                  rt::Dynamic());
    // Unlike a TextError, this exception leaves update, and the task is not marked done.
    EXPECT_THROW(crash->update(10), std::runtime_error);
    EXPECT_FALSE(crash->done);

    rt::Ref<TimedTask> self;
    // The callback gets its own task as first argument; the re-arming of a repeating task must not
    // undo the done it sets there.
    self = Script::runPeriodically(10, rt::Function([](const rt::Args& a) {
                                       rt::setField(a[0].object(), "done", true);
                                       return rt::Dynamic();
                                   }),
                                   rt::Dynamic());
    self->update(10);
    EXPECT_TRUE(self->done);
}

}  // namespace
