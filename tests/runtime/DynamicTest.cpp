/*
 * Covers the dynamic value and the reference types it can hold: arrays, functions, maps and
 * anonymous objects. Two rules run through the tests. Numbers compare by value across int and
 * float, while arrays, objects and functions compare by identity, and removal and map lookup
 * follow the same comparison. Reads that miss give null instead of failing, but calling a null
 * function throws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"

namespace {

// Has no state, so two instances differ in nothing but identity.
class Plain : public rt::Object {};

// The C++ type of the argument picks the kind, with long folded into int and float into the one
// floating kind. Empty references, empty functions and null text pointers become plain null, so
// isNull is enough to detect them.
TEST(DynamicTest, KindsStayDistinct) {
    EXPECT_TRUE(rt::Dynamic().isNull());
    EXPECT_TRUE(rt::Dynamic(nullptr).isNull());
    EXPECT_TRUE(rt::Dynamic(3).isInt());
    EXPECT_TRUE(rt::Dynamic(3.0).isFloat());
    EXPECT_TRUE(rt::Dynamic(3L).isInt());
    EXPECT_TRUE(rt::Dynamic(3.0f).isFloat());
    EXPECT_TRUE(rt::Dynamic(false).isBool());
    EXPECT_TRUE(rt::Dynamic("x").isString());
    EXPECT_TRUE(rt::Dynamic(std::string("x")).isString());
    // A null reference of any kind is the null value.
    EXPECT_TRUE(rt::Dynamic(rt::Ref<rt::Array>()).isNull());
    EXPECT_TRUE(rt::Dynamic(rt::Ref<Plain>()).isNull());
    EXPECT_TRUE(rt::Dynamic(rt::Function()).isNull());
    EXPECT_TRUE(rt::Dynamic(static_cast<const char*>(nullptr)).isNull());
    EXPECT_LE(sizeof(rt::Dynamic), 24u);
}

// These accessors do not convert: the text "7" gives 0 as an integer, not 7. The one crossing
// shown is an int read as a float.
TEST(DynamicTest, RawAccessorsOfAnotherKindGiveZeroValues) {
    rt::Dynamic s("7");
    EXPECT_EQ(s.intValue(), 0);
    EXPECT_EQ(s.floatValue(), 0.0);
    EXPECT_EQ(rt::Dynamic(7).floatValue(), 7.0);
    EXPECT_EQ(rt::Dynamic(7).stringValue(), "");
    EXPECT_EQ(rt::Dynamic(7).array(), nullptr);
    EXPECT_EQ(rt::Dynamic(7).objectAs<Plain>(), nullptr);
}

// Null equals only null among these rows, not 0, false or empty text. A flag is not equal to the
// number 1, nor the text "1" to the number. Two arrays with the same content are still different
// values, as are two functions made from separate bodies.
TEST(DynamicTest, Equality) {
    auto a1 = rt::Array::make({1});
    auto a2 = rt::Array::make({1});
    auto o1 = std::make_shared<Plain>();
    auto o2 = std::make_shared<Plain>();
    rt::Function f([](const rt::Args&) { return rt::Dynamic(); });
    struct Case {
        rt::Dynamic a, b;
        bool equal;
    };
    const Case cases[] = {
        {rt::Dynamic(), rt::Dynamic(), true},
        {rt::Dynamic(), 0, false},
        {rt::Dynamic(), false, false},
        {rt::Dynamic(), "", false},
        {1, 1.0, true},
        {1, 1.5, false},
        {std::nan(""), std::nan(""), false},
        {true, true, true},
        {true, 1, false},
        {"ab", std::string("ab"), true},
        {"ab", "ba", false},
        {"1", 1, false},
        {a1, a1, true},
        {a1, a2, false},
        {o1, o1, true},
        {o1, o2, false},
        {f, f, true},
        {f, rt::Function([](const rt::Args&) { return rt::Dynamic(); }), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.toText() << " vs " << c.b.toText();
        // The operands may be of different kinds, so the swapped order is checked too.
        EXPECT_EQ(c.b == c.a, c.equal) << c.b.toText() << " vs " << c.a.toText();
    }
}

TEST(ArrayTest, OutOfRangeReadsNullAndWritesGrowOrAreDiscarded) {
    auto a = rt::Array::make({1, 2});
    EXPECT_TRUE(a->get(2).isNull());
    EXPECT_TRUE(a->get(-1).isNull());
    // Writing at index 4 of a two-element array grows it to length 5, and the gap at 2 and 3 is
    // filled with null.
    a->set(4, "x");
    ASSERT_EQ(a->length(), 5);
    EXPECT_TRUE(a->get(2).isNull());
    EXPECT_TRUE(a->get(3).isNull());
    EXPECT_EQ(a->get(4), rt::Dynamic("x"));
    // A negative index has no place to grow to, so the write is dropped and the length stays the
    // same.
    a->set(-1, "lost");
    EXPECT_EQ(a->length(), 5);
    EXPECT_EQ(a->indexOf("lost"), -1);
}

TEST(ArrayTest, SharedByReference) {
    auto a = rt::Array::make();
    rt::Dynamic held = a;
    held.array()->push(1);
    EXPECT_EQ(a->length(), 1);
    // Copying a dynamic value copies the reference, so a write through the copy shows up in the
    // array that a still names.
    rt::Dynamic copy = held;
    copy.array()->set(0, 2);
    EXPECT_EQ(a->get(0), rt::Dynamic(2));
}

TEST(ArrayTest, EditingOperations) {
    auto a = rt::Array::make({1, 2.0, 3});
    EXPECT_TRUE(a->remove(2)); // Int 2 equals Float 2.0
    EXPECT_FALSE(a->remove(9));
    a->insert(99, 4); // clamped to the end
    a->insert(-5, 0); // clamped to the start
    // The steps so far: removing 2 leaves 1 and 3, the first insert appends 4, and the second puts
    // 0 in front.
    EXPECT_EQ(rt::toText(a), "[0,1,3,4]");
    EXPECT_EQ(a->pop(), rt::Dynamic(4));
    EXPECT_EQ(a->shift(), rt::Dynamic(0));
    // An index past the end removes nothing.
    a->removeAt(7);
    EXPECT_EQ(rt::toText(a), "[1,3]");
    auto empty = rt::Array::make();
    EXPECT_TRUE(empty->pop().isNull());
    EXPECT_TRUE(empty->shift().isNull());
}

// Both functions wrap the same body, yet only a copy of a handle equals it. Code that registers a
// listener must keep that handle, because wrapping the body again gives one that cannot be used to
// remove it.
TEST(FunctionTest, IdentityIsTheHandle) {
    int calls = 0;
    auto body = [&calls](const rt::Args& args) {
        ++calls;
        return rt::Dynamic(static_cast<int>(args.size()));
    };
    rt::Function f(body);
    rt::Function g(body);
    rt::Function copy = f;
    EXPECT_TRUE(f == copy);
    EXPECT_FALSE(f == g);
    EXPECT_EQ(f({1, 2}), rt::Dynamic(2));
    EXPECT_EQ(calls, 1);

    // A listener list finds and removes exactly the handle it was given.
    auto listeners = rt::Array::make({f, g});
    EXPECT_TRUE(listeners->remove(copy));
    ASSERT_EQ(listeners->length(), 1);
    EXPECT_TRUE(listeners->get(0) == rt::Dynamic(g));
}

TEST(FunctionTest, BodyThatClearsItsOwnHandleKeepsItsClosureForTheCall) {
    // The captured text lives in the closure; the call reads it after the
    // handle it ran through has been overwritten.
    rt::Function f;
    // The variable is captured by reference, so the assignment inside the body replaces the very
    // function being run. Unless the call holds on to the closure, s would be destroyed before the
    // return reads it.
    f = rt::Function([&f, s = std::string(100, 'x')](const rt::Args&) {
        f = rt::Function();
        return rt::Dynamic(s);
    });
    EXPECT_EQ(f({}), rt::Dynamic(std::string(100, 'x')));
    EXPECT_TRUE(f.isNull());
}

TEST(FunctionTest, CallingNullThrowsTextError) {
    rt::Function none;
    EXPECT_THROW(none({}), rt::TextError);
}

// Setting an existing key replaces its value without adding an entry. In the value-keyed map,
// objects and numbers can be keys side by side.
TEST(MapTest, StringIntAndObjectKeyedMaps) {
    auto sm = rt::StringMap::make();
    sm->set("b", 1);
    sm->set("a", 2);
    sm->set("b", 3);
    EXPECT_EQ(sm->size(), 2);
    EXPECT_EQ(sm->get("b"), rt::Dynamic(3));
    EXPECT_TRUE(sm->get("zz").isNull());
    // The keys come back sorted, although "b" was set first.
    EXPECT_EQ(sm->keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(sm->remove("a"));
    EXPECT_FALSE(sm->remove("a"));

    auto im = rt::IntMap::make();
    im->set(-3, "x");
    EXPECT_TRUE(im->exists(-3));
    EXPECT_TRUE(im->get(4).isNull());

    auto om = rt::ObjectMap::make();
    auto k1 = std::make_shared<Plain>();
    auto k2 = std::make_shared<Plain>();
    om->set(k1, "one");
    om->set(k2, "two");
    om->set(5, "channel");
    EXPECT_EQ(om->get(k1), rt::Dynamic("one"));
    EXPECT_EQ(om->get(5.0), rt::Dynamic("channel")); // numbers by value
    // A new object matches no stored key, however alike it is, because object keys go by identity.
    EXPECT_TRUE(om->get(std::make_shared<Plain>()).isNull());
    om->set(k1, "uno");
    EXPECT_EQ(om->size(), 3);
    EXPECT_TRUE(om->remove(k2));
    EXPECT_FALSE(om->exists(k2));
}

// Unlike the text-keyed map, the names are not sorted. Setting "b" again changes its value but
// leaves it in first place, and a new name goes to the end.
TEST(AnonObjectTest, FieldsKeepFirstSetOrder) {
    auto o = rt::AnonObject::make({{"b", 1}, {"a", 2}});
    o->set("b", 3);
    o->set("c", 4);
    EXPECT_EQ(o->fieldNames(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(o->get("b"), rt::Dynamic(3));
    EXPECT_TRUE(o->get("zz").isNull());
    EXPECT_TRUE(o->remove("a"));
    EXPECT_FALSE(o->has("a"));
}

} // namespace
