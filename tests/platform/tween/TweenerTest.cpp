/*
 * Drives the tween engine with a hand-set clock, so each expected value can be worked out exactly.
 * A test builds a spec, starts it, moves the time and then looks at the target's fields, the
 * completion counter and the engine's own view of what is active. The engine's state is static and
 * shared by the tests, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tweener.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

using namespace platform::tween;

namespace {

struct Box {
    double x = 0;
    double y = 0;
    int w = 0;
};

// Stands for a target whose fields are reached by name at run time. It has one double and one int
// field to show that the field's type decides how a value is stored.
class Holder : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Holder>& c) {
        c.name("test.tween.Holder").field("angle", &Holder::angle).field("radius", &Holder::radius);
    }
    double angle = 0;
    int radius = 0;
};

class TweenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tweener::reset();
        // The clock reads the fixture's time when called, so a test only has to change nowMs to
        // move it.
        Tweener::setClock([this] { return nowMs; });
    }
    void TearDown() override {
        Tweener::reset();
        // The installed clock captures this fixture, so it must be gone before the fixture is
        // destroyed.
        Tweener::setClock(nullptr);
    }
    // Sets an absolute time, not a step, and runs one update. Nothing happens between two calls,
    // so jumping from 250 to 1000 gives the engine a single large frame.
    void at(double ms) {
        nowMs = ms;
        Tweener::update();
    }
    // Builds a spec without starting it, so a test can still add a delay, an easing or more
    // properties. The counter is held by pointer and must outlive the tween.
    TweenSpec moveX(double to, double seconds, int* completions = nullptr) {
        TweenSpec s;
        s.target = &box;
        s.duration = seconds;
        s.properties = {TweenProperty::of("x", box.x, to)};
        if (completions) s.onComplete = [completions] { ++*completions; };
        return s;
    }

    double nowMs = 0;
    Box box;
};

TEST_F(TweenerTest, DelayedTweenStartsFromItsValueAtTheEndOfTheDelayAndCompletesOnce) {
    int done = 0;
    int updates = 0;
    TweenSpec s = moveX(10, 1, &done);
    s.delay = 0.5;
    s.onUpdate = [&] { ++updates; };
    Tweener::tween(s);

    at(250);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(updates, 0);
    box.x = 4;  // changed during the delay: the tween starts from here
    at(1000);
    // The delay ended at 500, so half of the one-second run has passed: 4 + (10 - 4) * 0.5 = 7.
    // Starting from the original 0 would give 5.
    EXPECT_DOUBLE_EQ(box.x, 7);
    at(1000);  // a second advance in the same frame changes nothing
    EXPECT_DOUBLE_EQ(box.x, 7);
    at(1600);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(done, 1);
    at(3000);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tweener::isTweening(&box));
}

TEST_F(TweenerTest, EasingShapesTheProgress) {
    TweenSpec s = moveX(100, 1);
    s.ease = Easing::quadIn;
    Tweener::tween(s);
    at(500);
    // Half the time gives an eased progress of 0.5 * 0.5 = 0.25, hence 25 of 100.
    EXPECT_DOUBLE_EQ(box.x, 25);
}

TEST_F(TweenerTest, NewTweenOfTheSamePropertyReplacesTheRunningOneWithoutCompletingIt) {
    int firstDone = 0;
    int secondDone = 0;
    TweenSpec both = moveX(10, 1, &firstDone);
    both.properties.push_back(TweenProperty::of("y", box.y, 20));
    Tweener::tween(both);
    at(500);
    Tweener::tween(moveX(-10, 1, &secondDone));  // takes x; y stays with the first tween
    at(1000);
    EXPECT_DOUBLE_EQ(box.y, 20);
    EXPECT_DOUBLE_EQ(box.x, -2.5);  // from 5 to -10, halfway
    EXPECT_EQ(firstDone, 1);        // it still ran y to its end

    int thirdDone = 0;
    Tweener::tween(moveX(0, 1, &thirdDone));
    // The second tween would have ended at this time, which makes it the moment to see that its
    // handler stays silent. The third began at 1000 and is only halfway.
    at(1500);
    EXPECT_EQ(secondDone, 0);  // lost its only property: never completes
    EXPECT_EQ(thirdDone, 0);
    at(2500);
    EXPECT_EQ(secondDone, 0);
    EXPECT_EQ(thirdDone, 1);
    EXPECT_EQ(box.x, 0);
}

TEST_F(TweenerTest, OverwriteOffKeepsBothTweens) {
    int done = 0;
    Tweener::tween(moveX(10, 1, &done));
    TweenSpec other = moveX(10, 2, &done);
    other.overwrite = false;
    Tweener::tween(other);
    at(2000);
    // Both share one counter and end at 1000 and 2000. With the default overwriting, the second
    // would take x from the first and the count would be 1.
    EXPECT_EQ(done, 2);
}

TEST_F(TweenerTest, StopWithAndWithoutCompletion) {
    struct Case {
        const char* what;
        bool complete;
        bool sendEvent;
        double x;
        int completions;
    };
    const Case cases[] = {
        {"stop in place", false, true, 5, 0},
        {"complete", true, true, 10, 1},
        {"complete quietly", true, false, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's setup runs once for the whole test, so each row has to clear the engine,
        // the box and the time itself.
        Tweener::reset();
        box = Box{};
        nowMs = 0;
        int done = 0;
        Tweener::tween(moveX(10, 1, &done));
        at(500);
        // With no property names given, the stop covers the whole target. At 500 x is 5: without
        // completion it stays there, with completion it jumps to 10, and the last flag decides
        // whether the handler hears of it.
        Tweener::stop(&box, {}, c.complete, c.sendEvent);
        at(2000);
        EXPECT_DOUBLE_EQ(box.x, c.x);
        EXPECT_EQ(done, c.completions);
        EXPECT_FALSE(Tweener::isTweening(&box));
    }
}

TEST_F(TweenerTest, StopOfNamedPropertiesLeavesTheOthersRunning) {
    int done = 0;
    TweenSpec s = moveX(10, 1, &done);
    s.properties.push_back(TweenProperty::of("y", box.y, 10));
    Tweener::tween(s);
    at(500);
    Tweener::stop(&box, {"x"});
    at(1000);
    EXPECT_DOUBLE_EQ(box.x, 5);
    EXPECT_DOUBLE_EQ(box.y, 10);
    // Stopping x leaves y as a remaining property, so the tween lives on and completes once when y
    // ends.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenerTest, PauseHoldsTheTweenAndResumeContinuesWhereItWas) {
    int done = 0;
    Tweener::tween(moveX(10, 1, &done));
    Box other;
    Tweener::tween(TweenSpec{.target = &other, .duration = 1, .properties = {TweenProperty::of("x", other.x, 10)}});
    at(500);
    Tweener::pause(&box);
    at(2000);
    EXPECT_DOUBLE_EQ(box.x, 5);
    EXPECT_EQ(other.x, 10);  // pausing is per target
    Tweener::resume(&box);
    at(2250);
    // The paused time from 500 to 2000 does not count. Progress is 500 ms before the pause plus
    // 250 after it, or 0.75 of the run, and the end moves from 1000 to 2500.
    EXPECT_DOUBLE_EQ(box.x, 7.5);
    at(2500);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenerTest, ZeroDurationAppliesAndCompletesAtOnce) {
    int done = 0;
    auto t = Tweener::tween(moveX(3, 0, &done));
    // No update has run since the start, so the start call itself must have set the value and
    // called the handler.
    EXPECT_EQ(box.x, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(Tweener::activeCount(), 0u);
}

TEST_F(TweenerTest, IntegerPropertiesAreTruncatedTowardZero) {
    box.w = 0;
    Tweener::tween(TweenSpec{.target = &box, .duration = 1, .properties = {TweenProperty::ofInt("w", box.w, -10)}});
    at(550);
    // At 0.55 of the way the exact value is -5.5. Rounding down would give -6.
    EXPECT_EQ(box.w, -5);
    at(1000);
    EXPECT_EQ(box.w, -10);
}

TEST_F(TweenerTest, RegisteredObjectsAreTweenedByFieldName) {
    rt::registerClass<Holder>();
    auto h = std::make_shared<Holder>();
    h->angle = 30;
    TweenSpec s;
    s.target = h.get();
    // No duration is set, and the checks rely on the default being one second: at 500 the angle is
    // 30 + 90 * 0.5 = 75. The name without a field must not disturb the other two.
    s.properties = {TweenProperty::byName(h, "angle", 120), TweenProperty::byName(h, "radius", 9),
                    TweenProperty::byName(h, "noSuchField", 5)};
    Tweener::tween(s);
    at(500);
    EXPECT_DOUBLE_EQ(h->angle, 75);
    EXPECT_EQ(h->radius, 4);  // an integer field takes the whole part
    at(1000);
    EXPECT_DOUBLE_EQ(h->angle, 120);
    EXPECT_EQ(h->radius, 9);
}

TEST_F(TweenerTest, CompletionHandlerMayStartTheNextTweenOfTheSameTarget) {
    int done = 0;
    TweenSpec first = moveX(10, 1);
    // The handler starts a tween from inside the engine's own update, so the update has to cope
    // with its set of tweens changing. The new one begins at 1000 from x = 10.
    first.onComplete = [&] { Tweener::tween(moveX(0, 1, &done)); };
    Tweener::tween(first);
    at(1000);
    EXPECT_EQ(box.x, 10);
    at(1500);
    EXPECT_DOUBLE_EQ(box.x, 5);
    at(2000);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(box.x, 0);
}

TEST_F(TweenerTest, RepeatWithReflectRunsBackAgain) {
    int done = 0;
    TweenSpec s = moveX(10, 1, &done);
    // One repeat means two passes in all, and the second runs from 10 back to 0. At 1500 it is
    // halfway back, and the handler waits for the end of both.
    s.repeat = 1;
    s.reflect = true;
    Tweener::tween(s);
    at(1500);
    EXPECT_DOUBLE_EQ(box.x, 5);
    EXPECT_EQ(done, 0);
    at(2100);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenerTest, UnloadForgetsTheTargetWithoutCompleting) {
    int done = 0;
    Tweener::tween(moveX(10, 1, &done));
    Tweener::unload(&box);
    at(2000);
    // No update ran before the unload, so x still has its first value: the target is dropped
    // without a jump to the end.
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweener::activeCount(), 0u);
}

}  // namespace
