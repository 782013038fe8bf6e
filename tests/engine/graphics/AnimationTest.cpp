/*
 * Tests the two frame animations, SheetAnimation over a tilesheet and BitmapAnimation over one
 * picture, and the table of blend names. Helpers build small sheets whose frames differ in colour,
 * so a pixel tells which frame was shown. The tests drive update, setFrame and reset and check
 * frame, timer and finished flag, then call updateBitmap and check the pixels. Others cover
 * duration lists shared between animations, timing shared through a model, and the values that
 * draw passes to the canvas.
 */
#include <gtest/gtest.h>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/BitmapAnimation.h"
#include "com/brevant/graphics/BlendModes.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/models/actor/Animation.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/system/FileSystem.h"

using com::brevant::Engine;
using com::brevant::graphics::BitmapAnimation;
using com::brevant::graphics::BlendModes;
using com::brevant::graphics::SheetAnimation;
using platform::media::BitmapData;

namespace {

// A sheet of n frames in one row, each w x h and filled with colour 0xFF000000 + frame + 1.
std::shared_ptr<platform::display::Tilesheet> sheet(int n, int w = 2, int h = 2) {
    auto image = BitmapData::create(w * n, h, true, 0);
    // The tilesheet takes the picture before it is filled, so the frames show their colours only
    // because both use the same pixels.
    auto tiles = std::make_shared<platform::display::Tilesheet>(image);
    for (int i = 0; i < n; ++i) {
        image->fillRect(platform::geom::Rectangle(i * w, 0, w, h), 0xFF000000u + i + 1);
        tiles->addTileRect(platform::geom::Rectangle(i * w, 0, w, h));
    }
    return tiles;
}

std::shared_ptr<SheetAnimation> anim(std::vector<int> durations, bool looping,
                                     std::shared_ptr<com::brevant::models::actor::Animation> model = nullptr) {
    // With no durations the sheet still gets one frame, which keeps the picture from being created
    // with no width.
    auto a = SheetAnimation::create(sheet(std::max<int>(durations.size(), 1)), SheetAnimation::durationList(durations), 2,
                                    2, looping, model);
    a->framesAcross = 8;
    return a;
}

// One action and the state expected after it. The value is the elapsed time for Update and the
// frame index for SetFrame; Reset ignores it.
struct Step {
    enum Kind { Update, SetFrame, Reset } kind;
    double value;
    int frame;
    double timer;
    bool finished;
};

// A frame ends only when the timer goes above its duration, and the surplus carries over: 150
// against 100 gives frame 1 with 50 left. One call moves one frame at most, so 1000 leaves 900.
// Past the last frame a looping animation returns to 0, while the other stays there and is
// finished. setFrame and reset clear the timer and that flag, and an index out of range shows
// frame 0.
TEST(SheetAnimationTest, FrameRules) {
    struct Case {
        const char* what;
        std::vector<int> durations;
        bool looping;
        std::vector<Step> steps;
    } cases[] = {
        {"looping", {100, 100}, true,
         {{Step::Update, 150, 1, 50, false}, {Step::Update, 40, 1, 90, false}, {Step::Update, 20, 0, 10, false}}},
        {"not looping", {100, 100}, false,
         {{Step::Update, 150, 1, 50, false}, {Step::Update, 50, 1, 100, false}, {Step::Update, 1, 1, 1, true},
          {Step::SetFrame, 0, 0, 0, false}, {Step::Update, 101, 1, 1, false}}},
        {"one frame a call", {100, 100, 100}, true, {{Step::Update, 1000, 1, 900, false}}},
        {"equal time stays", {100, 100}, true, {{Step::Update, 100, 0, 100, false}}},
        {"no frames only counts", {}, true, {{Step::Update, 500, 0, 500, false}}},
        {"out of range shows frame 0", {100, 100, 100}, false,
         {{Step::SetFrame, 2, 2, 0, false}, {Step::SetFrame, -1, 0, 0, false}, {Step::SetFrame, 2, 2, 0, false},
          {Step::SetFrame, 3, 0, 0, false}}},
        {"reset", {100, 100}, false,
         {{Step::Update, 150, 1, 50, false}, {Step::Update, 60, 1, 10, true}, {Step::Reset, 0, 0, 0, false}}},
    };
    for (const auto& c : cases) {
        auto a = anim(c.durations, c.looping);
        // The count follows the durations, not the sheet: the empty list gives 0 although its
        // sheet has one tile.
        EXPECT_EQ(a->getNumFrames(), static_cast<int>(c.durations.size())) << c.what;
        int n = 0;
        // Steps build on one another; each starts from the state the last one left.
        for (const auto& s : c.steps) {
            if (s.kind == Step::Update) a->update(s.value);
            if (s.kind == Step::SetFrame) a->setFrame(static_cast<int>(s.value));
            if (s.kind == Step::Reset) a->reset();
            EXPECT_EQ(a->getCurrentFrame(), s.frame) << c.what << " step " << n;
            EXPECT_DOUBLE_EQ(a->timer, s.timer) << c.what << " step " << n;
            EXPECT_EQ(a->isFinished(), s.finished) << c.what << " step " << n;
            ++n;
        }
    }
}

TEST(SheetAnimationTest, DurationsBecomeTheAnimationsOwn) {
    auto shared = SheetAnimation::durationList({100, 100, 100});
    auto a = SheetAnimation::create(sheet(3), shared, 2, 2, true, nullptr);
    auto b = SheetAnimation::create(sheet(3), shared, 2, 2, true, nullptr);
    // Until one of them is changed, both animations hold the very list they were given.
    EXPECT_EQ(a->getFrameDurations(), b->getFrameDurations());
    // Index 5 is past the three frames, so no duration changes, yet the animation already takes a
    // list of its own.
    a->setFrameDuration(5, 40);
    EXPECT_TRUE(a->individualDurations);
    EXPECT_NE(a->getFrameDurations(), shared);
    EXPECT_EQ(a->getFrameDurations()->get(0), rt::Dynamic(100));
    a->setFrameDuration(1, 40);
    EXPECT_EQ(a->getFrameDurations()->get(1), rt::Dynamic(40));
    // The write went to the copy, so the other animation, still on the shared list, keeps 100.
    EXPECT_EQ(shared->get(1), rt::Dynamic(100));
    // A single number sets each frame's duration and keeps the count of three, again on a copy.
    b->setFrameDurations(7);
    EXPECT_EQ(b->getFrameDurations()->length(), 3);
    EXPECT_EQ(b->getFrameDurations()->get(2), rt::Dynamic(7));
    EXPECT_EQ(shared->get(2), rt::Dynamic(100));
    // A list of its own emptied, as a script may by name: the next duration starts a list anew.
    a->durations = nullptr;
    // Index 0 lies outside the new, empty list, so nothing is stored and the length stays 0.
    a->setFrameDuration(0, 40);
    EXPECT_EQ(a->getFrameDurations()->length(), 0);
}

TEST(SheetAnimationTest, SynchronisedLoopingFollowsTheModel) {
    auto model = std::make_shared<com::brevant::models::actor::Animation>(
        1, "m", 0, com::brevant::models::actor::Animation::SimpleShapes{},
        com::brevant::models::actor::Animation::PhysicsShapes{}, true, true, 4, 2, 0, 0, std::vector<int>{100, 100}, 2,
        2, 1, 0);
    model->sharedFrameIndex = 1;
    model->sharedTimer = 30;
    auto looping = anim({100, 100}, true, model);
    // The 5000 has no effect: frame 1 and timer 30 are taken from the model, which keeps
    // animations of one model in step.
    looping->update(5000);
    EXPECT_EQ(looping->getCurrentFrame(), 1);
    EXPECT_DOUBLE_EQ(looping->timer, 30);
    EXPECT_TRUE(looping->needsBitmapUpdate());
    // The same model, but without looping the animation keeps its own clock: 150 moves it to frame
    // 1 with 50 left, not to the model's 30.
    auto once = anim({100, 100}, false, model);
    once->update(150);
    EXPECT_EQ(once->getCurrentFrame(), 1);
    EXPECT_DOUBLE_EQ(once->timer, 50);
    // Setting a frame on a synchronised animation also writes it to the model; otherwise the next
    // update would bring the old frame back.
    looping->setFrame(0);
    EXPECT_EQ(model->sharedFrameIndex, 0);
}

TEST(SheetAnimationTest, PicturesAndBlends) {
    auto a = anim({100, 100, 100}, true);
    a->setFrame(2);
    a->updateBitmap();
    auto frame = BitmapData::create(2, 2, true, 0);
    // Drawing respects the animation's position, so it is zeroed to put the frame over the whole 2
    // x 2 target.
    a->x = a->y = 0;
    frame->draw(*a);
    EXPECT_EQ(frame->getPixel32(1, 1), 0xFF000003u);
    auto image = a->getCurrentImage();
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->getPixel32(0, 0), 0xFF000003u);
    // getBitmap gives the whole sheet, unlike getCurrentImage, which gives a picture of one
    // frame's size.
    EXPECT_EQ(a->getBitmap(), a->tilesheet->image());

    // Only the exact upper-case names change the blend.
    auto dst = BitmapData::create(2, 2, true, 0xFF101010);
    for (const char* name : {"add", "ADD"}) {
        a->blendName = name;
        a->updateBitmap();
        // A fresh copy for each name, so the second blend does not start from the first one's
        // result.
        auto target = dst->clone();
        target->draw(*a);
        // Adding gives 0x10 + 0x03 = 0x13 in blue and leaves red and green at 0x10. Without a
        // blend the opaque frame simply replaces the background.
        uint32_t want = std::string(name) == "ADD" ? 0xFF101013u : 0xFF000003u;
        EXPECT_EQ(target->getPixel32(0, 0), want) << name;
    }
}

TEST(BitmapAnimationTest, FramesAreCutFromTheSheet) {
    auto image = BitmapData::create(100, 40, true, 0);
    image->fillRect(platform::geom::Rectangle(33, 20, 33, 20), 0xFF00FF00);
    // Six frames in 3 columns and 2 rows: 100 / 3 is cut down to 33 and 40 / 2 is 20, so the last
    // pixel column belongs to no frame.
    auto a = BitmapAnimation::create(image, 6, 3, 2, SheetAnimation::durationList({1, 1, 1, 1, 1, 1}), true, nullptr);
    EXPECT_EQ(a->frameWidth, 33);
    EXPECT_EQ(a->frameHeight, 20);
    EXPECT_FALSE(a->isFinished());
    auto picture = a->getCurrentImage();
    EXPECT_EQ(picture->getPixel32(0, 0), 0u);
    // Frame 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so its corner is at 33, 20, where the
    // green block was painted.
    a->setFrame(4);
    EXPECT_TRUE(a->needsBitmapUpdate());
    a->updateBitmap();
    // updateBitmap repaints the same picture object, so a caller that holds it sees the new frame.
    EXPECT_EQ(a->getCurrentImage(), picture);
    EXPECT_DOUBLE_EQ(a->region.x, 33);
    EXPECT_DOUBLE_EQ(a->region.y, 20);
    EXPECT_EQ(picture->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(picture->getPixel32(32, 19), 0xFF00FF00u);

    auto single = BitmapAnimation::create(image, 1, 1, 1, SheetAnimation::durationList({100}), false, nullptr);
    // One frame without looping has nothing left to play and counts as finished from the start,
    // until reset clears the flag.
    EXPECT_TRUE(single->isFinished());
    single->reset();
    EXPECT_FALSE(single->isFinished());
}

// Columns come from data or a write by name: the largest count and none at all still cut a frame.
TEST(BitmapAnimationTest, ExtremeColumnCountsCutAFrame) {
    auto image = BitmapData::create(100, 40, true, 0);
    auto wide = BitmapAnimation::create(image, 2, 2147483647, 2147483647, SheetAnimation::durationList({1, 1}), true,
                                        nullptr);
    // 100 divided by the largest int is 0 in whole numbers.
    EXPECT_EQ(wide->frameWidth, 0);
    EXPECT_LT(wide->x, 0);
    // With no columns, finding the column of frame 1 by a plain remainder would divide by zero;
    // the cut is expected at the left edge instead.
    wide->across = 0;
    wide->setFrame(1);
    wide->updateBitmap();
    EXPECT_DOUBLE_EQ(wide->region.x, 0);
}

TEST(BitmapAnimationTest, DrawPassesPositionAngleAndTheCanvasAlpha) {
    auto previous = platform::system::FileSystem::workingDirectory();
    platform::system::FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo");
    Engine::resetStatics();
    auto g = std::make_shared<com::brevant::graphics::G>();
    auto canvas = std::make_shared<platform::display::Sprite>();
    g->setTarget(canvas->graphics(), canvas);
    g->alpha = 0.5;
    auto a = BitmapAnimation::create(BitmapData::create(4, 4), 1, 1, 1, SheetAnimation::durationList({1}), true, nullptr);
    a->draw(g, 3, 4, 0, 0.1);
    // The values are x, y, tile 0 and alpha. The alpha is the canvas's 0.5, not the 0.1 passed to
    // draw.
    EXPECT_EQ(g->data, (std::vector<double>{3, 4, 0, 0.5}));
    a->draw(g, 3, 4, 0.5, 0.1);
    // An angle other than zero adds one more value. The list holds only this draw, so the earlier
    // values were replaced and not extended.
    EXPECT_EQ(g->data, (std::vector<double>{3, 4, 0, 0.5, 0.5}));
    // Put back by hand, as this test has no fixture. The checks above are EXPECTs, which do not
    // leave the test early, so this line is reached even when one fails.
    platform::system::FileSystem::setWorkingDirectory(previous);
}

TEST(BlendModesTest, ExactNamesOnly) {
    struct Case {
        const char* name;
        std::optional<platform::media::BlendMode> mode;
    } cases[] = {{"hardlight", platform::media::BlendMode::HARDLIGHT},
                 {"normal", platform::media::BlendMode::NORMAL},
                 {"subtract", platform::media::BlendMode::SUBTRACT},
                 {"hard light", std::nullopt},
                 {"HARDLIGHT", std::nullopt},
                 {"layer", std::nullopt},
                 {"", std::nullopt}};
    // A name that is not in the table gives no mode at all rather than the normal one. The table's
    // names are lower case, whereas the sheet animation above answers to "ADD".
    for (const auto& c : cases) EXPECT_EQ(BlendModes::get(c.name), c.mode) << c.name;
    EXPECT_EQ(BlendModes::stringBlendMap()->keys().size(), 13u);
}

}  // namespace
