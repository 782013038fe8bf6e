/*
 * Checks plain resources, animations and fonts by building them directly, without game data or a
 * game model. The animation tests share one helper and drive the frame clock with update or
 * updateAll, in steps whose size the test picks. The font test swaps out the static default font
 * and puts it back at the end, because that pointer outlives the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Animation.h"
#include "platform/media/BitmapData.h"
#include "runtime/ValueTraits.h"

using com::brevant::Engine;
using namespace com::brevant::models;
using actor::Animation;

namespace {

// Uses the frame count also as the number of frames across, with one row, so the grid is frames x
// 1. The duration list should hold one entry per frame.
std::shared_ptr<Animation> animation(int frames, bool looping, std::vector<int> durations) {
    return std::make_shared<Animation>(2, "A", 9, Animation::SimpleShapes{}, Animation::PhysicsShapes{}, looping,
                                       true, 64, 32, 0, 0, std::move(durations), frames, frames, 1, -99);
}

// The two string forms differ: a Resource prints its id, a comma and its name, so an empty name
// leaves "3,", while an ActorType prints the bare name and keeps the "4,Skater" form in sID.
TEST(ResourceTest, IdentityAndAtlasWithoutGameModel) {
    Resource r(3, "", -1);
    EXPECT_EQ(r.toString(), "3,");
    EXPECT_FALSE(r.isAtlasActive()) << "an atlas id that names no atlas";
    actor::ActorType type(4, 0, "Skater", 0, 3, {}, nullptr, 1, true, false, false);
    EXPECT_EQ(type.toString(), "Skater");
    EXPECT_EQ(type.sID, "4,Skater");
    Atlas atlas(1, "All", true, {1, 2});
    EXPECT_TRUE(atlas.active) << "an all-scenes atlas starts active";
}

// A frame gives way when the summed time exceeds its duration, not when it equals it, and the
// excess carries over. With 100 per frame and steps of 10, step 10 reaches 100 and step 11 reaches
// 110; the 10 left over makes the next change fall at step 21 rather than 22.
TEST(ResourceTest, SharedClockAdvancesOneFramePerStepPastItsDuration) {
    struct Case { int frames; bool looping; std::vector<int> durations; std::vector<int> expectedChanges; int last; };
    const Case cases[] = {
        {3, true, {100, 100, 100}, {11, 21, 31}, 0},  // changes at the 11th step, then every 10
        {2, false, {20, 20}, {3}, 1},                 // a non-looping clock stays on its last frame
        {3, true, {0, 30, 0}, {1, 4, 5}, 1},          // a zero duration shows its frame for one step
    };
    for (const Case& c : cases) {
        auto a = animation(c.frames, c.looping, c.durations);
        std::vector<int> changes;
        int shown = 0;
        for (int step = 1; step <= 35; ++step) {
            a->update(10);
            if (a->sharedFrameIndex != shown) {
                shown = a->sharedFrameIndex;
                changes.push_back(step);
            }
        }
        // Looping cases may change more often than listed, so just the leading changes are
        // compared. The min keeps the range inside the vector when too few changes happened, and
        // the shorter list then fails the comparison.
        EXPECT_EQ(std::vector<int>(changes.begin(), changes.begin() + std::min(changes.size(), c.expectedChanges.size())),
                  c.expectedChanges);
        // The last frame is checked for non-looping cases alone, since a looping clock keeps
        // moving through all 35 steps.
        if (!c.looping) {
            EXPECT_EQ(a->sharedFrameIndex, c.last);
        }
    }
}

TEST(ResourceTest, OnlyLoopingAnimationsOfSeveralFramesJoinTheSharedClock) {
    auto looping = animation(2, true, {10, 10});
    auto single = animation(1, true, {10});
    auto once = animation(2, false, {10, 10});
    auto all = Animation::animations();
    EXPECT_TRUE(all->contains(rt::toDynamic(looping)));
    EXPECT_FALSE(all->contains(rt::toDynamic(single)));
    EXPECT_FALSE(all->contains(rt::toDynamic(once)));
    // One update of 20 exceeds the first duration of 10, so the registered animation moves from
    // frame 0 to frame 1.
    Animation::updateAll(20);
    EXPECT_EQ(looping->sharedFrameIndex, 1);
}

// After its graphics are released an animation still has a bitmap, sized by its frame grid at one
// pixel per frame: 2 across and 1 down gives 2 x 1.
TEST(ResourceTest, ReleasedAnimationKeepsAPlaceholder) {
    auto a = animation(2, true, {10, 10});
    a->unloadGraphics();
    ASSERT_TRUE(a->imgData);
    EXPECT_EQ(a->imgData->width(), 2);
    EXPECT_EQ(a->imgData->height(), 1);
    auto empty = animation(0, false, {});
    empty->unloadGraphics();
    ASSERT_TRUE(empty->imgData) << "a grid of 0 frames across gets a 1 x 1 placeholder";
    EXPECT_EQ(empty->imgData->width(), 1);
}

TEST(ResourceTest, FontSpacingAndReleaseWithoutDefault) {
    auto saved = Font::defaultFont;
    // With no default font to fall back on, the new font has no glyph source and reports a height
    // of 0.
    Font::defaultFont = nullptr;
    Font font(77, 0, "F", false);
    EXPECT_FALSE(font.font);
    EXPECT_EQ(font.getHeight(), 0);
    struct Case { double in; int out; };
    // Beyond the 32-bit range the integer part clamps; what is no number counts as none.
    for (const Case& c : {Case{2.7, 2}, Case{-1.5, -1}, Case{1e300, 2147483647}, Case{-1e300, -2147483647 - 1},
                          Case{std::nan(""), 0}, Case{HUGE_VAL, 0}}) {
        // The cases show truncation towards zero, as -1.5 gives -1 and not -2. Infinity becomes 0,
        // unlike the huge finite values, which clamp.
        SCOPED_TRACE(c.in);
        font.setLetterSpacing(c.in);
        EXPECT_EQ(font.letterSpacing, c.out);
    }
    font.unloadGraphics();
    EXPECT_EQ(font.letterSpacing, 0);
    EXPECT_EQ(font.fontScale, 1);
    Font::defaultFont = saved;
}

}  // namespace
