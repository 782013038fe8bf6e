/*
 * Drives actors in simple mode, without physics bodies, against tiles, sensors, other actors and
 * regions, then checks where they end up and what was recorded. The tests build a scene through
 * the fixture, move an actor directly with moveActorBy or by a step of innerUpdate, and read back
 * its position and its simpleCollisions. Positions come in two forms: colX is the left edge in
 * whole pixels, while realX is the centre of these 16 pixel actors. Region tests depend on the
 * step as well, because entries and exits are queued and reported by the region's own innerUpdate.
 */
#include "engine/actors/ActorFixture.h"

#include <cmath>
#include <limits>

#include "com/brevant/models/Region.h"
#include "com/brevant/models/actor/Collision.h"

using com::brevant::models::Region;
using com::brevant::models::actor::Collision;

namespace {

class ActorMoveTest : public ActorFixture {
protected:
    // Returns the live records of one actor. Null entries and those flagged remove are passed
    // over, so the sizes checked below count current contacts and not leftovers in the map.
    std::vector<std::shared_ptr<Collision>> records(const std::shared_ptr<Actor>& a) {
        std::vector<std::shared_ptr<Collision>> out;
        a->simpleCollisions->forEach([&](int, const std::shared_ptr<Collision>& c) {
            if (c && !c->remove) out.push_back(c);
        });
        return out;
    }
    // moveActorBy takes its groups as a dynamic value, so the actor's own list is wrapped here.
    rt::Dynamic groupsOf(const std::shared_ptr<Actor>& a) { return rt::Dynamic(a->groupsToCollideWith); }
};

TEST_F(ActorMoveTest, StopsFlushAgainstASolidTile) {
    // Tiles are 16 pixels wide, so column 2 starts at x = 32.
    tiles(4, 1, {{2, 0}});
    auto player = actor(1, 0, 14, 0, 16, 16);
    player->xSpeed = 3;
    // The right edge starts at 14 + 16 = 30 and would reach 35; the tile cuts the move to 2
    // pixels, leaving colX at 16.
    player->moveActorBy(5, 0, groupsOf(player));
    EXPECT_EQ(player->colX + player->cacheWidth, 32) << "right edge on the tile's left edge";
    EXPECT_EQ(player->xSpeed, 0);
    auto found = records(player);
    ASSERT_EQ(found.size(), 1u);
    // Sides are named from each party's view: the player is touched on its right, the tile on its
    // left.
    EXPECT_TRUE(found[0]->thisFromRight);
    EXPECT_FALSE(found[0]->thisFromLeft);
    EXPECT_TRUE(found[0]->otherFromLeft);
    EXPECT_TRUE(found[0]->thisCollidedWithTile);
    EXPECT_TRUE(found[0]->solidCollision);
    EXPECT_EQ(found[0]->groupA, 0);
    EXPECT_EQ(found[0]->groupB, 1);
    // Pushing on keeps the pair's record under its first key.
    player->moveActorBy(5, 0, groupsOf(player));
    EXPECT_EQ(player->collisionsCount, 1);
    EXPECT_EQ(records(player).size(), 1u);
    EXPECT_EQ(player->colX, 16);
}

TEST_F(ActorMoveTest, MovesThatMeetNothingSolid) {
    // The tile at column 7 starts at x = 112, beyond the player's reach, so it ends neither of the
    // player's moves.
    tiles(8, 1, {{7, 0}});
    auto player = actor(1, 0, 0, 0, 16, 16);
    player->moveActorBy(0.3, 0, groupsOf(player));
    EXPECT_DOUBLE_EQ(player->realX, 8.3) << "a fraction probes ceil and ends at the exact offset";
    auto sensor = actor(2, 3, 40, 0, 16, 16, false);
    // The right edge goes from 16.3 to 56.3, across the sensor that starts at 40.
    player->moveActorBy(40, 0, groupsOf(player));
    EXPECT_DOUBLE_EQ(player->realX, 48.3) << "a sensor does not stop the move";
    auto mine = records(player);
    ASSERT_EQ(mine.size(), 1u) << "one record when the overlap starts";
    EXPECT_TRUE(mine[0]->thisCollidedWithSensor);
    EXPECT_EQ(mine[0]->groupB, 3) << "the other actor's group";
    ASSERT_EQ(records(sensor).size(), 1u) << "the mirror lives on the other actor";
    EXPECT_EQ(records(sensor)[0]->thisActor, sensor);
    // Built without the fixture's actor(), so it keeps the mask that creation gives it. The size
    // is set by hand before resetReal places the centre at (8, 8).
    Actor::Args args;
    args.engine = engine.get();
    args.ID = 9;
    auto plain = Actor::create(args);
    made.push_back(plain);
    plain->cacheWidth = plain->cacheHeight = 16;
    plain->resetReal(8, 8);
    // The move passes through the player and ends spanning 100 to 116, over the tile at 112, so a
    // colliding mask could not reach 108.
    plain->moveActorBy(100, 0, groupsOf(player));
    EXPECT_DOUBLE_EQ(plain->realX, 108) << "a plain mask collides with nothing";
    plain->moveActorBy(std::numeric_limits<double>::infinity(), 0, groupsOf(player));
    plain->moveActorBy(std::nan(""), 1, groupsOf(player));
    EXPECT_DOUBLE_EQ(plain->realX, 108) << "a non-finite offset is ignored";
}

TEST_F(ActorMoveTest, ActorsStopAgainstSolidActorsAndListenersSeeTheRecords) {
    auto player = actor(1, 0, 0, 0, 16, 16);
    auto wall = actor(2, 3, 20, 0, 16, 16);
    int calls = 0;
    // The listener captures locals by reference, so it must not be called once this test body has
    // returned.
    rt::Function listener([&](const rt::Args& a) {
        auto c = a[0].objectAs<Collision>();
        EXPECT_EQ(c->otherActor, wall);
        ++calls;
        return rt::Dynamic();
    });
    // The array and its count are separate fields; pushing straight onto the array does not raise
    // the count, so both are set.
    player->collisionListeners->push(rt::Dynamic(listener));
    player->collisionListenerCount = 1;
    player->xSpeed = 100;
    // The gap to the wall is 20 - 16 = 4 pixels, and the speed is high enough to cover it in one
    // step.
    player->innerUpdate(10, false);
    EXPECT_EQ(player->colX + 16, 20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(player->getLastCollidedActor(), wall);
    player->innerUpdate(10, false);
    EXPECT_EQ(calls, 2) << "a resting actor's records are dispatched again";
    wall->destroy();
    player->innerUpdate(10, false);
    EXPECT_EQ(calls, 2) << "nothing is reported against a destroyed actor";
}

TEST_F(ActorMoveTest, RegionReportsNewestFirstAndForgetsQuickReturns) {
    auto region = Region::create(engine.get(), 0, 0, rt::Dynamic(), platform::geom::Rectangle(0, 0, 100, 100));
    made.push_back(region);
    std::vector<int> entered, left;
    region->whenActorEntersListeners->push(rt::Dynamic(rt::Function([&](const rt::Args& a) {
        entered.push_back(a[0].objectAs<Actor>()->ID);
        return rt::Dynamic();
    })));
    region->whenActorExitsListeners->push(rt::Dynamic(rt::Function([&](const rt::Args& a) {
        left.push_back(a[0].objectAs<Actor>()->ID);
        return rt::Dynamic();
    })));
    auto a = actor(1, 3, 10, 10, 8, 8), b = actor(2, 3, 20, 20, 8, 8), c = actor(3, 3, 30, 30, 8, 8);
    // Adding only queues the entry. The reversed order 3, 2, 1 shows that the listeners run from
    // the step and not from addActor.
    region->addActor(a);
    region->addActor(b);
    region->addActor(c);
    region->innerUpdate(10, true);
    EXPECT_EQ(entered, (std::vector<int>{3, 2, 1}));
    region->removeActor(a);
    region->addActor(a);
    region->innerUpdate(10, true);
    EXPECT_EQ(entered.size(), 3u) << "leaving and re-entering within a step reports nothing";
    EXPECT_TRUE(left.empty());
    // Moved out without removeActor, so only the region's own overlap test can notice the exit.
    c->resetReal(500, 500);
    region->innerUpdate(10, true);
    EXPECT_EQ(left, (std::vector<int>{3})) << "the region's step finds the actor that left";
    EXPECT_FALSE(region->containsActor(c));
}

TEST_F(ActorMoveTest, ARegionIsSizedAndFoundByMovingActors) {
    auto region = Region::create(engine.get(), 10, 5, rt::Dynamic(), platform::geom::Rectangle(0, 0, 40.5, 20.4));
    made.push_back(region);
    // The region rounds its size, 40.5 to 41 and 20.4 to 20, while the hitbox drops the fraction
    // and is 40 wide. The offset is half the rounded size, hence -20.5 and -10.
    EXPECT_EQ(region->regionWidth, 41);
    EXPECT_EQ(region->regionHeight, 20);
    auto hitbox = std::dynamic_pointer_cast<Hitbox>(region->HITBOX);
    ASSERT_TRUE(hitbox);
    EXPECT_EQ(hitbox->_width, 40);
    EXPECT_EQ(hitbox->_height, 20);
    EXPECT_FALSE(hitbox->solid);
    EXPECT_EQ(region->currOffset, platform::geom::Point(-20.5, -10));
    engine->addRegion(region);
    EXPECT_EQ(region->ID, 0);
    EXPECT_TRUE(std::find(group(-2).list.begin(), group(-2).list.end(), region) != group(-2).list.end());
    // A mover that steps (it meets a tile on the way) tests the regions as it goes.
    tiles(20, 5, {{12, 3}});
    // The tile covers x from 192 and y from 48 to 64, which the player at y = 52 overlaps. It
    // stops with its right edge at 192, so colX is 192 - 16 = 176. No region step runs before the
    // checks, so it is the move that enters the player in the region.
    auto player = actor(1, 0, 60, 52, 16, 16);
    player->moveActorBy(130, 0, groupsOf(player));
    EXPECT_EQ(player->colX, 176);
    EXPECT_TRUE(region->containsActor(player));
    EXPECT_TRUE(engine->isInRegion(player, region));
}

}  // namespace
