/*
 * Enters the play scene, steps through its timed start and checks which actors are alive and
 * whether the map layer shows. The player has to come first, then the display actors, and the map
 * stays hidden until they are in. Entering again or pausing must not double or hurry that
 * sequence.
 */
#include <map>
#include <string>

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "game/menus/ScreenFixture.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::models::Actor;

// The play scene entered in the real game on map0: the sheet puts the player
// in 100 ms after the scene starts and the display 100 ms after him.
class PlaySceneTest : public ScreenFixture {
protected:
    // Stops early when the base set-up leaves no engine, since the lines below need one. The map
    // is chosen here because each test enters the scene afterwards.
    void SetUp() override {
        ScreenFixture::SetUp();
        if (!engine) return;
        settings = game(gameattr::GameSETTINGS).array();
        settings->set(7, 100);
        setGame(gameattr::MAP_CHOOSER, "map0");
    }
    // Live actors of a type.
    std::vector<std::shared_ptr<Actor>> live(int type) {
        // The list may still hold dead or recycled actors; counting them would spoil the checks
        // for exactly one.
        std::vector<std::shared_ptr<Actor>> out;
        auto list = Script::getActorsOfType(Script::getActorType(type)).array();
        for (int i = 0; list && i < list->length(); ++i) {
            auto a = list->get(i).objectAs<Actor>();
            if (a && a->isAlive() && !a->recycled) out.push_back(a);
        }
        return out;
    }
    double mapLayerAlpha() {
        auto layer = engine->getLayer(0).objectAs<com::brevant::models::scene::layers::RegularLayer>();
        // -1 marks a missing layer, so it cannot pass for hidden (0) or shown (1).
        return layer ? layer->alpha : -1;
    }
    static constexpr int HUD_TYPES[] = {36, 73, 71, 94, 96, 75, 183, 101, 103, 105, 107, 109, 111, 113, 185, 187};
    rt::Ref<rt::Array> settings;
};

TEST_F(PlaySceneTest, PlayerThenDisplayThenTheMapShows) {
    enter(0);
    EXPECT_EQ(mapLayerAlpha(), 0);
    // Nine steps fall just short of the player's delay, and the two after them pass it.
    for (int i = 0; i < 9; ++i) step();
    EXPECT_TRUE(live(0).empty());
    step();
    step();
    auto player = live(0);
    ASSERT_EQ(player.size(), 1u) << traces;
    EXPECT_TRUE(live(36).empty());
    EXPECT_EQ(mapLayerAlpha(), 0);
    for (int i = 0; i < 10; ++i) step();
    for (int type : HUD_TYPES) EXPECT_EQ(live(type).size(), 1u) << type;
    EXPECT_EQ(mapLayerAlpha(), 1);
    // The shadow lies on the back layer, the other display actors on the front one.
    EXPECT_EQ(live(36)[0]->getLayerID(), engine->getBottomLayer());
    EXPECT_EQ(live(73)[0]->getLayerID(), engine->getTopLayer());
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_FALSE(traced("rror")) << traces;
}

TEST_F(PlaySceneTest, EnteringAgainGivesOnePlayerAndOneOfEachDisplayActor) {
    enter(0);
    for (int i = 0; i < 25; ++i) step();
    enter(0);
    // 25 steps outlast both delays, so a second player or display actor would show by now.
    for (int i = 0; i < 25; ++i) step();
    EXPECT_EQ(live(0).size(), 1u);
    for (int type : HUD_TYPES) EXPECT_EQ(live(type).size(), 1u) << type;
}

TEST_F(PlaySceneTest, PauseInTheFirstStepsHoldsThePlayerBack) {
    enter(0);
    step();
    engine->pause();
    // 30 steps would be enough for the player and the display if the delays ran on during a pause.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(live(0).empty());
    engine->unpause();
    for (int i = 0; i < 25; ++i) step();
    EXPECT_EQ(live(0).size(), 1u);
    EXPECT_EQ(live(187).size(), 1u);
}

}  // namespace
