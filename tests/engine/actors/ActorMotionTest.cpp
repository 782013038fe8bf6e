/*
 * Covers how an actor moves, is drawn and meets the pointer. Motion comes from speeds and pushes,
 * from tweens on a clock the test controls, and from the smoothing that lets the drawn position
 * trail the real one. Pointer tests set the static Input fields by hand and ask whether the actor
 * or region is under them. The remaining tests switch animations, which also swaps the size and
 * collision mask, and reorder views in their container. Tweens need two calls in order:
 * Tweener::update() advances them, then updateTweenProperties() carries the values to the actor.
 */
#include "engine/actors/ActorFixture.h"
#include "com/brevant/graphics/BitmapAnimation.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "runtime/Reflect.h"
#include "runtime/ValueTraits.h"

#include "com/brevant/Input.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "platform/media/BitmapData.h"

using com::brevant::Input;
using com::brevant::models::scene::layers::RegularLayer;

namespace {

class ActorMotionTest : public ActorFixture {
protected:
    // Input and the tween clock are static and would carry over into the next test. The clocks set
    // here also read a local variable of the test by reference, so they must be dropped once it
    // ends.
    void TearDown() override {
        Input::mouseX = Input::mouseY = 0;
        Input::mouseDown = Input::mousePressed = Input::mouseReleased = false;
        Input::mouseUp = true;
        platform::tween::Tweener::setClock(nullptr);
        ActorFixture::TearDown();
    }
};

TEST_F(ActorMotionTest, PlacementSpeedsAndAngles) {
    auto a = actor(1, 3, 0, 0, 33, 20);
    a->resetReal(100.4, 50);
    // Half of the odd width 33 is taken as 16, so the left edge is 100.4 - 16 = 84.4; without the
    // false argument getX() rounds that to 84.
    EXPECT_DOUBLE_EQ(a->getX(false), 84.4);
    EXPECT_EQ(a->getX(), 84);
    // The direction is first cut to length 1, giving (0.6, 0.8), and a force of 100 then adds a
    // speed of 1 along it.
    a->push(3, 4, 100);
    EXPECT_DOUBLE_EQ(a->xSpeed, 0.6);
    EXPECT_DOUBLE_EQ(a->ySpeed, 0.8);
    // A zero direction has no length to divide by, so the push is ignored and the speed stays.
    a->push(0, 0, 5);
    EXPECT_DOUBLE_EQ(a->xSpeed, 0.6);
    // Passing false means degrees; the default is radians, so setAngle(1) below is about 57.3
    // degrees.
    a->setAngle(90, false);
    EXPECT_DOUBLE_EQ(a->getAngle(), 90 * 0.01745329251994278);
    a->setAngle(1);
    EXPECT_DOUBLE_EQ(a->realAngle, 57.29577951308402);
    a->applyTorque(5);
    // A positive torque lowers rSpeed, so the sign turns round between the two.
    EXPECT_DOUBLE_EQ(a->rSpeed, -5);
    a->disableRotation();
    a->applyTorque(5);
    EXPECT_DOUBLE_EQ(a->rSpeed, -5);
    a->internalUpdate(10, false);
    EXPECT_EQ(a->realAngle, 0) << "a fixed actor keeps its angle at 0";
    EXPECT_EQ(a->rSpeed, 0);
    a->setOriginPoint(0, 0);
    EXPECT_EQ(a->getX(), 84) << "moving the origin does not move the picture";
}

TEST_F(ActorMotionTest, SmoothMotionCatchesUpByTheTable) {
    struct Case {
        // A gap of 2 is closed at once, 5 moves by 3, and 30 by 9.9, which is 0.33 of it. A gap of
        // 100000 is jumped in one go, and negative gaps mirror positive ones.
        double distance, moved;
    } cases[] = {{2, 2}, {5, 3}, {30, 9.9}, {-30, -9.9}, {-5, -3}, {100000, 100000}};
    for (const auto& c : cases) {
        auto a = actor(1, 3, 0, 0, 10, 10);
        a->enableSmoothMotion();
        // Brings the drawn position level with the real one first, so that the gap measured
        // afterwards is exactly the distance added to realX.
        a->updateDrawingMatrix();
        double start = a->drawX;
        a->realX += c.distance;
        a->updateDrawingMatrix();
        EXPECT_NEAR(a->drawX - start, c.moved, 1e-9) << "distance " << c.distance;
        a->destroy();
    }
}

TEST_F(ActorMotionTest, SpinByTweensInDegreesFromTheCurrentAngle) {
    double now = 0;
    platform::tween::Tweener::setClock([&] { return now; });
    auto a = actor(1, 3, 0, 0, 10, 10);
    a->setAngle(30, false);
    a->spinBy(90, 1);
    EXPECT_EQ(a->activeAngleTweens, 1);
    // The clock counts milliseconds and the duration is in seconds, so this is halfway: 30 + 90 /
    // 2 = 75.
    now = 500;
    platform::tween::Tweener::update();
    a->updateTweenProperties();
    EXPECT_NEAR(a->realAngle, 75, 1e-9);
    now = 1000;
    platform::tween::Tweener::update();
    // No updateTweenProperties() call comes before this check: finishing a tween writes the final
    // angle, 30 + 90, to the actor by itself.
    EXPECT_NEAR(a->realAngle, 120, 1e-9);
    EXPECT_EQ(a->activeAngleTweens, 0);
    a->moveTo(50, 0, 1);
    a->cancelTweens();
    // Well past the end of the cancelled move, so a tween that was still running would have put
    // the actor at 50.
    now = 3000;
    platform::tween::Tweener::update();
    a->updateTweenProperties();
    EXPECT_EQ(a->getX(), 0) << "a cancelled move leaves the actor where it is";
}

// A second move replaces the first from wherever the actor stands; the count of started moves
// only drops, to 0, when the move that is left completes.
TEST_F(ActorMotionTest, OverlappingMovesEndTogether) {
    double now = 0;
    platform::tween::Tweener::setClock([&] { return now; });
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto advance = [&](double to) {
        now = to;
        platform::tween::Tweener::update();
        a->updateTweenProperties();
    };
    a->moveTo(100, 0, 1);
    advance(500);
    EXPECT_NEAR(a->getX(false), 50, 1e-9);
    // Starts from (50, 0) at 500 ms and ends at 1500 ms. Halfway, at 1000 ms, the actor is at (25,
    // 50), which is also when the first move would have finished.
    a->moveTo(0, 100, 1);
    EXPECT_EQ(a->activePositionTweens, 2);
    advance(1000);
    EXPECT_EQ(a->activePositionTweens, 2) << "the replaced move never completes";
    EXPECT_NEAR(a->getX(false), 25, 1e-9);
    EXPECT_NEAR(a->getY(false), 50, 1e-9);
    advance(1500);
    EXPECT_EQ(a->activePositionTweens, 0);
    EXPECT_NEAR(a->getX(false), 0, 1e-9);
    EXPECT_NEAR(a->getY(false), 100, 1e-9);
}

// Each step hands the mouse-over listeners the pointer's state: 1 on entering, 2 while resting,
// 3 in the step of a press, 4 while held, 5 in the step of the release, -1 on leaving, then 0.
// A region counts its left and top edges as inside, and without listeners keeps its state.
TEST_F(ActorMotionTest, MouseOverListenersFollowThePointerAndButton) {
    // The pointer test takes the scroll factors from the actor's layer, so a layer table has to
    // exist even in a test that does not scroll.
    engine->layers = std::make_shared<Engine::ObjectTable>();
    engine->layers->set(0, RegularLayer::create(0, "L", 0, 1, 1, 1, "NORMAL"));
    auto a = actor(1, 3, 100, 50, 40, 20);
    std::vector<int> heard;
    a->mouseOverListeners->push(rt::Dynamic(rt::Function([&](const rt::Args& v) {
        heard.push_back(v[0].toInt());
        return rt::Dynamic();
    })));
    // The box runs from 100 to 140 across and 50 to 70 down, so x = 110 is inside and 300 outside.
    // The pressed and released flags last for a single step, while down stays set between them.
    struct Step {
        double mx;
        bool pressed, down, released;
    } steps[] = {{110, false, false, false}, {110, false, false, false}, {110, false, false, false},
                 {110, true, true, false},   {110, false, true, false},  {110, false, false, true},
                 {110, false, false, false}, {300, false, false, false}, {300, false, false, false}};
    Input::mouseY = 55;
    for (const Step& s : steps) {
        Input::mouseX = s.mx;
        Input::mousePressed = s.pressed;
        Input::mouseDown = s.down;
        Input::mouseUp = !s.down;
        Input::mouseReleased = s.released;
        a->innerUpdate(10, false);
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2, 3, 4, 5, 2, -1, 0}));

    // At (10, 5) metres, 40 x 20: its box runs from (100, 50) to (140, 70).
    auto region = com::brevant::models::Region::create(engine.get(), 10, 5, rt::Dynamic(),
                                                       platform::geom::Rectangle(0, 0, 40, 20));
    made.push_back(region);
    struct Case {
        double mx, my;
        bool over;
    } cases[] = {{100, 50, true}, {139.5, 69.5, true}, {140, 50, false}, {100, 70, false}, {99.9, 50, false}};
    // Half a pixel inside the far corner still counts, but 140 and 70 themselves are outside, so
    // regions that share an edge do not both claim it.
    for (const Case& c : cases) {
        Input::mouseX = c.mx;
        Input::mouseY = c.my;
        EXPECT_EQ(region->isMouseOver(), c.over) << c.mx << "," << c.my;
    }
    Input::mouseX = 110;
    Input::mouseY = 55;
    // The pointer is inside the region here, so the state stays 0 only because nobody listens.
    region->innerUpdate(10, false);
    EXPECT_EQ(region->mouseState, 0) << "no listener, no state";
}

TEST_F(ActorMotionTest, PointerTestFollowsScaleScrollAndRotation) {
    engine->layers = std::make_shared<Engine::ObjectTable>();
    auto layer = RegularLayer::create(0, "L", 0, 1, 1, 1, "NORMAL");
    engine->layers->set(0, layer);
    auto a = actor(1, 3, 100, 50, 40, 20);
    // The origin is the centre of the 40 x 20 picture, (120, 60) on screen, and both scaling and
    // rotation turn about it.
    a->currOrigin = platform::geom::Point(20, 10);
    // At scale 2 the box spans 80 to 160 by 40 to 80. A camera at -200 with factor 0.5 shifts the
    // picture by -100, so it starts at x = 0. Turned by 90 degrees it spans 110 to 130 by 40 to
    // 80, which holds (125, 75) but not (100, 50).
    struct Case {
        const char* what;
        double scale, scroll, camera, rotation, mx, my;
        bool over;
    } cases[] = {
        {"corner", 1, 1, 0, 0, 100, 50, true},
        {"right edge", 1, 1, 0, 0, 140, 50, false},
        {"bottom edge", 1, 1, 0, 0, 100, 70, false},
        {"scale 2 grows about the centre", 2, 1, 0, 0, 80, 40, true},
        {"scale 2 right edge", 2, 1, 0, 0, 160, 79, false},
        {"scroll 0.5 shifts by half the camera", 1, 0.5, -200, 0, 0, 55, true},
        {"scroll 0.5, outside", 1, 0.5, -200, 0, 100, 55, false},
        {"rotation 90 turns the pointer back", 1, 1, 0, 90, 125, 75, true},
        {"rotation 90, outside", 1, 1, 0, 90, 100, 50, false},
    };
    // Each row sets every value it depends on, so nothing from the row before remains in force.
    for (const auto& c : cases) {
        a->view->scaleX = a->view->scaleY = c.scale;
        a->view->rotation = c.rotation;
        layer->scrollFactorX = layer->scrollFactorY = c.scroll;
        Engine::cameraX = c.camera;
        Input::mouseX = c.mx;
        Input::mouseY = c.my;
        EXPECT_EQ(a->isMouseOver(), c.over) << c.what;
    }
}

TEST_F(ActorMotionTest, AnimationsCutFramesAndSwitchingRestartsAndSwapsTheMask) {
    auto a = actor(1, 0, 0, 0, 10, 10);
    auto image = platform::media::BitmapData::create(20, 30, true, 0xFF00FF00);
    std::vector<std::shared_ptr<com::brevant::models::collision::Mask>> walkShapes{std::make_shared<Hitbox>(4, 6, 1, 2)};
    // Two columns and three rows cut the 20 x 30 image into 10 x 10 frames. Only five of the six
    // cells are frames, so the last cell is left out.
    a->addAnim(1, "walk", rt::Dynamic(rt::Ref<rt::Object>(image)), 5, 2, 3, 5, 5, {100, 100, 100, 100, 100}, true,
               &walkShapes);
    a->addAnim(2, "run", rt::Dynamic(), 1, 1, 1, 0, 0, {100}, true, nullptr);
    auto walk = a->animationMap->get("walk").objectAs<com::brevant::graphics::SheetAnimation>();
    ASSERT_TRUE(walk);
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < walk->tilesheet->numTiles(); ++i)
        corners.emplace_back(walk->tilesheet->getTileRect(i).x, walk->tilesheet->getTileRect(i).y);
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}}));
    auto run = a->animationMap->get("run").objectAs<com::brevant::graphics::SheetAnimation>();
    EXPECT_EQ(run->frameWidth, 16) << "a missing image gives the white placeholder";
    EXPECT_FALSE(run->looping);
    // Switching also replaces the 10 x 10 box from the fixture by the mask made from walkShapes,
    // and HITBOX has to follow so that both name the same mask.
    a->switchAnimation("walk");
    EXPECT_EQ(a->cacheWidth, 10);
    EXPECT_EQ(a->_mask, a->shapeMap->get("walk").objectAs<Masklist>());
    EXPECT_EQ(a->HITBOX, a->_mask);
    a->setCurrentFrame(3);
    a->switchAnimation("walk");
    EXPECT_EQ(a->getCurrentFrame(), 3) << "switching to the shown animation does not reset it";
    // Leaving for another animation and coming back starts "walk" from frame 0, where the repeated
    // switch above kept frame 3.
    a->switchAnimation("run");
    a->switchAnimation("walk");
    EXPECT_EQ(a->getCurrentFrame(), 0);
    // The last child is drawn on top, so the shown animation has to be at the end of the view's
    // list.
    EXPECT_EQ(a->view->getChildAt(a->view->numChildren() - 1), walk->display());
}

TEST_F(ActorMotionTest, DrawingOrderWithinALayerIsClamped) {
    auto container = std::make_shared<platform::display::Sprite>();
    auto a = actor(1, 3, 0, 0, 4, 4), b = actor(2, 3, 0, 0, 4, 4), c = actor(3, 3, 0, 0, 4, 4);
    // The order is that of the views in their container. Three children allow the indexes 0 to 2,
    // and moves beyond either end stop there.
    for (auto& x : {a, b, c}) container->addChild(x->view);
    a->setZIndex(1000);
    EXPECT_EQ(a->getZIndex(), 2);
    a->setZIndex(-5);
    EXPECT_EQ(a->getZIndex(), 0);
    a->moveDown();
    EXPECT_EQ(a->getZIndex(), 0);
    c->moveUp();
    EXPECT_EQ(c->getZIndex(), 2);
    a->moveToTop();
    EXPECT_EQ(a->getZIndex(), 2);
    c->moveToBottom();
    EXPECT_EQ(c->getZIndex(), 0);
}

// An actor shows any animation object: a bitmap animation added under a name is
// switched to, sized, stepped and redrawn like the sheet animations it cuts itself.
TEST_F(ActorMotionTest, ABitmapAnimationIsShownSteppedAndRedrawn) {
    auto a = actor(1, 0, 0, 0, 10, 10);
    auto sheet = platform::media::BitmapData::create(20, 10, true, 0xFFFF0000);
    // The left frame is red and the right one blue, so a single pixel tells which frame is shown.
    sheet->fillRect(platform::geom::Rectangle(10, 0, 10, 10), 0xFF0000FF);
    auto flash = com::brevant::graphics::BitmapAnimation::create(
        sheet, 2, 2, 1, com::brevant::graphics::SheetAnimation::durationList({100, 100}), true, nullptr);
    rt::Dynamic value = rt::toDynamic(flash);
    rt::callMethod(rt::Ref<rt::Object>(a), "addAnimation", {"flash", value});
    a->addAnimation("number", rt::Dynamic(5));  // not an animation: ignored
    EXPECT_FALSE(a->animationMap->exists("number"));
    a->switchAnimation("flash");
    EXPECT_EQ(a->getAnimation(), "flash");
    EXPECT_EQ(rt::getField(rt::Ref<rt::Object>(a), "currAnimation"), value);
    EXPECT_EQ(a->cacheWidth, 10);
    EXPECT_EQ(a->cacheHeight, 10);
    EXPECT_EQ(a->view->getChildAt(a->view->numChildren() - 1), flash->display());
    EXPECT_EQ(a->getNumFrames(), 2);
    EXPECT_EQ(flash->getCurrentImage()->getPixel32(0, 0), 0xFFFF0000u);
    // Each frame lasts 100 ms, so 150 ms falls within the second one.
    a->currAnimation->update(150);
    EXPECT_EQ(a->getCurrentFrame(), 1);
    // Stepping only marks the picture as out of date; the pixels follow when refreshSheet()
    // redraws it and clears the mark.
    ASSERT_TRUE(flash->needsBitmapUpdate());
    engine->refreshSheet(a);
    EXPECT_FALSE(flash->needsBitmapUpdate());
    auto shown = a->getCurrentImage().objectAs<platform::media::BitmapData>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getPixel32(0, 0), 0xFF0000FFu);
    a->disableActorDrawing();
    EXPECT_FALSE(flash->visible);
    a->enableActorDrawing();
    EXPECT_TRUE(flash->visible);
}

}  // namespace
