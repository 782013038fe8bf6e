/*
 * Exercises a table with integer keys whose set always adds an entry, so one key can have several.
 * The tests follow what that means for lookup, removal, key order and size, then change the table
 * from inside its own forEach walk, and at the end store the table itself in a dynamic value.
 */
#include <gtest/gtest.h>

#include "runtime/IntHashTable.h"

namespace {

TEST(IntHashTableTest, RepeatedKeyAddsAnEntryAndGetFindsTheEarliest) {
    rt::IntHashTable<std::string> t(4, true);
    t.set(7, "first");
    t.set(3, "other");
    t.set(7, "second");
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(t.get(7), "first");
    EXPECT_EQ(t.keys(), (std::vector<std::int32_t>{7, 3, 7}));

    EXPECT_TRUE(t.remove(7)); // one entry goes, the later one is found now
    EXPECT_EQ(t.size(), 2);
    EXPECT_EQ(t.get(7), "second");
    EXPECT_TRUE(t.remove(7));
    EXPECT_FALSE(t.has(7));
    EXPECT_FALSE(t.remove(7));
    EXPECT_EQ(t.get(7), "");
    EXPECT_EQ(t.values(), (std::vector<std::string>{"other"}));
}

TEST(IntHashTableTest, WalkSurvivesRemovalsAndKeepsOrderAfterCompaction) {
    rt::IntHashTable<int> t;
    for (int i = 0; i < 40; ++i) t.set(i, i * 10);
    std::vector<int> seen;
    t.forEach([&](std::int32_t key, int value) {
        seen.push_back(value);
        t.remove(key);     // itself
        t.remove(key + 1); // and the next, which the walk must then skip
    });
    // Each visit removes its own key and the next, so keys 0, 2, 4 up to 38 are seen: 20 of the
    // 40, the second with value 20.
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(seen[1], 20);
    EXPECT_EQ(t.size(), 0);

    for (int i = 0; i < 40; ++i) t.set(i % 4, i);
    // Each key has ten entries and loses its nine earliest, leaving the values 36 to 39, so key 2
    // reads 38.
    for (int i = 0; i < 36; ++i) t.remove(i % 4); // triggers compaction
    EXPECT_EQ(t.size(), 4);
    EXPECT_EQ(t.get(2), 38);
    EXPECT_EQ(t.keys(), (std::vector<std::int32_t>{0, 1, 2, 3}));
}

TEST(IntHashTableTest, EntriesAddedDuringAWalkAreVisited) {
    rt::IntHashTable<std::string> t(1);
    t.set(1, "a");
    std::vector<std::int32_t> seen;
    t.forEach([&](const std::int32_t& key, const std::string&) {
        seen.push_back(key);
        // Doubling from 1 stops at 64, which adds nothing, so the walk ends after seven keys.
        if (key < 64) t.set(key * 2, "more"); // grows the storage under the walk
    });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 4, 8, 16, 32, 64}));
}

TEST(IntHashTableTest, HoldsObjectsAndIsAnObject) {
    auto t = std::make_shared<rt::IntHashTable<rt::Ref<rt::Object>>>(16);
    auto o = std::make_shared<rt::Object>();
    t->set(1, o);
    EXPECT_EQ(t->get(1), o);
    EXPECT_EQ(t->get(2), nullptr);
    rt::Dynamic held = t;
    EXPECT_TRUE((held.objectAs<rt::IntHashTable<rt::Ref<rt::Object>>>()));
}

} // namespace
