/*
 * Feeds small XML texts to the actor type and behaviour readers and checks the objects that come
 * back. Each test parses its text with xmlRoot and passes the root element to a static reader
 * method or to a fresh ActorTypeReader, so the tests share no state and can run in any order. The
 * value tests cover how child elements become lists and maps. The remaining ones cover body
 * settings, the event sheet entry, and the rules for missing attributes in behaviour definitions.
 */
#include <gtest/gtest.h>

#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/io/ActorTypeReader.h"
#include "com/brevant/io/BehaviorReader.h"
#include "com/brevant/models/actor/ActorType.h"
#include "engine/io/MemoryGameData.h"
#include "physics/dynamics/PhBodyDef.h"
#include "runtime/TextError.h"

using com::brevant::io::ActorTypeReader;
using com::brevant::io::BehaviorReader;

namespace {

// Builds one actor element in which body type, gravity flag and event id vary while the other
// attributes stay fixed. The arguments are joined in without escaping, so a quote or ampersand in
// them would break the XML; snippets is inserted as raw child markup.
std::string actor(const std::string& bodyType, const std::string& ignoreG, const std::string& event,
                  const std::string& snippets = "") {
    return "<actor sprite=\"3\" gid=\"5\" physicsMode=\"1\" ascale=\"true\" pausable=\"false\" fixedrot=\"true\" bodytype=\"" +
           bodyType + "\" ldamp=\"0.1\" adamp=\"0\" fric=\"0.5\" rest=\"0\" mass=\"1\" inertia=\"1\" ignoreg=\"" + ignoreG +
           "\" continuous=\"true\" eventsnippetid=\"" + event + "\"><snippets>" + snippets + "</snippets></actor>";
}

// Enabled must read "true" for an entry to appear: id 1 has "false" and id 2 has an empty text, so
// 3 is the one key left.
TEST(BehaviorValueListTest, EnabledBehavioursWithTextListAndMapValues) {
    auto values = ActorTypeReader::readBehaviors(xmlRoot(
        "<snippets><s id=\"1\" enabled=\"false\"/><s id=\"2\" enabled=\"\"/>"
        "<s id=\"3\" enabled=\"true\"><a id=\"10\" val=\"7\" list=\"1\"/><a id=\"11\" val=\"x\"/>"
        "<a id=\"12\" val=\"\" list=\"1\"><text order=\"2\" value=\"c\"/><Number order=\"0\" value=\"1.5\"/>"
        "<bool order=\"1\" value=\"true\"/><other order=\"0\" value=\"ignored\"/></a>"
        "<a id=\"13\" val=\"\" list=\"2\"><text key=\"k\" value=\"v\"/>"
        "<list key=\"l\"><i order=\"1\" value=\"b\"/></list><map key=\"m\"><i key=\"a\" value=\"1\"/></map></a>"
        "<a id=\"14\" val=\"keep\" list=\"3\"><text order=\"0\" value=\"z\"/></a>"
        "</s></snippets>"));
    ASSERT_EQ(values.size(), 1u) << "disabled behaviours leave no entry";
    auto instance = values.at("3");
    EXPECT_EQ(instance->behaviorID, 3);
    EXPECT_TRUE(instance->enabled);
    auto& v = *instance->values;
    EXPECT_EQ(v.get("10").stringValue(), "7") << "no children: the text stays, whatever list says";
    EXPECT_EQ(v.get("11").stringValue(), "x");
    // The children are written in the order 2, 0, 1 and end up as 1.5, true, "c". The element name
    // picks the value's type, and the unknown element "other" is dropped, or the length would be
    // 4.
    auto list = v.get("12").array();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 3);
    EXPECT_EQ(list->get(0), rt::Dynamic(1.5));
    EXPECT_EQ(list->get(1), rt::Dynamic(true));
    EXPECT_EQ(list->get(2).stringValue(), "c");
    // Here list="2" selects a map, so children are placed by key instead of order, and nested
    // lists and maps become values of that map.
    auto map = v.get("13").stringMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->get("k").stringValue(), "v");
    // In a nested list the order is a plain index: the single item has order 1, so slot 0 exists
    // and holds null. The outer list closes such gaps instead.
    EXPECT_TRUE(map->get("l").array()->get(0).isNull());
    EXPECT_EQ(map->get("l").array()->get(1).stringValue(), "b");
    EXPECT_EQ(map->get("m").stringMap()->get("a").stringValue(), "1");
    // A list value of 3 selects neither form, so the text in val is kept even though the element
    // has a child.
    EXPECT_EQ(v.get("14").stringValue(), "keep");
}

// Items are inserted one by one in document order. "a" goes to 0; "b" asks for 5 in a list of
// length 1 and lands at the end; "c" with -1 goes before the last item, giving a, c, b.
TEST(BehaviorValueListTest, InsertPositionsCloseGapsAndCountNegativesFromTheEnd) {
    auto list = ActorTypeReader::readList(xmlRoot(
        "<a><text order=\"0\" value=\"a\"/><text order=\"5\" value=\"b\"/><text order=\"-1\" value=\"c\"/></a>"));
    ASSERT_EQ(list->length(), 3);
    EXPECT_EQ(list->get(0).stringValue(), "a");
    EXPECT_EQ(list->get(1).stringValue(), "c");
    EXPECT_EQ(list->get(2).stringValue(), "b");
}

// Nested lists fill skipped slots with null, so this order would need 900000001 slots for one
// value. The reader must throw instead of growing the list.
TEST(BehaviorValueListTest, HugeNestedOrderIsRefused) {
    EXPECT_THROW(ActorTypeReader::readList(xmlRoot("<a><list order=\"0\"><i order=\"900000000\" value=\"x\"/></list></a>")),
                 rt::TextError);
}

TEST(ActorTypeReaderTest, GravityAndEventSheet) {
    struct Case {
        const char *bodyType, *ignoreG, *event;
        int type;
        bool ignores;
        size_t behaviours;
    };
    // Body types 0 and 1 ignore gravity even when the attribute says false, while type 2 follows
    // the attribute. The text "x" is no number and falls back to type 2.
    for (const auto& c : {Case{"1", "false", "-1", 1, true, 0}, Case{"2", "false", "", 2, false, 0},
                          Case{"0", "false", "9", 0, true, 1}, Case{"x", "true", "abc", 2, true, 1}}) {
        ActorTypeReader reader;
        auto type = std::dynamic_pointer_cast<com::brevant::models::actor::ActorType>(
            reader.read(4, 2, "actor", "A", xmlRoot(actor(c.bodyType, c.ignoreG, c.event))));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->bodyDef->type, c.type) << c.bodyType;
        EXPECT_EQ(type->ignoreGravity, c.ignores) << c.bodyType;
        // The actor has no snippets, so an entry can come only from the event id: "-1" and "" add
        // none, while "9" and the non-numeric "abc" add one.
        EXPECT_EQ(type->behaviorValues.size(), c.behaviours) << c.event;
        EXPECT_FALSE(type->bodyDef->allowSleep);
        EXPECT_TRUE(type->bodyDef->bullet);
        EXPECT_EQ(type->groupID, 5);
        EXPECT_EQ(type->spriteID, 3);
        EXPECT_EQ(type->atlasID, 2);
    }
}

TEST(BehaviorReaderTest, DefinitionsAndAttributes) {
    auto sheet = BehaviorReader::readBehavior(xmlRoot(
        "<b id=\"5\" name=\"Sheet\" type=\"scene\" attachedevent=\"true\">"
        "<number id=\"1\" name=\"_A\" fullname=\"A\"/><text id=\"1\" name=\"_B\" fullname=\"B\" defaultValue=\"d\"/>"
        "<snippets/><blocks/><events/></b>"));
    // A missing class attribute gives an empty name here, not an error.
    EXPECT_EQ(sheet->classname, "");
    EXPECT_TRUE(sheet->isEvent);
    // Both attributes have id 1, so one entry remains. The snippets, blocks and events children
    // are not counted as attributes.
    ASSERT_EQ(sheet->attributes->size(), 1);
    auto attribute = sheet->attributes->get("1").objectAs<com::brevant::behavior::Attribute>();
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->fieldName, "_B") << "a repeated id keeps the later";
    // Neither attribute of this event sheet says hidden, and that reads as true. In the ordinary
    // behaviour at the end of this test the same omission throws.
    EXPECT_TRUE(attribute->hidden);
    EXPECT_EQ(attribute->type, "text");
    EXPECT_EQ(attribute->defaultValue.stringValue(), "d");

    auto plain = BehaviorReader::readBehavior(xmlRoot(
        "<b id=\"6\" name=\"Plain\" class=\"scripts.Design_6_6_Plain\" type=\"actor\">"
        "<number id=\"2\" name=\"_C\" fullname=\"C\" hidden=\"false\"/></b>"));
    EXPECT_FALSE(plain->isEvent);
    EXPECT_EQ(plain->classname, "scripts.Design_6_6_Plain");
    // A missing defaultValue becomes an empty string, not null.
    EXPECT_EQ(plain->attributes->get("2").objectAs<com::brevant::behavior::Attribute>()->defaultValue, rt::Dynamic(""));
    EXPECT_FALSE(plain->cls) << "a template has no engine and resolves no class";

    try {
        BehaviorReader::readBehavior(xmlRoot("<b id=\"6\" name=\"P\" type=\"actor\"><number id=\"2\" name=\"_C\" fullname=\"C\"/></b>"));
        // Reached only if nothing was thrown; without it a reader that accepts the element would
        // pass the test.
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "number is missing attribute hidden");
    }
}

}  // namespace
