#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Convert.h"
#include "runtime/Enum.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "runtime/Reflect.h"
#include "runtime/Serializer.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"

// Structures as deep or as shared as a script can make them are freed, written
// and turned to text without running out of stack, memory or time.
namespace {

using rt::Dynamic;

// Far past what recursion survives on any build's stack.
constexpr int kDeep = 100000;

// Each value made holds the one before it.
struct Nesting {
    const char* kind;
    std::function<Dynamic(Dynamic)> wrap;
};

const Nesting nestings[] = {
    {"list", [](Dynamic inner) { return Dynamic(rt::Array::make({std::move(inner)})); }},
    {"anonymous object", [](Dynamic inner) { return Dynamic(rt::AnonObject::make({{"in", std::move(inner)}})); }},
    {"text-keyed map",
     [](Dynamic inner) {
         auto m = rt::StringMap::make();
         m->set("in", std::move(inner));
         return Dynamic(m);
     }},
    {"int-keyed map",
     [](Dynamic inner) {
         auto m = rt::IntMap::make();
         m->set(1, std::move(inner));
         return Dynamic(m);
     }},
    {"value-keyed map, as the key",
     [](Dynamic inner) {
         auto m = rt::ObjectMap::make();
         m->set(std::move(inner), 1);
         return Dynamic(m);
     }},
    {"value-keyed map, as the value",
     [](Dynamic inner) {
         auto m = rt::ObjectMap::make();
         m->set(1, std::move(inner));
         return Dynamic(m);
     }},
    {"function closing over a function",
     [](Dynamic inner) {
         return Dynamic(rt::Function([held = inner.function()](const rt::Args&) { return Dynamic(held); }));
     }},
    {"function closing over a list",
     [](Dynamic inner) {
         return Dynamic(rt::Function([held = std::move(inner)](const rt::Args&) { return held; }));
     }},
};

TEST(DepthAndSize, DeepStructuresAreFreedWithoutOverflowingTheStack) {
    {
        SCOPED_TRACE("a list of lists a million deep");
        Dynamic value;
        for (int i = 0; i < 1000000; ++i) value = rt::Array::make({std::move(value)});
        value = Dynamic();
    }
    for (const Nesting& n : nestings) {
        SCOPED_TRACE(n.kind);
        Dynamic value;
        for (int i = 0; i < kDeep; ++i) value = n.wrap(std::move(value));
        value = Dynamic();
        EXPECT_TRUE(value.isNull());
    }
    // Kinds mixed, and the head held by a list that is cleared rather than freed.
    Dynamic value;
    for (int i = 0; i < kDeep; ++i) value = nestings[i % std::size(nestings)].wrap(std::move(value));
    auto holder = rt::Array::make({std::move(value)});
    holder->clear();
    EXPECT_TRUE(holder->empty());
}

// A list holding one list twice, n levels down: 2^n leaves, a few dozen values.
Dynamic sharedTwice(int levels) {
    Dynamic v = rt::Array::make({1});
    for (int i = 0; i < levels; ++i) v = rt::Array::make({v, v});
    return v;
}

// The writer counts everything it writes against its limit: a value written
// again is written (and counted) again, as the format has no references with
// the cache off.
TEST(DepthAndSize, AWriterCountsAllItWritesAgainstItsLimit) {
    const std::string limit = "longer than " + std::to_string(rt::Serializer::MAX_TEXT >> 20) + " MB";
    const rt::Class* writer = rt::findClass("rt.Serializer");
    if (!writer) {
        rt::registerRuntimeClasses();
        writer = rt::findClass("rt.Serializer");
    }
    ASSERT_TRUE(writer);
    EXPECT_GT(rt::Serializer::run(sharedTwice(10)).size(), 2000u);
    try {
        rt::Serializer::run(sharedTwice(24));
        ADD_FAILURE() << "24 levels written";
    } catch (const rt::TextError& e) {
        EXPECT_NE(e.message().find(limit), std::string::npos) << e.message();
    }
    // By name, where memory running out would otherwise leave the call as a standard exception.
    try {
        rt::callStatic(*writer, "run", {sharedTwice(40)});
        ADD_FAILURE() << "40 levels written by name";
    } catch (const rt::TextError& e) {
        EXPECT_NE(e.message().find(limit), std::string::npos) << e.message();
    }
    // With the cache on, a part met again is a reference and costs a few bytes.
    rt::Serializer cached;
    cached.useCache = true;
    cached.serialize(sharedTwice(40));
    EXPECT_LT(cached.toString().size(), 1000u);
}

// The text form of a list that holds itself stops at a depth and at a length:
// holding itself twice, it would otherwise have 2^33 pieces.
TEST(DepthAndSize, TheTextFormOfASelfHoldingListIsBoundedInSize) {
    auto self = rt::Array::make();
    self->push(Dynamic(self));
    self->push(Dynamic(self));
    const std::string text = rt::toText(Dynamic(self));
    EXPECT_LE(text.size(), rt::MAX_TEXT_FORM + 3);
    EXPECT_EQ(text.substr(0, 3), "[[[");
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    self->clear();

    // Once: the depth alone ends it, and the text is whole.
    auto once = rt::Array::make();
    once->push(Dynamic(once));
    const std::string nested = rt::toText(Dynamic(once));
    EXPECT_EQ(nested, std::string(33, '[') + "..." + std::string(33, ']'));
    once->clear();

    // An object whose own text form shows a list that holds the object, twice.
    const rt::EnumType& box = rt::registerEnum("test.depth.Box", {{"Of", 1}});
    auto list = rt::Array::make();
    auto value = box.create("Of", {Dynamic(list)});
    list->push(Dynamic(value));
    list->push(Dynamic(value));
    const std::string boxed = rt::toText(Dynamic(list));
    EXPECT_LE(boxed.size(), rt::MAX_TEXT_FORM + 3);
    EXPECT_EQ(boxed.substr(0, 12), "[Box.Of([Box");
    list->clear();

    // A long text is given whole on its own; inside a list it counts towards the length.
    const std::string longText(rt::MAX_TEXT_FORM + 10, 'x');
    EXPECT_EQ(rt::toText(Dynamic(longText)).size(), longText.size());
    EXPECT_EQ(rt::toText(Dynamic(rt::Array::make({longText}))).size(), rt::MAX_TEXT_FORM + 3);
}

} // namespace
