#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace com::brevant::behavior {

// A function run once after a delay or repeatedly at an interval, counted in
// milliseconds of the fixed step; bound to an actor it waits while the actor
// is paused and ends, without running, when the actor goes.
class TimedTask : public rt::Object {
public:
    static void describe(rt::ClassBuilder<TimedTask>& c);

    TimedTask() = default;
    TimedTask(rt::Function toExecute, int interval, bool repeats, rt::Ref<rt::Object> actor);
    virtual ~TimedTask() = default;

    // One fixed step of elapsed milliseconds; called by the engine's task walk.
    virtual void update(int elapsed);

    rt::Function toExecute;
    int interval = 0;
    bool repeats = false;
    rt::Ref<rt::Object> actor;
    int timer = 0;
    bool done = false;
    double actorCreateTime = 0;

private:
    void fire();
};

}  // namespace com::brevant::behavior
