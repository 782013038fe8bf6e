/*
 * Reaches the blinds transition and the post-processing pass by name, the way a script does, and
 * checks which sizes are refused and which are taken. Each refused access is a closure handed to
 * expectNamedError together with the member the error has to name. The other two tests follow
 * accepted counts through start, draw and cleanup, and check that a refused write leaves the
 * earlier count in place. The fixture rebuilds the engine's statics before each test and clears
 * them afterwards, so no screen size or layer carries over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ExpectNamedError.h"
#include "com/brevant/Engine.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "platform/display/Sprite.h"
#include "platform/gl/GlSurface.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;

// Named, not anonymous: the tests build in batches of one translation unit.
namespace refused_sizes {

const char* const BLINDS = "com.brevant.graphics.transitions.BlindsTransition";
const char* const PASS = "com.brevant.graphics.shaders.PostProcess";

// Sizes and counts a script gives, refused by name before a loop or an
// allocation sees them, with or without a GL context.
class RefusedSizesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        com::brevant::graphics::registerGraphicsClasses();
        Engine::screenWidth = 40;
        Engine::screenHeight = 20;
        Engine::engine = std::make_shared<Engine>();
        // The later tests run transitions for real, and this layer is where a transition shows its
        // picture.
        Engine::engine->transitionLayer = std::make_shared<platform::display::Sprite>();
    }
    void TearDown() override { Engine::resetStatics(); }
};

TEST_F(RefusedSizesTest, ScriptSizesPastTheirBoundAreRefusedNamingTheMember) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The two limits are held as integers while 1e9 and 1e300 below are floating point, so both
    // kinds of number are tried. As a width and height, INT32_MAX squared is about 4.6e18, far
    // past 32 bits.
    const rt::Dynamic intMax = std::numeric_limits<std::int32_t>::max();
    const rt::Dynamic intMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::string what;
        std::function<void()> access;
        const char* member;
    };
    auto blinds = [] { return rt::createInstance(BLINDS, {"out", 1}); };
    // The count is captured by value because the closure runs in the loop, after this call has
    // returned. It builds a new transition when it runs, so no case sees another's count.
    auto writeBlinds = [blinds](rt::Dynamic count) {
        return [blinds, count] { rt::setField(blinds(), "numBlinds", count); };
    };
    auto makeBlinds = [](rt::Dynamic count) {
        return [count] { rt::createInstance(BLINDS, {"out", 1, count}); };
    };
    auto pass = [](const char* member, rt::Dynamic w, rt::Dynamic h) {
        return [member, w, h] { rt::callMethod(rt::createInstance(PASS, {""}), member, {w, h}); };
    };
    // 8193 is one past 8192, the count the last test gets accepted, so the two together pin the
    // bound exactly.
    const std::vector<Case> cases = {
        {"numBlinds = 1e9", writeBlinds(1e9), "BlindsTransition.numBlinds"},
        {"numBlinds = INT32_MAX", writeBlinds(intMax), "BlindsTransition.numBlinds"},
        {"numBlinds = 8193", writeBlinds(8193), "BlindsTransition.numBlinds"},
        {"new BlindsTransition(out, 1, 1e300)", makeBlinds(1e300), "BlindsTransition.new"},
        {"new BlindsTransition(out, 1, 8193)", makeBlinds(8193), "BlindsTransition.new"},
        // Past the memory a pass's target may take, GL or not.
        {"createTexture(1e9, 1e9)", pass("createTexture", 1e9, 1e9), "PostProcess.createTexture"},
        {"createTexture(-1, 4)", pass("createTexture", -1, 4), "PostProcess.createTexture"},
        {"createRenderbuffer(INT32_MAX, INT32_MAX)", pass("createRenderbuffer", intMax, intMax),
         "PostProcess.createRenderbuffer"},
        {"createRenderbuffer(4, INT32_MIN)", pass("createRenderbuffer", 4, intMin), "PostProcess.createRenderbuffer"},
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wgtest::expectNamedError(c.access, c.member);
    }
    // NaN is no count at all: 0, as every integer conversion takes it.
    EXPECT_NO_THROW(writeBlinds(nan)());
    testing::internal::GetCapturedStdout();
}

// 0 or fewer blinds are a count like any other: taken, by the constructor and by a write, and the
// transition runs drawing none.
TEST_F(RefusedSizesTest, NoBlindsOrFewerAreTakenAndDrawNone) {
    const rt::Dynamic intMin = std::numeric_limits<std::int32_t>::min();
    for (const rt::Dynamic& count : {rt::Dynamic(0), rt::Dynamic(-1), intMin}) {
        for (const char* direction : {"in", "out"}) {
            SCOPED_TRACE(count.toText() + " blinds " + direction);
            rt::Ref<rt::Object> made, written;
            ASSERT_NO_THROW(made = rt::createInstance(BLINDS, {direction, 1, count}));
            ASSERT_TRUE(made);
            EXPECT_EQ(rt::getField(made, "numBlinds").toInt(), count.toInt());
            // Built with the default count and then written, so the setter is tried apart from the
            // constructor.
            written = rt::createInstance(BLINDS, {direction, 1});
            ASSERT_NO_THROW(rt::setField(written, "numBlinds", count));
            EXPECT_EQ(rt::getField(written, "numBlinds").toInt(), count.toInt());
            for (const auto& t : {made, written}) {
                rt::callMethod(t, "start", {});
                EXPECT_NO_THROW(rt::callMethod(t, "draw", {rt::Dynamic()}));
                rt::callMethod(t, "cleanup", {});
            }
        }
    }
}

TEST_F(RefusedSizesTest, ARefusedBlindCountKeepsTheOldOneAndTheTransitionRuns) {
    // 8192 is the highest count taken, and it differs from the default of 10, so a reset to the
    // default would show below.
    auto t = rt::createInstance(BLINDS, {"in", 1, 8192});
    ASSERT_TRUE(t);
    wgtest::expectNamedError([&] { rt::setField(t, "numBlinds", 1e9); }, "BlindsTransition.numBlinds");
    // The check has to come before the store: a refusal after it would leave the huge count for
    // draw to loop over.
    EXPECT_EQ(rt::getField(t, "numBlinds").toInt(), 8192);
    rt::callMethod(t, "start", {});
    EXPECT_NO_THROW(rt::callMethod(t, "draw", {rt::Dynamic()}));
    rt::callMethod(t, "cleanup", {});
}

}  // namespace refused_sizes
