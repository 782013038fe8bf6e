/*
 * Runs screen transitions against a small engine with a hand-driven clock, checking their state
 * flags, what they put on the transition layer, and the pixels that result. A test starts a
 * transition, moves time on with advance, which also updates the tweens, and then looks at the
 * layer or at a rendered frame. The engine, its statics and the tweener are shared global state,
 * so the fixture resets them before and after each test. Reaching the end of a tween marks a
 * transition complete, but its display objects stay on the layer until cleanup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/transitions/CrossfadeTransition.h"
#include "com/brevant/graphics/transitions/FadeInTransition.h"
#include "com/brevant/graphics/transitions/FadeOutTransition.h"
#include "com/brevant/graphics/transitions/SlideTransition.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/tween/Tweener.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using namespace com::brevant::graphics::transitions;
using platform::display::Shape;
using platform::display::Sprite;
using platform::media::BitmapData;
using platform::tween::Tweener;

namespace {

// A 100 x 50 screen, an engine holding only its transition layer, and a
// tween clock the test moves by hand.
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The statics are cleared first, because the size, scale and engine set below would
        // otherwise be wiped again. Transitions find the layer through Engine::engine, so it must
        // be in place before one starts.
        Engine::resetStatics();
        com::brevant::graphics::registerGraphicsClasses();
        Engine::SCALE = 1;
        Engine::screenWidth = 100;
        Engine::screenHeight = 50;
        Engine::engine = std::make_shared<Engine>();
        Engine::engine->transitionLayer = layer;
        Tweener::reset();
        // The clock captures this fixture, so TearDown has to take it away again before the
        // fixture is destroyed.
        Tweener::setClock([this] { return now; });
    }
    void TearDown() override {
        Tweener::reset();
        Tweener::setClock(nullptr);
        Engine::resetStatics();
    }
    // Time is in milliseconds, while transition durations are in seconds: advance(250) is half of
    // a 0.5 transition.
    void advance(double ms) {
        now += ms;
        Tweener::update();
    }
    // Draws the layer over opaque white, so white in the result means that nothing covers that
    // pixel.
    std::shared_ptr<BitmapData> screen() {
        auto frame = BitmapData::create(100, 50, true, 0xFFFFFFFF);
        frame->draw(*layer);
        return frame;
    }
    // Two 50 x 50 squares side by side, filling the 100 x 50 screen. The two colours make a
    // sideways shift visible in single pixels.
    static std::shared_ptr<Sprite> halves(uint32_t left, uint32_t right) {
        auto s = std::make_shared<Sprite>();
        s->graphics()->beginFill(left);
        s->graphics()->drawRect(0, 0, 50, 50);
        s->graphics()->beginFill(right);
        s->graphics()->drawRect(50, 0, 50, 50);
        s->graphics()->endFill();
        return s;
    }

    double now = 1000;
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
};

TEST_F(TransitionTest, PlainTransitionLifeCycle) {
    auto zero = std::make_shared<Transition>(0);
    EXPECT_TRUE(zero->isComplete());
    EXPECT_FALSE(zero->isActive());
    auto one = rt::createInstance("com.brevant.graphics.transitions.Transition", {1});
    ASSERT_TRUE(one);
    EXPECT_FALSE(rt::callMethod(one, "isComplete", {}).toFlag());
    // The plain transition's start does not make it active; the test below therefore sets the flag
    // by hand.
    rt::callMethod(one, "start", {});
    EXPECT_FALSE(rt::callMethod(one, "isActive", {}).toFlag());

    auto t = std::make_shared<Transition>(2);
    t->active = true;
    // Active and complete are independent flags: stop completes without deactivating, reset takes
    // back completion alone, and deactivate is what ends activity.
    t->stop();
    EXPECT_TRUE(t->isActive());
    EXPECT_TRUE(t->isComplete());
    t->reset();
    EXPECT_FALSE(t->isComplete());
    EXPECT_TRUE(t->isActive());
    t->deactivate();
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(rt::createInstance("com.brevant.graphics.transitions.Transition")->className(),
              "com.brevant.graphics.transitions.Transition");
}

TEST_F(TransitionTest, FadesTweenTheCoverOpacityOverTheDurationAndCleanUp) {
    struct Case {
        const char* name;
        rt::Ref<Transition> fade;
        double from, to;
    } cases[] = {
        {"out", std::make_shared<FadeOutTransition>(0.5, 0), 0, 1},
        {"in", std::make_shared<FadeInTransition>(0.5), 1, 0},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.fade->direction.toText(), "in") << c.name;
        // Starting puts one cover on the layer, already at its first opacity before any time has
        // passed.
        c.fade->start();
        ASSERT_EQ(layer->numChildren(), 1) << c.name;
        auto cover = layer->getChildAt(0);
        EXPECT_DOUBLE_EQ(cover->alpha, c.from) << c.name;
        advance(250);
        EXPECT_NEAR(cover->alpha, 0.5, 1e-9) << c.name;
        EXPECT_FALSE(c.fade->isComplete());
        advance(250);
        EXPECT_DOUBLE_EQ(cover->alpha, c.to) << c.name;
        EXPECT_TRUE(c.fade->isComplete());
        EXPECT_TRUE(c.fade->isActive());
        if (c.to == 1) {
            EXPECT_EQ(screen()->getPixel32(99, 49), 0xFF000000u) << "colour 0 covers in opaque black";
        }
        c.fade->cleanup();
        // The second call checks that cleaning up twice does no harm.
        c.fade->cleanup();
        EXPECT_EQ(layer->numChildren(), 0) << c.name;
    }
}

TEST_F(TransitionTest, FadeMadeByNameTakesItsDefaultColour) {
    auto fade = rt::createInstance("com.brevant.graphics.transitions.FadeOutTransition", {0.1});
    ASSERT_TRUE(fade);
    // As a signed int the opaque black 0xFF000000 is -16777216, hence the cast on the expected
    // side.
    EXPECT_EQ(rt::getField(fade, "color").toInt(), static_cast<int>(0xFF000000u));
    EXPECT_EQ(rt::getField(fade, "duration").toNumber(), 0.1);
}

TEST_F(TransitionTest, CrossfadeShowsTheCapturedPictureThenNothing) {
    auto old = halves(0xFF0000, 0x0000FF);
    auto fade = std::make_shared<CrossfadeTransition>(old, 0.2);
    fade->start();
    // Changing the object afterwards does not change the captured picture.
    old->graphics()->clear();
    EXPECT_EQ(screen()->getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(screen()->getPixel32(90, 10), 0xFF0000FFu);
    advance(200);
    EXPECT_TRUE(fade->isComplete());
    // After the full 0.2 seconds the picture has faded out entirely, so the white backdrop shows
    // although the picture is still on the layer.
    EXPECT_EQ(screen()->getPixel32(10, 10), 0xFFFFFFFFu);
    fade->cleanup();
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(fade->oldImg, nullptr);
}

TEST_F(TransitionTest, SlideLeftHalfwayShowsBothHalves) {
    auto colour = std::make_shared<Shape>();
    // One sprite serves as both scenes: its look at construction becomes the old picture, and its
    // later content is the new one.
    auto scene = halves(0xFF0000, 0x0000FF);
    auto slide = std::make_shared<SlideTransition>(scene, colour, 1, "left");
    EXPECT_FALSE(slide->isComplete());
    // "left" places the new scene one screen width to the left of the old, and the pair then moves
    // right by 100 in total.
    EXPECT_EQ(slide->tx, 100);
    EXPECT_EQ(slide->newSceneMatrix.tx, -100);
    slide->start();
    EXPECT_EQ(screen()->getPixel32(10, 10), 0xFFFF0000u);
    // The next scene is drawn live.
    scene->graphics()->clear();
    scene->graphics()->beginFill(0x00FF00);
    scene->graphics()->drawRect(0, 0, 50, 50);
    scene->graphics()->beginFill(0xFFFF00);
    scene->graphics()->drawRect(50, 0, 50, 50);
    scene->graphics()->endFill();
    advance(500);
    // Redraws at the current tween position. Halfway the shift is 50, so column 25 shows the new
    // scene's column 25 - 50 + 100 = 75, yellow, and column 75 shows the old picture's column 25,
    // red.
    slide->draw(rt::Dynamic());
    auto p = screen();
    EXPECT_EQ(p->getPixel32(25, 25), 0xFFFFFF00u) << "the new scene's right half on the left";
    EXPECT_EQ(p->getPixel32(75, 25), 0xFFFF0000u) << "the old picture's left half on the right";
    advance(500);
    EXPECT_TRUE(slide->isComplete());
    slide->cleanup();
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(TransitionTest, SlideWithAnUnknownDirectionTracesAndIsComplete) {
    // "UP" is refused, so direction names are case-sensitive. The scenes can be null here because
    // a slide without a valid direction is complete at once.
    for (const char* direction : {"through", "UP", ""}) {
        testing::internal::CaptureStdout();
        auto slide = std::make_shared<SlideTransition>(nullptr, nullptr, 1, direction);
        // The message is written during construction, so capturing ends right after it; the checks
        // then print to the normal output again.
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(slide->isComplete()) << direction;
        EXPECT_NE(out.find(std::string("Invalid slide direction: ") + direction), std::string::npos) << out;
        EXPECT_EQ(slide->tx, 0);
    }
}

}  // namespace
