/*
 * Writes enum values and hand-written class records to text, reads them back, and drives the
 * writer and the reader through their registered names. In the byte-for-byte table a value goes
 * through a writer to an expected text, then through a reader and a second writer that must give
 * the same text again. The fixture registers the Pair class and the test.Colour enum first, since
 * the reader finds both by the names in the text. The writer's class-wide flags are shared by the
 * whole process, so the fixture turns them off before and after each test.
 */
#include <gtest/gtest.h>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/CustomSerialized.h"
#include "runtime/Enum.h"
#include "runtime/Serializer.h"
#include "runtime/TextError.h"
#include "runtime/Unserializer.h"

namespace {

// Writes its two numbers itself, not field by field.
class Pair : public rt::Object, public rt::CustomSerialized {
public:
    // Registers a name and no fields, so a and b reach the text only through kelSerialize.
    static void describe(rt::ClassBuilder<Pair>& c) { c.name("test.records.Pair"); }
    // Adds only the body: for a = 1 and b = -2 that is i1i-2. The writer itself puts C and the
    // class name before it and g after it.
    void kelSerialize(rt::Serializer& s) override {
        s.serialize(a);
        s.serialize(b);
    }
    // Must read as many values as kelSerialize writes, in the same order: the reader expects g
    // straight after this call and otherwise fails with "Invalid custom data".
    void kelUnserialize(rt::Unserializer& u) override {
        a = u.unserialize().toInt();
        b = u.unserialize().toInt();
    }
    int a = 0, b = 0;
};

class SerializerRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::registerClass<Pair>();
        // The order fixes the constructor indexes, Red 0 and Rgb 1, which j records carry instead
        // of a constructor name.
        colour = &rt::registerEnum("test.Colour", {{"Red"}, {"Rgb", 3}});
        rt::Serializer::USE_CACHE = false;
        rt::Serializer::USE_ENUM_INDEX = false;
    }
    // Also runs when a test stops early, so a flag left on cannot change what later tests write.
    void TearDown() override {
        rt::Serializer::USE_CACHE = false;
        rt::Serializer::USE_ENUM_INDEX = false;
    }
    rt::Dynamic rgb(int r, int g, int b) { return rt::Dynamic(colour->create("Rgb", {r, g, b})); }
    const rt::EnumType* colour = nullptr;
};

// Reads one value and returns the message of the TextError it raises. An exception of another type
// escapes and fails the test; a successful read gives "no error", which matches no expected
// message.
std::string errorOf(const std::string& text, rt::Unserializer::Mode mode = rt::Unserializer::Mode::Full) {
    try {
        rt::Unserializer(text, mode).unserialize();
    } catch (const rt::TextError& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(SerializerRecordsTest, RecordsWriteAndReadByteForByte) {
    auto pair = std::make_shared<Pair>();
    pair->a = 1;
    pair->b = -2;
    auto shared = rgb(1, 2, 3);
    struct Case {
        const char* what;
        rt::Dynamic value;
        bool cache, byIndex;
        // In the cached case r1 is the enum: the outer array is number 0, the enum 1, the empty
        // array 2. In the last case the string table holds test.Colour as 0 and Rgb as 1, hence
        // R1.
        std::string text;
    } cases[] = {
        {"enum without arguments", rt::Dynamic(colour->create("Red")), false, false, "wy11:test.Coloury3:Red:0"},
        {"enum with arguments", rgb(1, 2, 3), false, false, "wy11:test.Coloury3:Rgb:3i1i2i3"},
        {"enum by index", rgb(1, 0, 3), false, true, "jy11:test.Colour:1:3i1zi3"},
        {"custom data", rt::Dynamic(rt::Ref<rt::Object>(pair)), false, false, "Cy17:test.records.Pairi1i-2g"},
        {"enum numbered after its arguments", rt::Array::make({shared, rt::Array::make(), shared}), true, false,
         "awy11:test.Coloury3:Rgb:3i1i2i3ahr1h"},
        {"names shared with the string table", rt::Array::make({shared, "Rgb"}), false, false,
         "awy11:test.Coloury3:Rgb:3i1i2i3R1h"},
    };
    for (const auto& c : cases) {
        // The flags stay set for both writes below, so a value read from a j record is written as
        // a j record again.
        rt::Serializer::USE_CACHE = c.cache;
        rt::Serializer::USE_ENUM_INDEX = c.byIndex;
        EXPECT_EQ(rt::Serializer::run(c.value), c.text) << c.what;
        rt::Dynamic back = rt::Unserializer::run(c.text);
        EXPECT_EQ(rt::Serializer::run(back), c.text) << c.what;
    }
    auto read = rt::Unserializer::run("Cy17:test.records.Pairi7i9g").objectAs<Pair>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->a, 7);
    EXPECT_EQ(read->b, 9);
    // Constructors without arguments read back as the one shared value.
    EXPECT_EQ(rt::Unserializer::run("wy11:test.Coloury3:Red:0"), rt::Dynamic(colour->create("Red")));
    auto list = rt::Unserializer::run("awy11:test.Coloury3:Rgb:3i1i2i3ahr1h").array();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->get(0), list->get(2));
    EXPECT_EQ(rt::Unserializer::run("By11:test.Colour"), rt::Dynamic("test.Colour"));
}

// Arguments are read before their number is checked against the constructor. With a count of
// 99999999 and only i1 present, the reader runs out of text at position 33, the length of the
// whole text, and reports that instead of a wrong count.
TEST_F(SerializerRecordsTest, BadRecordsFailWithTheFormatsMessages) {
    struct Case {
        std::string text, error;
    } cases[] = {
        {"wy9:test.Nopey3:Red:0", "Enum not found test.Nope"},
        {"By9:test.Nope", "Enum not found test.Nope"},
        {"wy11:test.Coloury3:Red0", "Invalid enum format"},
        {"jy11:test.Colour:9:0", "Unknown enum index test.Colour@9"},
        {"wy11:test.Coloury4:Blue:0", "No such constructor Blue"},
        {"wy11:test.Coloury3:Rgb:1i1", "Constructor Colour.Rgb takes 3 arguments, not 1"},
        {"wy11:test.Coloury3:Rgb:99999999i1", "Invalid char  at position 33"},
        {"Cy17:test.records.Pairi1i2h", "Invalid custom data"},
        {"Cy17:test.records.Pairi1i2", "Invalid custom data"},
        {"Cy9:test.Nope", "Class not found test.Nope"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
    // These records are well formed and name registered types, so the refusal comes from Plain
    // mode alone.
    for (std::string text : {"wy11:test.Coloury3:Red:0", "jy11:test.Colour:0:0", "Cy17:test.records.Pairi1i2g",
                             "By11:test.Colour"})
        EXPECT_NE(errorOf(text, rt::Unserializer::Mode::Plain).find("only plain values"), std::string::npos) << text;

    // Without a resolver even a registered enum cannot be found.
    rt::Unserializer none("wy11:test.Coloury3:Red:0");
    none.setResolver(nullptr);
    EXPECT_THROW(none.unserialize(), rt::TextError);
}

}  // namespace

namespace {

// The writer and the reader are classes like any other: made, configured and
// driven through their names.
TEST_F(SerializerRecordsTest, WriterAndReaderAreReachableByName) {
    rt::registerRuntimeClasses();
    const rt::Class* writerClass = rt::findClass("rt.Serializer");
    const rt::Class* readerClass = rt::findClass("rt.Unserializer");
    ASSERT_TRUE(writerClass && readerClass);

    auto writer = rt::createInstance("rt.Serializer");
    EXPECT_FALSE(rt::getField(writer, "useCache").toFlag());
    // Both calls share one string table: the first "ab" is written in full as number 0, and the
    // one in the array and the one written afterwards become R0. That leaves scount at 1.
    rt::callMethod(writer, "serialize", {rt::Dynamic(rt::Array::make({1, "ab", "ab"}))});
    rt::callMethod(writer, "serializeString", {"ab"});
    EXPECT_EQ(rt::callMethod(writer, "toString", {}).toText(), "ai1y2:abR0hR0");
    EXPECT_EQ(rt::getField(writer, "buf").toText(), "ai1y2:abR0hR0");
    EXPECT_EQ(rt::getField(writer, "scount").toInt(), 1);
    EXPECT_EQ(rt::getStatic(*writerClass, "BASE64").toText().size(), 64u);
    EXPECT_EQ(rt::callStatic(*writerClass, "run", {rt::Dynamic(rt::Array::make())}).toText(), "ah");
    // The class-wide default is copied into each new writer.
    rt::setStatic(*writerClass, "USE_CACHE", true);
    EXPECT_TRUE(rt::getField(rt::createInstance("rt.Serializer"), "useCache").toFlag());
    rt::setStatic(*writerClass, "USE_CACHE", false);

    // The array takes up positions 0 to 10, so pos stops at 11, on the i of i7, while length is
    // 13. R0 reuses the table entry of "ab", so scache holds one string.
    auto reader = rt::createInstance("rt.Unserializer", {"ai1y2:abR0hi7"});
    rt::Dynamic first = rt::callMethod(reader, "unserialize", {});
    ASSERT_TRUE(first.array());
    EXPECT_EQ(first.array()->length(), 3);
    EXPECT_EQ(rt::getField(reader, "pos").toInt(), 11);
    EXPECT_EQ(rt::getField(reader, "length").toInt(), 13);
    EXPECT_EQ(rt::getField(reader, "scache").array()->length(), 1);
    // Finding no digit gives 0 and leaves pos where it was, which is why the next call can still
    // read i7.
    EXPECT_EQ(rt::callMethod(reader, "readDigits", {}).toInt(), 0);  // at "i", not a digit
    EXPECT_EQ(rt::callMethod(reader, "unserialize", {}).toInt(), 7);
    // The length counts the escaped form: a%20 is four characters and decodes to two.
    EXPECT_EQ(rt::callStatic(*readerClass, "run", {"y4:a%20"}).toText(), "a ");
    EXPECT_EQ(rt::getStatic(*readerClass, "CODES").array()->get('B').toInt(), 1);
}

TEST_F(SerializerRecordsTest, AResolverGivenByNameDecidesTheClassesAndEnumsRead) {
    rt::registerRuntimeClasses();
    // Old names map to the registered ones; everything else is unknown.
    auto resolver = rt::AnonObject::make();
    resolver->set("resolveClass", rt::Function([](const rt::Args& a) {
                      return a[0].toText() == "old.Pair" ? rt::Dynamic("test.records.Pair") : rt::Dynamic();
                  }));
    resolver->set("resolveEnum", rt::Function([](const rt::Args& a) {
                      return a[0].toText() == "old.Colour" ? rt::Dynamic("test.Colour") : rt::Dynamic();
                  }));
    // Two records back to back: the reader keeps its place, so the first unserialize call takes
    // the Pair and the second the enum.
    const std::string text = "Cy8:old.Pairi4i5gwy10:old.Coloury3:Red:0";
    auto reader = rt::createInstance("rt.Unserializer", {text});
    rt::callMethod(reader, "setResolver", {rt::Dynamic(resolver)});
    auto pair = rt::callMethod(reader, "unserialize", {}).objectAs<Pair>();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->b, 5);
    EXPECT_EQ(rt::callMethod(reader, "unserialize", {}).toText(), "Colour.Red");

    auto none = rt::createInstance("rt.Unserializer", {text});
    rt::callMethod(none, "setResolver", {rt::Dynamic()});
    try {
        rt::callMethod(none, "unserialize", {});
        ADD_FAILURE() << "read a class without a resolver";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "Class not found old.Pair");
    }

    // The reader's own pieces: an object's fields into a given object, an enum value after its names.
    auto fields = rt::createInstance("rt.Unserializer", {"y1:ai1gX"});
    auto into = rt::AnonObject::make();
    // Starts after the o that would open an object, and stops at g without reading the X.
    rt::callMethod(fields, "unserializeObject", {rt::Dynamic(into)});
    EXPECT_EQ(into->get("a").toInt(), 1);
    // Starts at the colon before the argument count, as the enum and constructor names are passed
    // in the call.
    auto value = rt::createInstance("rt.Unserializer", {":3i1i2i3"});
    EXPECT_EQ(rt::callMethod(value, "unserializeEnum", {"test.Colour", "Rgb"}).toText(), "Colour.Rgb(1,2,3)");
}

}  // namespace
