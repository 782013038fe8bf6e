#include "com/brevant/behavior/TimedTask.h"

#include <algorithm>
#include <limits>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/ActorCalls.h"
#include "com/brevant/utils/CallOutHold.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

namespace {
// Timers, intervals and elapsed times may all be written by name: a sum stops at
// the ends of the integers, so a task far past due still fires.
int timedTaskSum(int a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

TimedTask::TimedTask(rt::Function toExecute, int interval, bool repeats, rt::Ref<rt::Object> actor)
    : toExecute(std::move(toExecute)), interval(interval), repeats(repeats), actor(std::move(actor)),
      timer(interval) {}

void TimedTask::update(int elapsed) {
    // The actor's answers and the task's function may let go of this task.
    const utils::CallOutHold hold(*this);
    if (actor && !ActorCalls::isAlive(actor)) {
        done = true;
        return;
    }
    if (!actor && Engine::paused) return;
    if (actor && ActorCalls::isPaused(actor)) return;
    timer = timedTaskSum(timer, -static_cast<long long>(elapsed));
    if (timer > 0) return;
    fire();
}

void TimedTask::fire() {
    try {
        // A copy: the function may write the field that holds it.
        const rt::Function run = toExecute;
        run({rt::Dynamic(selfRef<TimedTask>())});
    } catch (const rt::TextError& e) {
        // Traced like a listener's error; the task still counts as run, so a
        // one-shot task that failed is not retried every step.
        rt::traceHere(e.message());
    }
    // A task that cancelled itself from its own function stays cancelled, even a
    // repeating one: re-arming it here would silently undo the cancellation.
    if (done) return;
    done = !repeats;
    if (repeats) timer = timedTaskSum(timer, interval);
}

void TimedTask::describe(rt::ClassBuilder<TimedTask>& c) {
    c.name("com.brevant.behavior.TimedTask")
        .factory([](const rt::Args& a) {
            auto at = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<TimedTask>(at(0).function(), at(1).toInt(), at(2).toFlag(), at(3).object());
        })
        .field("toExecute", &TimedTask::toExecute)
        .field("interval", &TimedTask::interval)
        .field("repeats", &TimedTask::repeats)
        .field("actor", &TimedTask::actor)
        .field("timer", &TimedTask::timer)
        .field("done", &TimedTask::done)
        .field("actorCreateTime", &TimedTask::actorCreateTime)
        .method("update", &TimedTask::update);
}

}  // namespace com::brevant::behavior
