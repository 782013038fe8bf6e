/*
 * Checks frame time and timers on a virtual clock that moves 1/65 s per frame, so results don't
 * depend on the speed of the machine. Time and timers are shared by the whole process:
 * advanceFrame moves the time, and advanceAll then lets the timers compare themselves with it, in
 * that order. The fixture stops all timers and returns to the real clock after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/system/FrameClock.h"
#include "platform/system/Timer.h"

using platform::system::FrameClock;
using platform::system::Timer;

namespace {

class VirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override { FrameClock::useVirtualClock(65); }
    void TearDown() override {
        Timer::stopAll();
        FrameClock::useRealClock();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            FrameClock::advanceFrame();
            Timer::advanceAll(FrameClock::milliseconds());
        }
    }
};

}  // namespace

TEST_F(VirtualClockTest, SixtyFiveFramesAreExactlyOneSecond) {
    EXPECT_EQ(platform::system::getTimer(), 0);
    FrameClock::advanceFrame();
    EXPECT_EQ(platform::system::getTimer(), 15);  // 15.38 ms, truncated
    // Starts at 1 because one frame has already passed.
    for (int i = 1; i < 65; ++i) FrameClock::advanceFrame();
    EXPECT_EQ(platform::system::getTimer(), 1000);
    EXPECT_DOUBLE_EQ(FrameClock::milliseconds(), 1000.0);
    // No drift after many seconds either.
    for (int i = 0; i < 65 * 3600; ++i) FrameClock::advanceFrame();
    // The first second plus 3600 more, after 234000 further frames.
    EXPECT_EQ(platform::system::getTimer(), 3601000);
}

TEST_F(VirtualClockTest, TimerTicksOnThePeriodAtMostOncePerFrame) {
    std::vector<int> ticks;
    auto timer = Timer::create(2000, [&] { ticks.push_back(platform::system::getTimer()); });
    // 2000 ms are 130 frames; frame 129 falls at about 1984.6 ms, still too early.
    frames(129);
    EXPECT_TRUE(ticks.empty());
    frames(1);
    EXPECT_EQ(ticks, std::vector<int>{2000});
    frames(130);
    EXPECT_EQ(ticks.size(), 2u);
    // A long stall does not replay the missed ticks.
    for (int i = 0; i < 65 * 10; ++i) FrameClock::advanceFrame();
    // Ten seconds hold five periods, but one call gives one tick, so 2 becomes 3.
    Timer::advanceAll(FrameClock::milliseconds());
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(VirtualClockTest, StoppedOrReleasedTimersNeverTick) {
    int a = 0, b = 0;
    auto first = Timer::create(10, [&] {
        ++a;
    });
    std::shared_ptr<Timer> second;
    second = Timer::create(10, [&] { ++b; });
    // The first tick stops the second within the same frame.
    first->run = [&] {
        ++a;
        second->stop();
    };
    // Both timers are due in the first frame, at 15.38 ms. For b to stay 0, a timer stopped in the
    // middle of a pass must be skipped.
    frames(2);
    EXPECT_GE(a, 1);
    EXPECT_EQ(b, 0);
    // Letting go of the timer must end its ticks without a call to stop.
    first.reset();
    int before = a;
    frames(5);
    EXPECT_EQ(a, before);
}

TEST(RealClockTest, AdvanceFrameLeavesTheRealClockAlone) {
    FrameClock::useRealClock();
    EXPECT_FALSE(FrameClock::isVirtual());
    int before = platform::system::getTimer();
    FrameClock::advanceFrame();
    EXPECT_LT(platform::system::getTimer() - before, 1000);
    EXPECT_GE(platform::system::getTimer(), before);
}
