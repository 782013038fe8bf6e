#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "runtime/TextError.h"
#include "runtime/Xml.h"
#include "TestTempDir.h"

namespace {

std::string xmlErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const rt::TextError& e) {
        return e.message();
    }
    return "";
}

TEST(XmlTest, ReadsElementsAttributesAndText) {
    rt::Xml doc = rt::Xml::parse(R"(<?xml version="1.0"?>
<!-- comment -->
<game w="10" name="a &amp; b">
  <scene id="1">first</scene>
  <atlas/>
  <scene id="2"><![CDATA[x<y]]></scene>
</game>)");
    rt::Xml game = doc.firstElement();
    EXPECT_EQ(game.name(), "game");
    EXPECT_EQ(game.att("w"), "10");
    EXPECT_EQ(game.att("name"), "a & b");
    EXPECT_TRUE(game.has("w"));
    EXPECT_FALSE(game.has("h"));
    EXPECT_EQ(game.attOr("h", "5"), "5");
    EXPECT_EQ(game.attributeNames(), (std::vector<std::string>{"w", "name"}));

    auto kids = game.elements();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[1].name(), "atlas");
    auto scenes = game.elementsNamed("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].text(), "first");
    EXPECT_EQ(scenes[1].text(), "x<y");
    EXPECT_EQ(game.node("scene").att("id"), "1");
    EXPECT_TRUE(game.hasNode("atlas"));
    EXPECT_FALSE(game.hasNode("none"));
    EXPECT_TRUE(kids[1].firstElement().isNull());
}

TEST(XmlTest, MissingAttributeOrElementNamesBoth) {
    rt::Xml scene = rt::Xml::parse("<scene id='1'><layer/></scene>").firstElement();
    EXPECT_EQ(xmlErrorOf([&] { scene.att("width"); }), "scene is missing attribute width");
    EXPECT_EQ(xmlErrorOf([&] { scene.node("actors"); }), "scene is missing element actors");
}

TEST(XmlTest, MalformedTextNamesTheFileAndThePlace) {
    const char* bad[] = {"<a><b></a>", "", "just text", "<a><b x='1' x='2'/></a>", "<a/><b y='1' y='1'/>"};
    for (const char* text : bad) {
        std::string err = xmlErrorOf([&] { rt::Xml::parse(text, "assets/data/game.xml"); });
        EXPECT_EQ(err.rfind("assets/data/game.xml: ", 0), 0u) << text << " -> " << err;
    }
    EXPECT_NE(xmlErrorOf([] { rt::Xml::parse("<a>\n<b>\n</a>", "f.xml"); }).find("line 3"), std::string::npos);
}

TEST(XmlTest, DoctypeAndEntityDeclarationsAreIgnored) {
    rt::Xml doc = rt::Xml::parse(R"(<!DOCTYPE r [ <!ENTITY ext SYSTEM "file:///etc/passwd"> <!ENTITY big "xxxx"> ]>
<r a="1">plain</r>)");
    rt::Xml r = doc.firstElement();
    EXPECT_EQ(r.name(), "r");
    EXPECT_EQ(r.text(), "plain");
    EXPECT_EQ(doc.elements().size(), 1u);
    // A reference to a declared entity is left as it stands, never fetched.
    rt::Xml r2 = rt::Xml::parse(R"(<!DOCTYPE r [ <!ENTITY e SYSTEM "file:///etc/passwd"> ]><r>&e;</r>)").firstElement();
    EXPECT_EQ(r2.text(), "&e;");
}

TEST(XmlTest, ParseFileReportsMissingFile) {
    EXPECT_EQ(xmlErrorOf([] { rt::Xml::parseFile("/nonexistent/dir/scene-1.xml"); }),
              "/nonexistent/dir/scene-1.xml: cannot read the file");
    TestTempDir tmp("xmltest");
    std::string path = (tmp / "xmltest.xml").string();
    {
        std::ofstream(path) << "<root><x/></root>";
    }
    rt::Xml doc = rt::Xml::parseFile(path);
    EXPECT_EQ(doc.firstElement().name(), "root");
    EXPECT_EQ(doc.fileName(), path);
}

} // namespace
