#include <gtest/gtest.h>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "MemberTable.h"
#include "runtime/Reflect.h"
#include "runtime/Serializer.h"
#include "runtime/TextError.h"

namespace {

TEST(SerializerMembersByNameTest, EveryListedMemberResolves) {
    rt::registerRuntimeClasses();
    wgtest::expectMembers({
        {"rt.Serializer",
         {"buf", "cache", "shash", "scount", "useCache", "useEnumIndex", "serializeString", "serializeRef",
          "serializeFields", "serialize", "toString"},
         {"USE_CACHE", "USE_ENUM_INDEX", "BASE64", "run"}},
        {"rt.Unserializer",
         {"buf", "pos", "length", "cache", "scache", "resolver", "setResolver", "readDigits", "readFloat",
          "unserializeObject", "unserializeEnum", "unserialize"},
         {"DEFAULT_RESOLVER", "BASE64", "CODES", "initCodes", "run"}},
    });
    wgtest::expectFieldOrder("rt.Serializer", {"buf", "cache", "shash", "scount", "useCache", "useEnumIndex"});
    wgtest::expectFieldOrder("rt.Unserializer", {"buf", "pos", "length", "cache", "scache", "resolver"});
}

// The resolver read by name answers with the lookups in use; one written by
// name decides which class names a read may create.
TEST(SerializerMembersByNameTest, ResolverReadAndWrittenByName) {
    rt::registerRuntimeClasses();
    rt::Ref<rt::Object> reader = rt::createInstance("rt.Unserializer", {"cy13:rt.Serializerg"});
    ASSERT_TRUE(reader);
    rt::Dynamic resolver = rt::getField(reader, "resolver");
    rt::Function resolveClass = rt::getProperty(resolver, "resolveClass").function();
    rt::Function resolveEnum = rt::getProperty(resolver, "resolveEnum").function();
    ASSERT_TRUE(resolveClass && resolveEnum);
    EXPECT_EQ(resolveClass({"rt.Serializer"}), rt::Dynamic("rt.Serializer"));
    EXPECT_TRUE(resolveClass({"no.such.Class"}).isNull());
    EXPECT_TRUE(resolveEnum({"no.such.Enum"}).isNull());

    auto none = rt::AnonObject::make();
    none->set("resolveClass", rt::Function([](const rt::Args&) { return rt::Dynamic(); }));
    none->set("resolveEnum", rt::Function([](const rt::Args&) { return rt::Dynamic(); }));
    rt::setField(reader, "resolver", rt::Dynamic(none));
    rt::Function installed = rt::getProperty(rt::getField(reader, "resolver"), "resolveClass").function();
    EXPECT_TRUE(installed({"rt.Serializer"}).isNull());
    try {
        rt::callMethod(reader, "unserialize", {});
        ADD_FAILURE() << "a class the resolver does not know was created";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "Class not found rt.Serializer");
    }
}

}  // namespace

namespace {

// The reader walks its text from pos up to length: by name neither may point outside the text.
TEST(SerializerMembersByNameTest, TheReadersPlaceStaysInsideItsText) {
    rt::registerRuntimeClasses();
    auto reader = rt::createInstance("rt.Unserializer", {"i12"});
    ASSERT_TRUE(reader);
    for (const char* field : {"pos", "length"})
        for (int outside : {-1, 4, 2147483647}) {
            try {
                rt::setField(reader, field, outside);
                ADD_FAILURE() << field << " = " << outside;
            } catch (const rt::TextError& e) {
                EXPECT_NE(std::string(e.what()).find(std::string("Unserializer.") + field), std::string::npos);
            }
        }
    rt::setField(reader, "pos", 1);
    EXPECT_EQ(rt::callMethod(reader, "readDigits", {}), rt::Dynamic(12));
    rt::setField(reader, "buf", "f");
    EXPECT_EQ(rt::getField(reader, "length"), rt::Dynamic(1));
    EXPECT_EQ(rt::getField(reader, "pos"), rt::Dynamic(1)) << "a shorter text brings the place back inside it";
    EXPECT_TRUE(rt::callMethod(reader, "readFloat", {}).isNumber());
}

}  // namespace

namespace {

// The writer's cache holds every value it met, itself included if it wrote
// itself: replacing the list by name is how a script lets them go.
TEST(SerializerMembersByNameTest, TheCacheWrittenByNameLetsGoOfWhatItHeld) {
    rt::registerRuntimeClasses();
    rt::Ref<rt::Object> writer = rt::createInstance("rt.Serializer", {});
    ASSERT_TRUE(writer);
    rt::setField(writer, "useCache", true);
    auto value = rt::AnonObject::make();
    std::weak_ptr<rt::AnonObject> watched = value;
    EXPECT_EQ(rt::callMethod(writer, "serializeRef", {rt::Dynamic(value)}), rt::Dynamic(false));
    EXPECT_EQ(rt::callMethod(writer, "serializeRef", {rt::Dynamic(value)}), rt::Dynamic(true)) << "met before";
    EXPECT_EQ(rt::callMethod(writer, "serializeRef", {rt::Dynamic(writer)}), rt::Dynamic(false));
    EXPECT_EQ(rt::getField(writer, "cache").array()->length(), 2);

    value.reset();
    EXPECT_FALSE(watched.expired()) << "the cache holds what it met";
    rt::setField(writer, "cache", rt::Dynamic());
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(rt::getField(writer, "cache").array()->length(), 0);
    EXPECT_EQ(writer.use_count(), 1) << "nor does it hold itself any more";

    // A list written in keeps its order as the indices written back.
    auto other = rt::AnonObject::make();
    rt::setField(writer, "cache", rt::Dynamic(rt::Array::make({rt::Dynamic(), rt::Dynamic(other)})));
    const std::string before = rt::getField(writer, "buf").stringValue();
    EXPECT_EQ(rt::callMethod(writer, "serializeRef", {rt::Dynamic(other)}), rt::Dynamic(true));
    EXPECT_EQ(rt::getField(writer, "buf").stringValue(), before + "r1");
    // A value of another kind is a null list: the write answers it and empties the cache.
    EXPECT_EQ(rt::setField(writer, "cache", 3), rt::Dynamic(3));
    EXPECT_EQ(rt::getField(writer, "cache").array()->length(), 0);
}

}  // namespace

namespace {

// A writer handed its own text doubles it with every call: it stops at its
// limit with the runtime's error, and keeps what it wrote before.
TEST(SerializerMembersByNameTest, AWriterFedItsOwnTextStopsAtItsLimit) {
    rt::registerRuntimeClasses();
    rt::Ref<rt::Object> writer = rt::createInstance("rt.Serializer", {});
    ASSERT_TRUE(writer);
    rt::callMethod(writer, "serializeString", {"seed"});
    std::string error;
    std::size_t before = 0;
    for (int i = 0; i < 40 && error.empty(); ++i) {
        before = rt::getField(writer, "buf").stringValue().size();
        try {
            rt::callMethod(writer, "serializeString", {rt::Dynamic(writer)});
        } catch (const rt::TextError& e) {
            error = e.message();
        }
    }
    EXPECT_EQ(error, "Cannot serialize a text longer than 16 MB");
    const std::size_t after = rt::getField(writer, "buf").stringValue().size();
    EXPECT_EQ(after, before) << "the refused call wrote nothing";
    EXPECT_GT(after, std::size_t(4) << 20);
    EXPECT_LE(after, rt::Serializer::MAX_TEXT);
}

}  // namespace
