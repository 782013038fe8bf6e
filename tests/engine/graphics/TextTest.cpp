/*
 * Checks how two kinds of bitmap font lay out and draw text: a glyph-map font used through Label,
 * and a fixed-grid font that cuts equal cells from an image. The pixel tests use made-up pictures,
 * white boxes that take a tint or cells coloured by index, so one pixel tells which glyph landed
 * where. Label tests set properties, then compare rows, stored fields, or the sprite rendered over
 * opaque black. The later tests push the ends of int, infinities and NaN through the same calls
 * and expect bounded positions, no picture, or an rt::TextError.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/graphics/BitmapFont.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/graphics/fonts/Label.h"
#include "com/brevant/graphics/fonts/TextAlign.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/Xml.h"

using com::brevant::graphics::fonts::Label;
using com::brevant::graphics::fonts::TextAlign;
using GlyphFont = com::brevant::graphics::fonts::BitmapFont;
using GridFont = com::brevant::graphics::BitmapFont;
using platform::media::BitmapData;

namespace {

// A glyph-map font whose every glyph is a white 3 x 5 box advancing 4.
rt::Ref<GlyphFont> boxFont() {
    const std::string letters = " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The page is plain white, so a tinted glyph shows exactly the tint colour. With 53 letters
    // placed 4 apart the last box starts at x = 208, which fits the page width of 256.
    auto page = BitmapData::create(256, 8, true, 0xFFFFFFFF);
    std::string chars;
    for (std::size_t i = 0; i < letters.size(); ++i)
        chars += "<char id=\"" + std::to_string(static_cast<int>(letters[i])) + "\" x=\"" + std::to_string(4 * i) +
                 "\" y=\"0\" width=\"3\" height=\"5\" xadvance=\"4\"/>";
    auto font = std::make_shared<GlyphFont>();
    font->loadAngelCode(page, rt::Xml::parse("<font><info/><common lineHeight=\"5\"/><chars>" + chars + "</chars></font>"));
    return font;
}

// Renders the label's sprite onto a w x h picture of opaque black, so a pixel the label leaves
// alone reads 0xFF000000.
std::shared_ptr<BitmapData> drawn(const Label& label, int w, int h) {
    auto out = BitmapData::create(w, h, true, 0xFF000000u);
    out->draw(*label.sprite());
    return out;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { com::brevant::graphics::registerGraphicsClasses(); }
    // Stored fonts are static and outlive a test, so they are dropped here to keep one test's
    // fonts out of the next.
    void TearDown() override { GlyphFont::_storedFonts.clear(); }
    // Built while the fixture is constructed, which is before SetUp registers the classes.
    rt::Ref<GlyphFont> font = boxFont();
};

TEST_F(LabelTest, RowsByModeAndWidth) {
    // Each character is 4 wide: "ab cd " is 24.
    struct Case {
        const char* name;
        std::string text;
        bool fixedWidth, wordWrap, multiLine;
        int field;
        std::vector<std::string> rows;
    } cases[] = {
        {"escaped newline, multi-line", "a\\nb", true, true, true, 100, {"a", "b"}},
        {"escaped newline, one line", "a\\nb", true, true, false, 100, {"a"}},
        {"wrap at words", "ab cd ef", true, true, true, 24, {"ab cd", "ef"}},
        {"too wide a word disappears", "ab cd toolongword ef", true, true, true, 24, {"ab cd", "ef"}},
        {"one line ends after the last whole word", "ab cd ef gh", true, true, false, 24, {"ab cd"}},
        {"clip keeps what fits", "abcdefghij kl", true, false, true, 20, {"abcde"}},
        {"clip when only the space is too wide", "abcde fg", true, false, true, 20, {"abcde"}},
        {"free width: one row per paragraph", "ab cd ef\ngh", false, true, true, 1, {"ab cd ef", "gh"}},
        {"the field starts at 1", "ab", true, true, true, 0, {}},
    };
    for (const Case& c : cases) {
        Label label(font);
        label.set_fixedWidth(c.fixedWidth);
        label.set_wordWrap(c.wordWrap);
        label.set_multiLine(c.multiLine);
        label.setWidth(c.field);
        label.set_text(c.text);
        EXPECT_EQ(label.rows(), c.rows) << c.name;
    }
}

TEST_F(LabelTest, SetterRulesAndSizes) {
    Label label(font);
    EXPECT_EQ(label._fieldWidth, 1);
    label.set_padding(2);
    label.set_background(true);
    auto bounds = label.sprite()->getBounds(nullptr);
    EXPECT_EQ(bounds.width, 1 + 2 * 2) << "a new label's background is the field width plus padding";

    // Negative spacings and scales are stored as their magnitude, here -3 as 3. Scale and spacings
    // are then put back to neutral values so they don't disturb the drawing checks further down.
    label.set_lineSpacing(-3);
    EXPECT_EQ(label._lineSpacing, 3);
    label.set_fontScale(-2);
    EXPECT_EQ(label._fontScale, 2);
    label.set_fontScale(1);
    label.set_letterSpacing(-1);
    EXPECT_EQ(label._letterSpacing, 1);
    label.set_letterSpacing(0);
    label.set_lineSpacing(0);

    // Outline and shadow exclude each other: switching one on switches the other off, in both
    // directions.
    label.set_outline(true);
    label.set_shadow(true);
    EXPECT_FALSE(label._outline);
    label.set_outline(true);
    EXPECT_FALSE(label._shadow);

    // Background colour while the background is off: stored, no layout.
    label.set_background(false);
    size_t drawn = label._drawData.size();
    // Cleared by hand so that a layout request from the next setter would show up as the flag
    // turning true again.
    label._pendingTextChange = false;
    label.set_backgroundColor(0x00FF00);
    EXPECT_FALSE(label._pendingTextChange);
    EXPECT_EQ(label._drawData.size(), drawn);
    label.set_background(true);
    // The local variable drawn hides the helper of the same name, so the call needs the leading
    // colons.
    auto picture = ::drawn(label, 20, 20);
    EXPECT_EQ(picture->getPixel32(0, 0), 0xFF00FF00u);

    // Upper-casing changes the stored text itself, not just the glyphs that are drawn.
    label.set_autoUpperCase(true);
    label.setWidth(100);
    label.set_text("ab");
    EXPECT_EQ(label._text, "AB");
}

TEST_F(LabelTest, AbsurdScriptValuesLayOutWithinReach) {
    // Scripts write any int or number; sums of them once overflowed, giving a
    // background of negative size.
    for (int alignment : {1, 2, 3}) {
        Label label(font);
        label.set_multiLine(true);
        label.set_background(true);
        label.set_outline(true);
        label.set_alignment(alignment);
        // The magnitude of INT_MIN does not fit in an int, so the setter has to saturate at
        // INT_MAX; a plain negation would overflow.
        label.set_letterSpacing(INT_MIN);
        EXPECT_EQ(label._letterSpacing, INT_MAX);
        label.set_lineSpacing(INT_MIN);
        EXPECT_EQ(label._lineSpacing, INT_MAX);
        // Padding and scale are written straight to the fields, so the layout must cope with
        // extreme values that no setter has adjusted.
        label._padding = INT_MAX;
        label._fontScale = 1e300;
        label.setWidth(INT_MAX);
        label.set_text("ab\ncd");
        label.updateBitmapData();
        auto bounds = label.sprite()->getBounds(nullptr);
        EXPECT_GT(bounds.width, 0) << alignment;
        EXPECT_GT(bounds.height, 0) << alignment;
    }
}

// Walks one label through successive styles, each step building on the settings left by the one
// before, so the order of the blocks matters. The glyph box covers columns 0 to 2 and rows 0 to 4
// before any shift.
TEST_F(LabelTest, PixelsOfTextShadowOutlineAndAlignment) {
    Label label(font);
    label.setWidth(40);
    label.set_color(0xFF0000);
    label.set_text("a");
    auto plain = drawn(label, 40, 12);
    EXPECT_EQ(plain->getPixel32(1, 2), 0xFFFF0000u) << "the glyph tinted";
    EXPECT_EQ(plain->getPixel32(3, 2), 0xFF000000u) << "beyond the 3-wide glyph";

    label.set_shadowColor(0x0000FF);
    label.set_shadow(true);
    auto shadowed = drawn(label, 40, 12);
    EXPECT_EQ(shadowed->getPixel32(1, 2), 0xFFFF0000u);
    // The shadow copy covers columns 1 to 3 and rows 1 to 5. Column 3 lies outside the red glyph,
    // so the shadow colour shows there unmixed.
    EXPECT_EQ(shadowed->getPixel32(3, 3), 0xFF0000FFu) << "the shadow one pixel right and down";

    label.set_outlineColor(0x00FF00);
    // This also turns the shadow off. The text moves to columns 1 to 3 and rows 1 to 5, leaving a
    // one-pixel ring around it, so the outline spans (0, 0) to (4, 6) and the checks read both of
    // those corners.
    label.set_outline(true);
    auto outlined = drawn(label, 40, 12);
    EXPECT_EQ(outlined->getPixel32(0, 0), 0xFF00FF00u) << "the outline around";
    EXPECT_EQ(outlined->getPixel32(2, 3), 0xFFFF0000u) << "the text shifted by (1, 1)";
    EXPECT_EQ(outlined->getPixel32(4, 6), 0xFF00FF00u);

    label.set_outline(false);
    label.set_alignment(TextAlign::RIGHT);
    auto right = drawn(label, 40, 12);
    EXPECT_EQ(right->getPixel32(37, 2), 0xFFFF0000u) << "field 40, row 4 wide: x = 36";
    label.set_alignment(TextAlign::CENTER);
    // The glyph starts at column 18 and covers 18 to 20, so column 19 is its middle.
    EXPECT_EQ(drawn(label, 40, 12)->getPixel32(19, 2), 0xFFFF0000u) << "x = floor((40 - 4) / 2)";

    // Without a fixed width the widest row sets the size; padding shifts it.
    label.set_fixedWidth(false);
    label.set_padding(3);
    label.set_multiLine(true);
    label.set_text("abcd\\na");
    auto centred = drawn(label, 50, 20);
    // The 40 is the width given to setWidth at the start; "abcd" is just 16 wide. With p = 3 the
    // second row starts at 3 + floor(42 / 2) = 24, so column 25 is red and column 23 is still
    // black. Vertically, 3 of padding plus the 5-high first row plus 2 gives y = 10.
    EXPECT_EQ(centred->getPixel32(3 + 21 + 1, 3 + 5 + 2), 0xFFFF0000u) << "x = p + floor((40 + 2p - 4) / 2)";
    EXPECT_EQ(centred->getPixel32(3 + 21 - 1, 3 + 5 + 2), 0xFF000000u);
}

TEST_F(LabelTest, ByNameAndWithoutFont) {
    auto byName = rt::createInstance("com.brevant.graphics.fonts.Label", {});
    ASSERT_TRUE(byName);
    EXPECT_TRUE(rt::getField(byName, "font").objectAs<GlyphFont>()) << "the default font is made when missing";
    rt::setField(byName, "text", "hello");
    EXPECT_EQ(rt::getField(byName, "text").toText(), "hello");
    EXPECT_EQ(rt::getStatic(*rt::findClassForType(typeid(TextAlign)), "CENTER").toInt(), 3);
    // The same object seen through its own type, so the calls below act on the instance that was
    // made by name.
    auto label = std::static_pointer_cast<Label>(byName);
    label->destroy();
    label->set_text("more");
    EXPECT_TRUE(label->_pendingTextChange) << "no font: the layout stays due";
}

// A grid font image: 10 cells a row, 4 x 5 each, 1 pixel apart; cell k is
// filled with a colour made from k.
constexpr int CW = 4, CH = 5, SP = 1;
// Uses k + 1 so that cell 0 is not plain black. The largest index, 25, gives 0xFF1A344E: no
// channel carries into its neighbour, so each cell keeps a distinct colour.
uint32_t cellColour(int k) { return 0xFF000000u | static_cast<uint32_t>(k + 1) * 0x010203u; }

// Builds a 50 x 18 image with 26 filled cells in rows of 10, 10 and 6. The gaps and unused cells
// stay fully transparent, so a cut that is off by a pixel picks up a wrong colour.
std::shared_ptr<BitmapData> gridImage() {
    auto image = BitmapData::create(10 * (CW + SP), 3 * (CH + SP), true, 0);
    for (int k = 0; k < 26; ++k)
        image->fillRect(platform::geom::Rectangle((k % 10) * (CW + SP), (k / 10) * (CH + SP), CW, CH), cellColour(k));
    return image;
}

// Reads a pixel of the text picture. The font must currently have one: after an empty text
// bitmapData is null.
uint32_t at(const GridFont& f, int x, int y) { return f.bitmap()->bitmapData->getPixel32(x, y); }

TEST(FixedGridText, CellsLinesAndAlignment) {
    GridFont f(gridImage(), CW, CH, GridFont::TEXT_SET10, 10, SP, SP);
    // 'K' is the eleventh letter, index 10, so it opens the second row of cells at y = 5 + 1 = 6.
    // The table is indexed by character code and ends before the lower-case letters.
    ASSERT_TRUE(f.grabData['K']);
    EXPECT_EQ(f.grabData['K']->x, 0);
    EXPECT_EQ(f.grabData['K']->y, CH + SP);
    EXPECT_FALSE(f.grabData.size() > 'a');

    f.setText("ab");
    EXPECT_EQ(f._text, "AB");
    EXPECT_EQ(at(f, 1, 1), cellColour(0));
    EXPECT_EQ(at(f, 5, 1), cellColour(1));

    f.setText("ab", false, 0, 0, GridFont::ALIGN_LEFT, true);
    EXPECT_EQ(f.bitmap()->bitmapData->width(), 2 * CW) << "the width counts skipped characters";
    // 0x0000000F is the background value that remains where no glyph is pasted.
    EXPECT_EQ(at(f, 1, 1), 0x0000000Fu) << "lower case is not in the set";

    struct Case {
        const char* align;
        int spacing;
        // For "right" the picture is 8 wide and "C" takes 4, so it starts at 4. For "center" each
        // step is 4 + 3 = 7 and the picture 14 wide; half of the free 7 is 3.5, and the test reads
        // column 4. The unknown name "middle" behaves like "left".
        int cx;  // where "C" of the second line starts
    } cases[] = {{"right", 0, 4}, {"left", 0, 0}, {"center", 3, 4}, {"middle", 0, 0}};
    for (const Case& c : cases) {
        f.setText("AB\nC", true, c.spacing, 0, c.align);
        const int step = CW + c.spacing;
        EXPECT_EQ(f.bitmap()->bitmapData->width(), 2 * step) << c.align;
        EXPECT_EQ(at(f, c.cx, CH + 1), cellColour(2)) << c.align;
        // Reads a column "C" must not cover: the second cell when it is at the left, otherwise
        // column 0. Without this a line drawn at the wrong end could go unnoticed.
        EXPECT_NE(at(f, c.cx == 0 ? step : 0, CH + 1), cellColour(2)) << c.align;
    }

    f.setText("");
    EXPECT_EQ(f.bitmap()->bitmapData, nullptr) << "an empty text shows nothing";
    f.setText("A B?\nC", false, 0, 0, "left", false);
    // The question mark is not in the set and goes; the line break goes too unless false is
    // passed. The longest line still counts 4 afterwards, for "A B?", so the cleaned text is
    // returned and the font's own text stays as it was.
    EXPECT_EQ(f.removeUnsupportedCharacters(), "A BC");
    EXPECT_EQ(f.removeUnsupportedCharacters(false), "A B\nC");
    EXPECT_EQ(f.getLongestLine(), 4);
}

TEST(FixedGridText, PasteReplacesPixelsAndCharactersCutAlone) {
    auto image = gridImage();
    // Gives the cell of 'A' a half-transparent red. Blending it over the green target would
    // produce a mixed, opaque colour, while a copy keeps the alpha of 0x80.
    image->fillRect(platform::geom::Rectangle(0, 0, CW, CH), 0x80FF0000u);
    GridFont f(image, CW, CH, GridFont::TEXT_SET10, 10, SP, SP);
    auto target = BitmapData::create(8, 5, true, 0xFF00FF00u);
    // The line is 12 wide and the target 8, so the second 'A' falls beyond the right edge and must
    // be cut off without harm.
    f.pasteLine(*target, "A A", 0, 0, 0);
    EXPECT_EQ(target->getPixel32(1, 1), 0x80FF0000u) << "copied, not blended";
    EXPECT_EQ(f.getCharacter("B")->bitmapData->getPixel32(0, 0), cellColour(1));
    EXPECT_EQ(f.getCharacter(" ")->bitmapData->getPixel32(0, 0), 0x0000000Fu);
    EXPECT_EQ(GridFont::TEXT_SET1.size(), 95u);
    EXPECT_EQ(GridFont::TEXT_SET25.size(), 55u);
    for (const std::string* set : {&GridFont::TEXT_SET5, &GridFont::TEXT_SET6, &GridFont::TEXT_SET7,
                                   &GridFont::TEXT_SET11})
        EXPECT_EQ(set->size(), 48u);
    EXPECT_EQ(GridFont::TEXT_SET9.size(), 46u);
}

// Cell sizes, spacings and offsets at the ends of the int range place cells
// and lines without wrapping; a text too large for a picture is an error.
TEST(FixedGridText, AbsurdSizesGiveAPictureNothingOrAClearError) {
    constexpr int BIG = 2147483647, SMALL = -2147483647 - 1;
    struct Case {
        int cellWidth, cellHeight, perRow, spacing, offset;
        int customX, customY;
        bool multiLine;
        const char* result;  // "picture", "none" or the start of the error
    } cases[] = {
        {BIG, CH, 10, SP, 0, 0, 0, false, "BitmapFont: a text picture of 17179869176 x 5 pixels is too large"},
        {CW, BIG, 10, SP, 0, 0, 0, true, "BitmapFont: a text picture of 12 x 6442450941 pixels is too large"},
        {CW, CH, 1, BIG, BIG, 0, 0, false, "picture"},
        {CW, CH, 10, SMALL, SMALL, SMALL, 0, false, "none"},
        {CW, CH, 10, SP, 0, BIG, 0, true, "BitmapFont: a text picture of 6442450953 x 15 pixels"},
        {CW, CH, 10, SP, 0, 0, SMALL, true, "none"},
        {CW, CH, 10, SP, 0, 2, BIG - 10, true, "BitmapFont: a text picture of 18 x 4294967289 pixels"},
        {CW, CH, 10, SP, 0, 20000, 0, false, "BitmapFont: a text picture of 160032 x 5 pixels is too large"},
        {CW, -5, 10, SP, 0, 0, 5, true, "none"},
    };
    for (const Case& c : cases) {
        GridFont f(gridImage(), c.cellWidth, c.cellHeight, GridFont::TEXT_SET10, c.perRow, c.spacing, c.spacing,
                   c.offset, c.offset);
        std::string result;
        try {
            f.setText("ABC\nAB\nA", c.multiLine, c.customX, c.customY);
            result = f.bitmap()->bitmapData ? "picture" : "none";
        } catch (const rt::TextError& e) {
            result = e.what();
        }
        // rfind from position 0 tests whether the result starts with the expected text, so a case
        // may give just the beginning of a message.
        EXPECT_EQ(result.rfind(c.result, 0), 0u) << result;
    }
    GridFont huge(gridImage(), BIG, BIG, GridFont::TEXT_SET10, 10);
    EXPECT_THROW(huge.getCharacter("A"), rt::TextError);
}

// Every kind of absurd number a script can hand the text drawing.
const double kAbsurdTextValues[] = {1e30, -1e30, std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                    2147483647.0, -2147483648.0};

// Each glyph's x, y and scale in draw data are finite and within the reach.
void expectGlyphsWithinReach(const GlyphFont::DrawData& data, double value) {
    // Draw data holds nine numbers per glyph, with x, y and scale at offsets 0, 1 and 3. A failed
    // ASSERT here leaves this helper but not the test that called it.
    ASSERT_EQ(data.size() % 9, 0u);
    for (std::size_t i = 0; i < data.size(); i += 9)
        for (std::size_t k : {i, i + 1, i + 3}) {
            EXPECT_TRUE(std::isfinite(data[k])) << value << " at " << k;
            EXPECT_LE(std::abs(data[k]), GlyphFont::REACH) << value << " at " << k;
        }
}

// Glyphs 16384 pixels on a side with offsets of 16384 either way.
rt::Ref<GlyphFont> hugeGlyphFont() {
    std::ifstream in(std::string(WG_TEST_DIR) + "/engine/graphics/fixtures/font-huge-glyphs.fnt");
    std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = std::make_shared<GlyphFont>();
    font->loadAngelCode(BitmapData::create(64, 16, true, 0xFFFFFFFF), rt::Xml::parse(description));
    return font;
}

TEST(AbsurdTextValues, GlyphMapAndFixedGridFontsDrawWithinReach) {
    com::brevant::graphics::registerGraphicsClasses();
    auto huge = hugeGlyphFont();
    // Confirms the fixture was really read; an unreadable file would yield an empty description.
    ASSERT_EQ(huge->get_numLetters(), 4);
    for (double v : kAbsurdTextValues) {
        GlyphFont::DrawData data;
        huge->render(data, "Ag \xC3\xA9", 0xFFFFFF, 1, rt::intPart(v), rt::intPart(-v), rt::intPart(v), v);
        // The last two bytes are one character in UTF-8, so the text has four characters. The
        // space takes a nine-number entry as well.
        EXPECT_EQ(data.size(), 4u * 9u) << v;
        expectGlyphsWithinReach(data, v);
        auto shape = std::make_shared<platform::display::Shape>();
        huge->drawText(*shape->graphics(), data);
        // No pixels are compared; the point is that drawing such positions finishes.
        BitmapData::create(32, 16, true, 0)->draw(*shape);

        // The fixed-grid font takes its spacings by name: a picture, nothing or
        // an error naming the size, never a wrapped size.
        auto grid = std::make_shared<GridFont>(gridImage(), CW, CH, GridFont::TEXT_SET10, 10, SP, SP);
        try {
            // NaN and infinities reach the font as dynamic values, so the conversion to its int
            // parameters is tested as well. An exception other than TextError would fail the test.
            rt::callMethod(grid, "setText", {rt::Dynamic("AB\nA"), rt::Dynamic(true), rt::Dynamic(v), rt::Dynamic(-v),
                                             rt::Dynamic("center"), rt::Dynamic(false)});
            if (auto picture = grid->bitmap()->bitmapData) {
                EXPECT_GT(picture->width(), 0) << v;
            }
        } catch (const rt::TextError& e) {
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << v << ": " << e.what();
        }
    }
}

TEST_F(LabelTest, AbsurdScriptValuesDrawWithinReach) {
    for (double v : kAbsurdTextValues) {
        auto label = std::make_shared<Label>(hugeGlyphFont());
        // Set by name, as a script would do it, so the raw double passes through the conversion
        // for each property before the layout sees it.
        for (const char* name : {"fontScale", "letterSpacing", "lineSpacing", "padding"})
            rt::setField(label, name, rt::Dynamic(v));
        label->set_multiLine(true);
        label->set_outline(true);
        label->set_shadow(true);
        label->setWidth(rt::intPart(v));
        label->set_text("Ag\nA");
        label->updateBitmapData();
        expectGlyphsWithinReach(label->_drawData, v);
        drawn(*label, 16, 16);
    }
}

}  // namespace
