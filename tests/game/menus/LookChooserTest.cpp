#include <gtest/gtest.h>

#include <memory>

#include "com/brevant/models/Actor.h"
#include "game/menus/ScreenFixture.h"
#include "scripts/loader/SceneEvents_14.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::models::Actor;
using scripts::SceneEvents_14;

constexpr int LOOK_MENU = 14;
constexpr int LOOK_SETTINGS = 15;
constexpr int ICON = 172;

class LookChooserTest : public ScreenFixture {
protected:
    std::shared_ptr<Actor> icon() {
        std::shared_ptr<Actor> found;
        engine->allActors->forEach([&](int, const Engine::ObjRef& o) {
            auto a = std::dynamic_pointer_cast<Actor>(o);
            if (a && !a->dead && !a->recycled && a->typeID == ICON) found = a;
        });
        return found;
    }
};

// On the menu the icon shows only while the creator is open, on the frame of
// the selected look item, and follows the item round past the last one.
TEST_F(LookChooserTest, FollowsTheCreatorOnTheMenu) {
    setGame(gameattr::KEYBOARD, false);
    enter(LOOK_MENU);
    auto menu = sheet<SceneEvents_14>("SceneEvents_14");
    ASSERT_TRUE(menu);
    auto a = icon();
    ASSERT_TRUE(a);
    step();
    EXPECT_FALSE(a->drawsImage()) << "hidden while the creator is closed";
    tap("right");
    tap("Space");
    ASSERT_TRUE(menu->_CHANGESK8ER);
    for (int i = 0; i < 3; ++i) tap("down");
    step();
    EXPECT_TRUE(a->drawsImage());
    EXPECT_EQ(a->getCurrentFrame(), 3);
    for (int i = 0; i < 3; ++i) tap("down");
    step();
    EXPECT_EQ(menu->_CLOTHSTATE, 0);
    EXPECT_EQ(a->getCurrentFrame(), 0);
    tap("up");
    step();
    EXPECT_EQ(a->getCurrentFrame(), 5);
}

// Outside the loading scene and the menu the icon stays as its start left it: hidden.
TEST_F(LookChooserTest, HiddenInAnyOtherScene) {
    enter(LOOK_SETTINGS);
    Script::createRecycledActorOnLayer(Script::getActorType(ICON), 100, 100, 0, "1");
    auto a = icon();
    ASSERT_TRUE(a);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(a->drawsImage());
}

}  // namespace
