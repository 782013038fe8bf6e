#include <gtest/gtest.h>

#include <memory>

#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "runtime/ClassBuilder.h"

using com::brevant::Engine;

namespace {

// A root that fits the screen by name, recording how it was asked.
class RefittingRoot : public platform::display::Sprite {
public:
    static void describe(rt::ClassBuilder<RefittingRoot>& c) {
        c.name("tests.RefittingRoot").base<platform::display::Sprite>().method("initScreen", &RefittingRoot::initScreen);
    }
    void initScreen(bool fullScreen) {
        ++fits;
        fullScreenFit = fullScreen;
        scaleX = scaleY = 1.5;
        x = 12;
    }
    int fits = 0;
    bool fullScreenFit = false;
};

// Returning to full screen asks the root by name to fit the screen again, and
// the engine takes the root's new scale and position as its screen scale.
TEST(EngineFullScreenRoot, ReturningToFullScreenRefitsTheRootByName) {
    com::brevant::registerEngineClasses();
    rt::registerClass<RefittingRoot>();
    Engine::resetStatics();
    Engine::stage = platform::display::Stage::create(1024, 704);
    auto engine = std::make_shared<Engine>();
    auto root = std::make_shared<RefittingRoot>();
    engine->root = root;
    engine->isFullScreen = false;
    engine->toggleFullscreen(false);
    EXPECT_EQ(root->fits, 1);
    EXPECT_TRUE(root->fullScreenFit);
    EXPECT_TRUE(engine->isFullScreen);
    EXPECT_DOUBLE_EQ(Engine::screenScaleX, 1.5);
    EXPECT_EQ(Engine::screenOffsetX, 12);

    auto plain = std::make_shared<platform::display::Sprite>();
    engine->root = plain;
    engine->isFullScreen = false;
    EXPECT_NO_THROW(engine->toggleFullscreen(false)) << "a root without the operation keeps its fit";
    EXPECT_DOUBLE_EQ(Engine::screenScaleX, 1);
    Engine::resetStatics();
}

}  // namespace
