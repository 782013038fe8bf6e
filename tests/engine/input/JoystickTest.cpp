/*
 * Exercises the on-screen joystick with begin, move and end calls at chosen points, then reads
 * distance, direction, centre and radius through the statics that take a joystick id. The fixture
 * serves images of fixed size, because the radii and the travel of the knob follow from them.
 * Joysticks live in a static map, so the fixture resets it around each test, and the stick helper
 * fetches the object behind an id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Universal.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/Joystick.h"
#include "platform/display/Bitmap.h"
#include "platform/media/BitmapData.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"

using com::brevant::Engine;
using com::brevant::models::Joystick;

namespace {

// Serves the two joystick images at fixed sizes.
class JoystickImages : public platform::system::AssetLibrary {
public:
    // An id outside the two images has size 0 and so counts as missing.
    bool exists(const std::string& id, Kind) const override { return size(id) > 0; }
    std::shared_ptr<platform::media::BitmapData> getBitmapData(const std::string& id) override {
        return platform::media::BitmapData::create(size(id), size(id));
    }
    static int size(const std::string& id) {
        if (id == "assets/data/outer-joystick.png") return 200;
        if (id == "assets/data/inner-joystick.png") return 80;
        return 0;
    }
};

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        Joystick::resetStatics();
        // Scales of 1 and offsets of 0 make stage positions equal joystick positions, so the
        // distances below can be worked out directly.
        Engine::SCALE = 1;
        Engine::screenScaleX = Engine::screenScaleY = 1;
        Engine::screenOffsetX = Engine::screenOffsetY = 0;
        engine = std::make_shared<Engine>();
        engine->root = std::make_shared<Universal>();
        Engine::engine = engine;
        platform::system::Assets::registerLibrary("default", std::make_shared<JoystickImages>());
        // Emptying the cache makes the images come from the library just registered.
        platform::system::Assets::clearCache();
    }
    void TearDown() override {
        platform::system::Assets::unregisterAll();
        Joystick::resetStatics();
        Engine::resetStatics();
    }
    static rt::Ref<Joystick> stick(int id) { return Joystick::joystickMap->get(id).objectAs<Joystick>(); }

    rt::Ref<Engine> engine;
};

TEST_F(JoystickTest, FixedCentreDistanceDirectionAndRim) {
    Joystick::addJoystick(1, 300, 400);
    auto j = stick(1);
    ASSERT_TRUE(j);
    // The outer radius is half of the 200 wide image. The inner one is that 100 less half of the
    // 80 wide knob, which gives 60.
    EXPECT_EQ(j->outerRadius, 100);
    EXPECT_EQ(j->innerRadius, 60);
    EXPECT_EQ(Joystick::getJoystickRadius(1), 60);  // the default flag asks for the inner radius
    // The knob can travel 100 - 60 = 40, so a touch 30 to the right reads 30 / 40 = 0.75. Straight
    // right is reported as 360, not 0.
    j->onBegin(330, 400, 0);
    EXPECT_NEAR(Joystick::getJoystickDisDir(1), 0.75, 1e-9);
    EXPECT_NEAR(Joystick::getJoystickDisDir(1, false), 360, 1e-6);
    // A touch 70 away is past the travel of 40, so the distance stops at 1.
    j->onMove(370, 400, 0);
    EXPECT_NEAR(Joystick::getJoystickDisDir(1), 1, 1e-9);
    EXPECT_NEAR(j->innerImage->x + 40, 340, 1e-6);  // the knob stops at the rim, 40 right
    j->onMove(300, 430, 0);
    EXPECT_NEAR(Joystick::getJoystickDisDir(1, false), 90, 1e-6);  // straight down
    j->onEnd(0, 0, 0);
    EXPECT_FALSE(Joystick::isJoystickPressed(1));
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
}

TEST_F(JoystickTest, TouchOutsideTheRingIsNotTrackedButLooksPressed) {
    Joystick::addJoystick(1, 300, 400);
    Joystick::setJoystickAlpha(1, true, 0.4, false);
    auto j = stick(1);
    // The point is 120 from the centre, beyond the radius of 100. No touch id is taken, yet the
    // pressed state and the pressed alpha still apply.
    j->onBegin(420, 400, 7);
    EXPECT_EQ(j->joystickTouchID, -1);
    EXPECT_TRUE(Joystick::isJoystickPressed(1));
    EXPECT_DOUBLE_EQ(j->outerImage->alpha, 0.4);
    j->onMove(330, 400, 7);  // not the tracked touch
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
}

TEST_F(JoystickTest, ShowWherePressedJumpsToTheTouchInsideItsRegion) {
    // The region starts at (0, 300) and is 500 wide and 404 high. The final true keeps the
    // joystick hidden until it is pressed.
    Joystick::addJoystick(2, 0, 0, Joystick::showWherePressed, 0, 300, 500, 404, true);
    auto j = stick(2);
    EXPECT_FALSE(j->outerImage->visible);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, 2), 300);
    // Here x = 600 lies past the right edge at 500, so the touch is not taken.
    j->onBegin(600, 500, 0);  // outside the region
    EXPECT_EQ(j->joystickTouchID, -1);
    // This touch is inside the region, so the centre moves to (100, 400).
    j->onBegin(100, 400, 0);
    EXPECT_EQ(j->joystickTouchID, 0);
    EXPECT_TRUE(j->outerImage->visible);
    EXPECT_EQ(Joystick::getJoystickCenter(2), 100);
    EXPECT_EQ(Joystick::getJoystickCenter(2, false), 400);
}

TEST_F(JoystickTest, RadiusSettersQueriesOfUnknownIdsAndReplacement) {
    Joystick::addJoystick(1, 300, 400);
    Joystick::setJoystickRadius(1, true, 100);  // the outer radius is that already: the inner one changes
    EXPECT_EQ(Joystick::getJoystickRadius(1), 100);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(1, 1), 0);
    // Nothing has id 9, so the queries give 0 and false, and setting its centre must do no harm.
    EXPECT_EQ(Joystick::getJoystickDisDir(9), 0);
    EXPECT_FALSE(Joystick::isJoystickPressed(9));
    Joystick::setJoystickCenter(9, 1, 1);
    // Holding the old joystick keeps it alive after it is replaced, so the test can see that its
    // image has left the display while the new one is attached.
    auto old = stick(1);
    Joystick::addJoystick(1, 100, 100);
    EXPECT_NE(stick(1), old);
    EXPECT_FALSE(old->outerImage->parent());
    EXPECT_TRUE(stick(1)->outerImage->parent());
}

}  // namespace
