/*
 * Checks collision records in three respects: reuse through a static pool, the mirrored data and
 * links between the two sides of a collision, and the table of responses between groups. The pool
 * and the table are shared by the whole process, so the pool is emptied before use and the table
 * replaced afterwards.
 */
#include <gtest/gtest.h>

#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/CollisionPoint.h"

using com::brevant::models::actor::Collision;
using com::brevant::models::actor::CollisionPoint;

namespace {

TEST(CollisionRecordTest, PoolIsLastInFirstOutAndClears) {
    Collision::recycledCollisions.clear();
    auto a = Collision::get();
    auto b = Collision::get();
    EXPECT_NE(a, b);
    a->thisFromTop = true;
    a->groupA = 5;
    a->points->push(rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<CollisionPoint>(1, 2, 0, 1))));
    Collision::recycle(a);
    Collision::recycle(b);
    // b was given back after a, so it comes out first.
    EXPECT_EQ(Collision::get(), b);
    auto again = Collision::get();
    EXPECT_EQ(again, a);
    EXPECT_FALSE(again->thisFromTop);
    EXPECT_TRUE(again->points->empty());
    EXPECT_EQ(again->groupA, 5) << "groups survive clearing";
}

TEST(CollisionRecordTest, SwitchDataMirrorsAndLinks) {
    auto a = std::make_shared<Collision>();
    auto b = std::make_shared<Collision>();
    a->thisFromTop = true;
    a->otherFromBottom = true;
    a->groupA = 3;
    a->remove = true;
    b->bounds.setTo(1, 2, 3, 4);
    EXPECT_EQ(a->switchData(b), b);
    EXPECT_TRUE(b->thisFromBottom);
    EXPECT_TRUE(b->otherFromTop);
    EXPECT_EQ(b->groupA, 3);
    // The two records share one points array, which is why clearing b at the end empties a's
    // points too.
    EXPECT_EQ(b->points, a->points);
    // The links are weak pointers, so the pair does not keep itself alive.
    EXPECT_EQ(b->linkedCollision.lock(), a);
    EXPECT_EQ(a->linkedCollision.lock(), b);
    EXPECT_FALSE(b->remove);
    EXPECT_EQ(b->bounds, platform::geom::Rectangle(1, 2, 3, 4));
    // A null partner yields null and leaves the earlier link to b as it was.
    EXPECT_EQ(a->switchData(nullptr), nullptr);
    EXPECT_EQ(a->linkedCollision.lock(), b);
    auto copy = a->mirror();
    EXPECT_TRUE(copy->thisFromBottom);
    EXPECT_EQ(a->linkedCollision.lock(), b) << "a one-off mirror leaves the stored link alone";
    b->clear();
    EXPECT_TRUE(a->points->empty());
}

TEST(CollisionRecordTest, ResponsesAreStoredBothWays) {
    using com::brevant::models::actor::ActorType;
    // The fourth argument, 3 here and 4 below, is what responses are looked up by, not the ids 1
    // and 2.
    auto t3 = std::make_shared<ActorType>(1, 0, "a", 3, 0, com::brevant::io::BehaviorValues{}, nullptr, 1, true, false, false);
    auto t4 = std::make_shared<ActorType>(2, 0, "b", 4, 0, com::brevant::io::BehaviorValues{}, nullptr, 1, true, false, false);
    Collision::addResponse(t3, t4, "sensor");
    EXPECT_EQ(Collision::responseFor(3, 4).toText(), "sensor");
    EXPECT_EQ(Collision::responseFor(4, 3).toText(), "sensor");
    EXPECT_TRUE(Collision::responseFor(3, 3).isNull());
    Collision::collisionResponses = rt::IntMap::make();
}

}  // namespace
