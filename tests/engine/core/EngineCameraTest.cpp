/*
 * Checks how the engine turns camera targets, zoom, offscreen margins and a screen shake into the
 * static view fields and the HUD layer's position and scale. The fixture starts from an unzoomed
 * view of 1024 by 704 with its half sizes filled in by hand. Scene size and scale are static as
 * well, so a test sets them before it moves the camera.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Scene.h"
#include "platform/display/Sprite.h"

using com::brevant::Engine;

namespace {

class EngineCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static fields outlive the fixture, so they are reset before the view is set up and again
        // in TearDown; otherwise one test's sizes would reach the next.
        Engine::resetStatics();
        engine = std::make_shared<Engine>();
        engine->zoomMultiplier = 1;
        engine->hudLayer = std::make_shared<platform::display::Sprite>();
        Engine::screenWidth = 1024;
        Engine::screenHeight = 704;
        Engine::screenWidthHalf = 512;
        Engine::screenHeightHalf = 352;
        Engine::originalScaleX = Engine::originalScaleY = 1;
    }
    void TearDown() override { Engine::resetStatics(); }
    std::shared_ptr<Engine> engine;
};

// At scale 1 the camera is half the view minus the target, 512 - 1000 = -488, held between the
// view minus the scene, 1024 - 4000 = -2976, and 0. For the 800 wide scene that lower bound would
// be 224, and 0 wins. At scale 2 the -488 doubles to -976.
TEST_F(EngineCameraTest, ViewIsClampedToTheScene) {
    struct Case {
        int sceneW, sceneH;
        double scale, x, y, cameraX, cameraY;
    } cases[] = {
        {4000, 3000, 1, 0, 0, 0, 0},               // the scene's corner
        {4000, 3000, 1, 4000, 3000, -2976, -2296},  // the far corner
        {4000, 3000, 1, 1000, 500, -488, -148},
        {4000, 3000, 1, -1000, -500, -488, -148},   // a negative target views like its absolute value
        {800, 600, 1, 700, 500, 0, 0},               // smaller than the view: stays at the left edge
        {4000, 3000, 2, 1000, 500, -976, -296},      // scaled pixels
    };
    for (const Case& c : cases) {
        Engine::sceneWidth = c.sceneW;
        Engine::sceneHeight = c.sceneH;
        Engine::SCALE = c.scale;
        engine->moveCamera(c.x, c.y);
        EXPECT_DOUBLE_EQ(Engine::cameraX, c.cameraX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(Engine::cameraY, c.cameraY) << c.x << "," << c.y;
    }
}

// Zooms of 0 and -1 print a message and leave the zoom and the view alone. Zoom 2 halves the view,
// and the HUD layer's 0.5 cancels the screen scale of 2.
TEST_F(EngineCameraTest, ZoomShrinksTheViewAndKeepsTheHUDSize) {
    Engine::sceneWidth = 4000;
    Engine::sceneHeight = 3000;
    testing::internal::CaptureStdout();
    engine->setZoom(0);
    engine->setZoom(-1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("You cannot set Zoom less than or equal to 0"), std::string::npos);
    EXPECT_EQ(engine->zoomMultiplier, 1);
    EXPECT_EQ(Engine::screenWidth, 1024);

    engine->setZoom(2);
    EXPECT_EQ(engine->zoomMultiplier, 2);
    EXPECT_EQ(Engine::screenWidth, 512);
    EXPECT_EQ(Engine::screenHeight, 352);
    EXPECT_EQ(Engine::screenWidthHalf, 256);
    EXPECT_EQ(Engine::screenHeightHalf, 176);
    EXPECT_EQ(Engine::screenScaleX, 2);
    EXPECT_DOUBLE_EQ(engine->hudLayer->scaleX, 0.5);
}

// The multiplier is written directly, not through setZoom, so the half view is still 512 by 352
// and the HUD lands on 512 - 1000 and 352 - 500.
TEST_F(EngineCameraTest, ZoomableHUDFollowsTheView) {
    Engine::sceneWidth = 4000;
    Engine::sceneHeight = 3000;
    engine->isHUDZoomable = true;
    engine->zoomMultiplier = 2;
    engine->moveCamera(1000, 500);
    EXPECT_DOUBLE_EQ(engine->hudLayer->x, -488);
    EXPECT_DOUBLE_EQ(engine->hudLayer->y, -148);
}

// Four different values, so that two swapped sides would show.
TEST_F(EngineCameraTest, ToleranceArgumentsAreTopLeftBottomRight) {
    engine->setOffscreenTolerance(10, 20, 30, 40);
    EXPECT_EQ(Engine::paddingTop, 10);
    EXPECT_EQ(Engine::paddingLeft, 20);
    EXPECT_EQ(Engine::paddingBottom, 30);
    EXPECT_EQ(Engine::paddingRight, 40);
}

TEST_F(EngineCameraTest, ShortShakeStopsAtTheNextStep) {
    engine->scene = nullptr;
    engine->master = std::make_shared<platform::display::Sprite>();
    engine->shakeScreen(0.05, 0.005);
    EXPECT_EQ(engine->shakeTimer, 5);
    EXPECT_TRUE(engine->isShaking);
    engine->scene = std::make_shared<com::brevant::models::Scene>(1, "shake");
    // The timer stands at 5 and the step is 10, so a single update uses it up.
    engine->update(10);
    EXPECT_FALSE(engine->isShaking);
}

}  // namespace
