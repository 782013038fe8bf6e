/*
 * Checks how a bitmap font is built from an AngelCode XML description, from an image split into
 * boxes of pixels, or by the default font generator, and what it then draws and measures. Several
 * tests go through angelCode(), which wraps char elements in a minimal description, and then read
 * the glyph table and tile sheet that loading filled, or the numbers render() and getTextWidth()
 * derive from them. Glyphs are looked up by character code, and their tile ids index the
 * rectangles of the sheet. The fixture resets the static font state after each test, so one test's
 * settings cannot reach the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/graphics/fonts/DefaultFontGenerator.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/ValueTraits.h"
#include "runtime/Xml.h"

using com::brevant::graphics::fonts::BitmapFont;
using com::brevant::graphics::fonts::DefaultFontGenerator;
using platform::media::BitmapData;

namespace {

std::shared_ptr<BitmapFont> angelCode(const std::string& chars) {
    auto font = std::make_shared<BitmapFont>();
    auto page = BitmapData::create(64, 16, true, 0xFFFFFFFF);
    font->loadAngelCode(page, rt::Xml::parse("<font><info/><chars>" + chars + "</chars></font>"));
    return font;
}

// Two glyphs: "A" by a hexadecimal id with no xoffset and a box wider than
// its advance, and a space that claims a yoffset of 4.
std::shared_ptr<BitmapFont> twoGlyphFont() {
    // The comment node and the kerning element between the two chars must be passed over: they add
    // no glyph and use up no tile id, so the space gets tile 1.
    return angelCode(
        "<char id=\"0x41\" x=\"1\" y=\"2\" width=\"5\" height=\"6\" yoffset=\"2\" xadvance=\"3\"/>"
        "<!-- comment --><kerning/>"
        "<char id=\"32\" x=\"8\" y=\"0\" width=\"2\" height=\"3\" xoffset=\"7\" yoffset=\"4\" xadvance=\"4\"/>");
}

class BitmapFontTest : public ::testing::Test {
protected:
    // Both members are static and outlive the font objects. With skipFlags left true, later
    // render() calls would write three numbers per glyph instead of nine, and a leftover stored
    // font could break the check that "default" is absent at first.
    void TearDown() override {
        BitmapFont::skipFlags = false;
        BitmapFont::_storedFonts.clear();
    }
};

TEST_F(BitmapFontTest, AngelCodeDescriptionWithHexIdLoads) {
    auto font = twoGlyphFont();
    EXPECT_EQ(font->get_numLetters(), 2);
    EXPECT_EQ(font->_glyphString, "A ");
    EXPECT_TRUE(font->containsCharacter("A"));
    auto a = font->glyph(0x41);
    ASSERT_TRUE(a);
    // Wider than its advance: advances by its width and loses its offset.
    EXPECT_EQ(a->xadvance, 5);
    EXPECT_EQ(a->xoffset, 0);
    EXPECT_EQ(a->yoffset, 2);
    EXPECT_EQ(a->tileID, 0);
    auto space = font->glyph(32);
    ASSERT_TRUE(space);
    // The claimed yoffset of 4 comes out as 1, while the xoffset of 7 is kept.
    EXPECT_EQ(space->yoffset, 1);
    EXPECT_EQ(space->xoffset, 7);
    EXPECT_EQ(space->tileID, 1);
    // The font height is the largest yoffset + height, here 2 + 6 from the "A".
    EXPECT_EQ(font->getFontHeight(), 8);
    ASSERT_TRUE(font->tileSheet());
    EXPECT_EQ(font->tileSheet()->numTiles(), 2);
    EXPECT_EQ(font->tileSheet()->getTileRect(0).x, 1);
}

TEST_F(BitmapFontTest, DescriptionsWithoutGlyphsOrImageGiveAnEmptyFont) {
    // No chars element, a root other than font, and Chars with a capital, which XML treats as a
    // different name: each gives zero glyphs rather than an error.
    for (const char* text : {"<font/>", "<other><chars><char id=\"65\"/></chars></other>", "<font><Chars/></font>"}) {
        auto font = std::make_shared<BitmapFont>();
        font->loadAngelCode(BitmapData::create(4, 4), rt::Xml::parse(text));
        EXPECT_EQ(font->get_numLetters(), 0) << text;
    }
    auto font = std::make_shared<BitmapFont>();
    // Here the description is good and the page is null. The font stays empty but usable: render()
    // adds nothing to the list.
    font->loadAngelCode(nullptr, rt::Xml::parse("<font><chars><char id=\"65\"/></chars></font>"));
    EXPECT_EQ(font->get_numLetters(), 0);
    std::vector<double> data;
    font->render(data, "A", 0, 1, 0, 0, 0, 1);
    EXPECT_TRUE(data.empty());
}

TEST_F(BitmapFontTest, PixelizerTakesBoxesInScanOrderAndClearsTheBackground) {
    const uint32_t bg = 0xFF00FF00;
    auto image = BitmapData::create(12, 6, true, bg);
    // Two boxes on the first row (one touching the right edge) and one below.
    image->fillRect({1, 1, 2, 3}, 0xFFFFFFFF);
    image->fillRect({9, 1, 3, 2}, 0xFF000000);
    image->fillRect({2, 5, 1, 1}, 0x80FFFFFF);
    auto font = std::make_shared<BitmapFont>();
    // Two letters for three boxes: codes are handed out in scan order, and the box left over gets
    // code 0.
    font->loadPixelizer(image, "AB");
    EXPECT_EQ(font->get_numLetters(), 3);
    ASSERT_TRUE(font->glyph('A') && font->glyph('B') && font->glyph(0));
    // Each advance is the width of its box. The boxes are 3, 2 and 1 high, so the tallest sets the
    // font height to 3.
    EXPECT_EQ(font->glyph('A')->xadvance, 2);
    EXPECT_EQ(font->glyph('B')->xadvance, 3);
    EXPECT_EQ(font->glyph(0)->tileID, 2);
    EXPECT_EQ(font->getFontHeight(), 3);
    // Background pixels turn fully transparent in the sheet's image, while the image passed in
    // keeps its green, so loading must not write to the caller's picture.
    auto clean = font->tileSheet()->image();
    EXPECT_EQ(clean->getPixel32(0, 0), 0u);
    EXPECT_EQ(clean->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image->getPixel32(0, 0), bg);
}

TEST_F(BitmapFontTest, RenderWritesNineNumbersPerGlyphAndSkipsUnknownCodes) {
    auto font = twoGlyphFont();
    std::vector<double> data;
    font->render(data, "A?A", 0xFF8000, 0.5, 10, 20, 2, 2.0);
    ASSERT_EQ(data.size(), 18u);
    // The y is 20 plus the yoffset 2 times the scale 2, which is 24. The colour 0xFF8000 is split
    // into 1, 128/255 and 0 at places 5 to 7, and the alpha comes last.
    std::vector<double> first{10, 24, 0, 2, 0, 1, 128 / 255.0, 0, 0.5};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(data[i], first[i]) << i;
    // The unknown "?" neither draws nor moves the pen: 10 + 5 * 2 + 2.
    EXPECT_DOUBLE_EQ(data[9], 22);

    data.clear();
    // With the last argument false the colour is ignored: its three places hold 1 although
    // 0xFF8000 was passed.
    font->render(data, "A", 0xFF8000, 1, 0, 0, 0, 1, rt::Dynamic(), false);
    EXPECT_EQ((std::vector<double>(data.begin() + 5, data.begin() + 8)), (std::vector<double>{1, 1, 1}));

    data.clear();
    // With skipFlags set, a glyph is just x, y and tile. Both have y 2 from the yoffset, and the
    // second starts at 5, the first one's advance.
    BitmapFont::skipFlags = true;
    font->render(data, "AA", 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(data, (std::vector<double>{0, 2, 0, 5, 2, 0}));
}

TEST_F(BitmapFontTest, EscapesRenderOneGlyphButMeasureAsSixCharacters) {
    auto font = twoGlyphFont();
    std::vector<double> data;
    // Seven characters but two glyphs: ~x0041 gives the code of "A" in hexadecimal and a plain "A"
    // follows, hence 2 * 9 numbers.
    font->render(data, "~x0041A", 0, 1, 0, 0, 3, 1);
    ASSERT_EQ(data.size(), 18u);
    EXPECT_DOUBLE_EQ(data[9], 5 + 3);
    // Measuring adds one advance for the escape but counts the gaps between its six characters, 5
    // + 3 * 5 = 20, whereas render() above moved the pen by 5 + 3.
    EXPECT_EQ(font->getTextWidth("~x0041", 3), 5 + 3 * 5);
    EXPECT_EQ(font->getTextWidth("~xZZZZ", 0), 0);
}

TEST_F(BitmapFontTest, TextWidthRoundsTheScaledSumAndAddsSpacingBetweenCharacters) {
    auto font = angelCode(
        "<char id=\"65\" width=\"1\" xadvance=\"2\"/><char id=\"66\" width=\"1\" xadvance=\"3\"/>");
    // The advances are 2 and 3. "AB" at scale 1.5 is 7.5, rounded to 8, but with spacing 2.7 it is
    // 7, so the fraction of the spacing is dropped. The line break has no glyph yet counts as a
    // character, giving 5 plus two gaps. The empty text is 0, not minus one gap.
    struct Case {
        const char* text;
        double spacing;
        double scale;
        int width;
    } cases[] = {{"", 4, 1, 0}, {"A", 4, 1, 2}, {"AB", 0, 1.5, 8}, {"AB", 2.7, 1, 7}, {"A\nB", 1, 1, 7}};
    for (const Case& c : cases) EXPECT_EQ(font->getTextWidth(c.text, c.spacing, c.scale), c.width) << c.text;
}

TEST_F(BitmapFontTest, DefaultFontIsGeneratedOnceAndStored) {
    EXPECT_EQ(BitmapFont::fetch("default"), nullptr);
    EXPECT_EQ(DefaultFontGenerator::fontData.size(), 2867u);
    DefaultFontGenerator::generateAndStoreDefaultFont();
    auto font = BitmapFont::fetch("default");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->get_numLetters(), 96);
    EXPECT_EQ(font->getFontHeight(), 7);
    // The back quote has no glyph, so a lookup inside the printable range can still return null.
    EXPECT_EQ(font->glyph(96), nullptr);
    struct Case {
        char ch;
        int advance;
    } cases[] = {{' ', 3}, {'!', 2}, {'"', 4}, {'#', 6}, {'0', 5}, {'M', 6}, {'T', 4},
                 {'j', 3}, {'m', 6}, {'~', 5}, {'}', 4}, {'\\', 4}, {'\'', 2}};
    for (const Case& c : cases) {
        auto g = font->glyph(static_cast<unsigned char>(c.ch));
        ASSERT_TRUE(g) << c.ch;
        EXPECT_EQ(g->xadvance, c.advance) << c.ch;
    }
    // The later of the two right-brace boxes is the one kept.
    EXPECT_GT(font->glyph('}')->tileID, font->glyph('{')->tileID);
}

// A number no page image could hold skips its glyph with a trace naming the
// description, the char element and the value; the other glyphs load.
TEST_F(BitmapFontTest, GlyphsWithNumbersOutOfRangeAreSkippedWithATrace) {
    // Some values would pass if they were narrowed first: 4294967297 is one more than 2 to the
    // power 32 and would wrap to 1 in 32 bits. The range check must see the number as written.
    // 0x110000 is 1114112, one past the highest code allowed.
    struct Case {
        std::string attributes;
        std::string traced;  // "" when the glyph loads
    } cases[] = {
        {"x=\"99999999999\"", "x=\"99999999999\" is outside 0 to 16384"},
        {"y=\"4294967297\"", "y=\"4294967297\" is outside 0 to 16384"},
        {"width=\"-5\"", "width=\"-5\" is outside 0 to 16384"},
        {"height=\"0x7FFFFFFF\"", "height=\"0x7FFFFFFF\" is outside 0 to 16384"},
        {"xoffset=\"-99999999999999999999999\"", "xoffset=\"-99999999999999999999999\" is outside -16384 to 16384"},
        {"yoffset=\"2147483647\"", "yoffset=\"2147483647\" is outside -16384 to 16384"},
        {"xadvance=\"2147483648\"", "xadvance=\"2147483648\" is outside -16384 to 16384"},
        {"id=\"-1\"", "id=\"-1\" is outside 0 to 1114111"},
        {"id=\"0x110000\"", "id=\"0x110000\" is outside 0 to 1114111"},
        // The largest numbers a glyph may have, and the data's own integer reading.
        {"x=\"16384\" height=\"16384\" yoffset=\"-16384\" xadvance=\"16384\"", ""},
        {"x=\" +12px\" width=\"0x10\" yoffset=\"oops\"", ""},
    };
    for (const Case& c : cases) {
        // The first glyph is "A" unless the case gives its id.
        const std::string first = c.attributes.rfind("id=", 0) == 0 ? c.attributes : "id=\"65\" " + c.attributes;
        // The huge pages value is outside the char elements and must cause no trace, since the
        // cases that load expect empty output. The second char shows that loading goes on after a
        // skipped one.
        auto description = rt::Xml::parse("<font><common pages=\"99999999999\"/><chars><char " + first +
                                          "/><char id=\"66\" width=\"3\" xadvance=\"4\"/></chars></font>");
        testing::internal::CaptureStdout();
        auto font = std::make_shared<BitmapFont>();
        font->loadAngelCode(BitmapData::create(64, 16, true, 0xFFFFFFFF), description, "fonts/odd.fnt");
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(font->glyph(66)) << c.attributes;
        // Tile ids count the glyphs that loaded, not the char elements: 66 gets tile 1 after a
        // loaded glyph and tile 0 after a skipped one.
        EXPECT_EQ(font->glyph(66)->tileID, c.traced.empty() ? 1 : 0) << c.attributes;
        if (c.traced.empty()) {
            EXPECT_EQ(out, "") << c.attributes;
            EXPECT_TRUE(font->glyph(65)) << c.attributes;
            continue;
        }
        EXPECT_NE(out.find("fonts/odd.fnt: char 1 is skipped: " + c.traced), std::string::npos) << out;
        EXPECT_FALSE(font->glyph(65)) << c.attributes;
        EXPECT_EQ(font->_glyphString, "B") << c.attributes;
    }
    // By name (as the font resources load) the description's name comes third.
    com::brevant::graphics::registerGraphicsClasses();
    auto byName = std::make_shared<BitmapFont>();
    testing::internal::CaptureStdout();
    // By name the description arrives as text instead of a parsed document, and the same range
    // check must still apply.
    rt::callMethod(byName, "loadAngelCode",
                   {rt::toDynamic(BitmapData::create(8, 8)),
                    std::string("<font><chars><char id=\"65\" width=\"-1\"/></chars></font>"),
                    std::string("font 7 descriptor")});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("font 7 descriptor: char 1 is skipped: width=\"-1\""),
              std::string::npos);
    EXPECT_EQ(byName->get_numLetters(), 0);

    // Numbers exactly at the limit are accepted, even an x far outside the 64 pixel page. The font
    // height is 16384 + 16384 = 32768.
    auto font = angelCode("<char id=\"65\" x=\"16384\" height=\"16384\" yoffset=\"16384\" xadvance=\"16384\"/>");
    EXPECT_EQ(font->getFontHeight(), 32768);
    EXPECT_EQ(font->glyph(65)->xadvance, 16384);
    EXPECT_EQ(font->tileSheet()->getTileRect(0).x, 16384);
}

// Measures and heights saturate instead of wrapping past the int range.
TEST_F(BitmapFontTest, HugeMeasuresSaturate) {
    auto font = angelCode("<char id=\"65\" width=\"1\" xadvance=\"16384\"/>");
    // 200000 advances of 16384 make 3276800000, more than an int can hold.
    const std::string longText(200000, 'A');
    EXPECT_EQ(font->getTextWidth(longText), 2147483647);
    EXPECT_EQ(font->getTextWidth("AA", -1e300), -2147483647 - 1);
    EXPECT_EQ(font->getTextWidth("AA", 0, 1e300), 2147483647);
    // This glyph does not come from a description, so its height of 1e300 was not limited to 16384
    // and the font height has to saturate.
    font->setGlyph(66, platform::geom::Rectangle(0, 0, 1, 1e300), 1, 0, 5, 1);
    EXPECT_EQ(font->getFontHeight(), 2147483647);
}

TEST_F(BitmapFontTest, MissingFontFilesAreErrorsNamingTheFile) {
    struct Case {
        std::string description;
        std::string image;
        std::string named;
    } cases[] = {
        {"no/such.fnt", "no/such.png", "no/such.fnt"},
        {"../outside.fnt", "a.png", "../outside.fnt"},
    };
    for (const Case& c : cases) {
        try {
            BitmapFont::loadAngelCodeFiles(c.description, c.image);
            ADD_FAILURE() << c.description;
        } catch (const rt::TextError& e) {
            // In both rows the message must contain the path of the description, not just that of
            // the image.
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
