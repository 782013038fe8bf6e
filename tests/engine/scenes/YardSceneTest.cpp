/*
 * Plays the demo's yard scene headless and checks what a scene switch builds, how a moving ball is
 * stopped, and what the collision listeners are told. The fixture starts the game on its first
 * scene; switchTo runs the frame that builds the next one, and steps then advances the engine by a
 * fixed step, apart from the frame clock. A collision test installs its listener after the switch
 * and before the motion, then reads the copied hits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "engine/scenes/HeadlessSample.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"

using com::brevant::Engine;
using com::brevant::models::Actor;
using com::brevant::models::actor::Collision;

namespace {

// Numbers from the demo's data: LOADING and YARD are scenes, BALL and CRATE actor types, and the
// last three actor groups. YARD and CRATES are both 5 but name different things.
constexpr int LOADING = 4;
constexpr int YARD = 5;
constexpr int BALL = 12;
constexpr int CRATE = 14;
constexpr int BALLS = 4;
constexpr int CRATES = 5;
constexpr int TERRAIN = 1;

// What a listener saw of one record; the records themselves go back to their pool.
struct Hit {
    bool thisFromLeft, thisFromRight, thisCollidedWithTile, thisCollidedWithActor;
    int groupA, groupB;
    std::shared_ptr<Actor> otherActor;
};

// The sample game started headless, then driven scene by scene.
class YardSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        game = std::make_unique<HeadlessSample>();
        testing::internal::GetCapturedStdout();
        engine = game->engine;
    }
    void TearDown() override {
        // The fixture's own reference goes first, so it does not keep the engine alive through the
        // teardown in HeadlessSample.
        engine = nullptr;
        testing::internal::CaptureStdout();
        game.reset();
        testing::internal::GetCapturedStdout();
    }

    void switchTo(int sceneID) { ASSERT_TRUE(game->switchTo(sceneID)) << sceneID; }

    void steps(int count) {
        for (int i = 0; i < count; ++i) engine->update(Engine::STEP_SIZE);
    }

    // The order of the map is not relied on: tests that need one particular actor choose it by
    // position.
    std::vector<std::shared_ptr<Actor>> actorsOfType(int typeID) {
        std::vector<std::shared_ptr<Actor>> found;
        engine->allActors->forEach([&](int, const Engine::ObjRef& o) {
            auto a = std::dynamic_pointer_cast<Actor>(o);
            if (a && !a->dead && a->typeID == typeID) found.push_back(a);
        });
        return found;
    }

    // Records every collision the engine hands out between the two groups, from the first one's side.
    std::shared_ptr<std::vector<Hit>> listen(int groupA, int groupB) {
        // Shared with the closure, so the vector lives as long as the listener or the test holds
        // it.
        auto seen = std::make_shared<std::vector<Hit>>();
        auto list = rt::Array::make();
        list->push(rt::Function([seen](const rt::Args& a) {
            if (auto c = a[0].objectAs<Collision>())
                seen->push_back({c->thisFromLeft, c->thisFromRight, c->thisCollidedWithTile,
                                 c->thisCollidedWithActor, c->groupA, c->groupB, c->otherActor});
            return rt::Dynamic();
        }));
        // Listeners sit in nested maps: for BALLS and TERRAIN the outer key is GROUP_OFFSET + 4
        // and the inner one GROUP_OFFSET + 1.
        auto inner = rt::IntMap::make();
        inner->set(Actor::GROUP_OFFSET + groupB, list);
        engine->collisionListeners->set(Actor::GROUP_OFFSET + groupA, inner);
        return seen;
    }

    std::unique_ptr<HeadlessSample> game;
    std::shared_ptr<Engine> engine;
};

TEST_F(YardSceneTest, SwitchingBackAndForthRebuildsEachScenesActorsAndWalls) {
    ASSERT_TRUE(engine && engine->scene);
    EXPECT_EQ(engine->scene->ID, LOADING);
    switchTo(YARD);
    ASSERT_TRUE(engine->scene);
    EXPECT_EQ(engine->scene->ID, YARD);
    auto balls = actorsOfType(BALL);
    auto crates = actorsOfType(CRATE);
    ASSERT_EQ(balls.size(), 2u);
    ASSERT_EQ(crates.size(), 2u);
    for (const auto& b : balls) EXPECT_EQ(b->groupID, BALLS);
    for (const auto& c : crates) EXPECT_EQ(c->groupID, CRATES);
    auto walls = engine->getLayer(1).objectAs<com::brevant::models::scene::Layer>();
    ASSERT_TRUE(walls && walls->tiles && walls->tiles->grid);
    auto grid = walls->tiles->grid;
    // Columns 0 and 31 and rows 0 and 21 are the border. Row 14 is solid in column 16 while row 13
    // above it is open, so a grid shifted by one row would fail.
    for (auto [col, row, solid] : {std::tuple{0, 5, true}, std::tuple{31, 5, true}, std::tuple{10, 0, true},
                                   std::tuple{10, 21, true}, std::tuple{8, 11, true}, std::tuple{16, 14, true},
                                   std::tuple{3, 3, false}, std::tuple{16, 13, false}})
        EXPECT_EQ(grid->getTile(col, row), solid) << col << "," << row;

    switchTo(LOADING);
    EXPECT_EQ(engine->scene->ID, LOADING);
    EXPECT_TRUE(actorsOfType(BALL).empty());
    EXPECT_TRUE(actorsOfType(CRATE).empty());
    // Here 4 is an actor type, not the LOADING scene.
    EXPECT_EQ(actorsOfType(4).size(), 1u) << "the skater of the first scene is back";
    // The test's own pointers keep the balls readable after the switch.
    for (const auto& b : balls) EXPECT_TRUE(b->destroyed || b->dead) << "no actor of the yard outlives it";
}

TEST_F(YardSceneTest, BallStopsFlushAgainstTheWallAndHearsTheTile) {
    switchTo(YARD);
    auto seen = listen(BALLS, TERRAIN);
    auto balls = actorsOfType(BALL);
    ASSERT_FALSE(balls.empty());
    auto ball = balls[0]->getX() < balls[1]->getX() ? balls[0] : balls[1];
    ball->setXVelocity(-100);
    steps(20);
    // The wall fills column 0, from x = 0 to 32, so the ball's left edge rests at exactly 32.
    EXPECT_DOUBLE_EQ(ball->getX(), 32) << "the left wall is one 32-pixel tile thick";
    EXPECT_EQ(ball->getXVelocity(), 0) << "a solid stop ends the motion along that axis";
    ASSERT_FALSE(seen->empty());
    EXPECT_TRUE(seen->front().thisCollidedWithTile);
    EXPECT_TRUE(seen->front().thisFromLeft);
    EXPECT_EQ(seen->front().groupA, BALLS);
}

TEST_F(YardSceneTest, BallRunsIntoACrateAndBothGroupsReachTheListener) {
    switchTo(YARD);
    auto seen = listen(BALLS, CRATES);
    // The ball and the crate that share the top row of the yard.
    std::shared_ptr<Actor> ball, crate;
    // The smaller y is the higher actor, which gives the pair on one row, so a purely horizontal
    // push meets the crate.
    for (const auto& b : actorsOfType(BALL))
        if (!ball || b->getY() < ball->getY()) ball = b;
    for (const auto& c : actorsOfType(CRATE))
        if (!crate || c->getY() < crate->getY()) crate = c;
    ASSERT_TRUE(ball && crate);
    double crateLeft = crate->getX();
    ball->setXVelocity(200);
    steps(40);
    EXPECT_DOUBLE_EQ(ball->getX() + ball->getWidth(), crateLeft) << "solid masks stop the ball flush";
    EXPECT_DOUBLE_EQ(crate->getX(), crateLeft);
    ASSERT_FALSE(seen->empty());
    const Hit& hit = seen->front();
    EXPECT_TRUE(hit.thisCollidedWithActor);
    EXPECT_TRUE(hit.thisFromRight);
    EXPECT_EQ(hit.groupA, BALLS);
    EXPECT_EQ(hit.groupB, CRATES);
    EXPECT_EQ(hit.otherActor, crate);
}

}  // namespace
