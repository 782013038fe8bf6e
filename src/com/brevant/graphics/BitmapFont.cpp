/*
 * Turns text into a picture in two stages. Construction walks the character set once and records
 * in grabData, indexed by byte value, where each character's cell lies on the font image. Later,
 * set_text stores the text and calls buildBitmapFontText, which sizes a new picture, has pasteLine
 * copy cells into it and hands it to the one Bitmap the font keeps. Alignment, spacing and line
 * mode are plain fields read during that build, so changing one afterwards shows only after
 * another build. Text is handled byte by byte.
 */
#include "com/brevant/graphics/BitmapFont.h"
#include "platform/geom/GeomValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/display/Bitmap.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace com::brevant::graphics {

namespace {

// Both ends are included, so range(' ', 'Z') gives 59 characters. The counter is an int because a
// char counter could not step past the largest char to end the loop.
std::string range(char from, char to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(c);
    return s;
}

// Empty rows are kept: "A\n\nB" gives three rows, a trailing newline gives an empty last row, and
// an empty text gives one empty row.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// Changes only ASCII a to z and keeps the byte count, so bytes of accented letters pass through
// whatever the locale.
std::string upper(std::string s) {
    for (char& ch : s) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return s;
}

// Fully transparent, as every new text image starts.
constexpr uint32_t CLEAR = 0x0000000F;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so a position far off one
// side does not reappear on the other.
int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A new picture of a text or a cell; sizes are computed wide, so absurd cell
// sizes or spacings give a clear error instead of wrapping. Nothing to show
// (no width or no height) gives null.
BitmapFont::Image picture(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // Must come before the casts below, which would otherwise reduce the size to an unrelated int.
    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        throw rt::TextError("BitmapFont: a text picture of " + size + " pixels is too large to make");
    try {
        return platform::media::BitmapData::create(static_cast<int>(width), static_cast<int>(height), true, CLEAR);
    } catch (const std::invalid_argument&) {
        // Sizes that fit an int can still be refused by create; they are reported with the same
        // message.
        throw rt::TextError("BitmapFont: a text picture of " + size + " pixels is too large to make");
    }
}

}  // namespace

const std::string BitmapFont::ALIGN_LEFT = "left";
const std::string BitmapFont::ALIGN_RIGHT = "right";
const std::string BitmapFont::ALIGN_CENTER = "center";
// The order in a set is the order of the cells on the font image, row by row, so adding or
// removing one character shifts every later one to another cell. A space in a set still takes up a
// cell, which keeps the characters after it in place.
const std::string BitmapFont::TEXT_SET1 = range(' ', '~');
const std::string BitmapFont::TEXT_SET2 = range(' ', 'Z');
// Leaves out the four characters # $ % and &, which lie between the double quote and the
// apostrophe.
const std::string BitmapFont::TEXT_SET25 = range(' ', '"') + range('\'', 'Z');
const std::string BitmapFont::TEXT_SET3 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
const std::string BitmapFont::TEXT_SET4 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
const std::string BitmapFont::TEXT_SET5 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.,/() '!?-*:0123456789";
const std::string BitmapFont::TEXT_SET6 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?:;0123456789\"(),-.' ";
// Looks shuffled because it lists an image filled column by column: in rows of 8, the columns read
// ABCDEF, GHIJKL and so on, giving the order of TEXT_SET11.
const std::string BitmapFont::TEXT_SET7 = "AGMSY+:4BHNTZ!;5CIOU.?06DJPV,(17EKQW\")28FLRX-'39";
const std::string BitmapFont::TEXT_SET8 = "0123456789 .ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string BitmapFont::TEXT_SET9 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ()-0123456789.:,'\"?!";
const std::string BitmapFont::TEXT_SET10 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string BitmapFont::TEXT_SET11 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.,\"-+!?()':;0123456789";

BitmapFont::BitmapFont(const std::string& image, int characterWidth_, int characterHeight_,
                       const std::string& characters, int characterPerRow_, int xSpacing, int ySpacing, int xOffset,
                       int yOffset)
    : BitmapFont(platform::system::Assets::getBitmapData(image), characterWidth_, characterHeight_, characters,
                 characterPerRow_, xSpacing, ySpacing, xOffset, yOffset) {}

BitmapFont::BitmapFont(const Image& fontImage, int characterWidth_, int characterHeight_,
                       const std::string& characters, int characterPerRow_, int xSpacing, int ySpacing, int xOffset,
                       int yOffset)
    : fontSet(fontImage),
      offsetX(xOffset),
      offsetY(yOffset),
      characterWidth(characterWidth_),
      characterHeight(characterHeight_),
      characterSpacingX(xSpacing),
      characterSpacingY(ySpacing),
      characterPerRow(characterPerRow_),
      bitmap_(std::make_shared<platform::display::Bitmap>()) {
    // Runs after the initialisers because it reads the offsets, cell size, spacing and row length
    // from the fields.
    cut(characters);
}

// Gives the cells their places from left to right, then down. With 8 x 8 cells, spacings 1 and 2,
// no offset and 3 per row, the second character is at (9, 0) and the fourth at (0, 10).
void BitmapFont::cut(const std::string& characters) {
    // Wide, so that absurd cell sizes place cells far off the image rather than wrap.
    int64_t x = offsetX, y = offsetY;
    int column = 0;
    for (unsigned char code : characters) {
        // Grows only as far as the highest code listed; codes in between stay without a rectangle,
        // which is how cell recognises an unsupported character.
        if (grabData.size() <= code) grabData.resize(code + 1u);
        // A character listed twice takes the later cell.
        grabData[code] = platform::geom::Rectangle(static_cast<double>(x), static_cast<double>(y), characterWidth,
                                                   characterHeight);
        ++column;
        // column is at least 1 here, so a characterPerRow of zero or less never matches and all
        // cells lie in one row.
        if (column == characterPerRow) {
            column = 0;
            x = offsetX;
            y += int64_t(characterHeight) + characterSpacingY;
        } else {
            x += int64_t(characterWidth) + characterSpacingX;
        }
    }
}

// The pointer leads into grabData, so it must not be kept across a change to that vector.
const platform::geom::Rectangle* BitmapFont::cell(unsigned char code) const {
    if (code >= grabData.size() || !grabData[code]) return nullptr;
    return &*grabData[code];
}

// The settings go in before set_text because the build it starts reads them; in the other order
// the picture would use the previous spacing and alignment.
void BitmapFont::setText(const std::string& text, bool multiLine_, int characterSpacing, int lineSpacing,
                         const std::string& alignment, bool allowLowerCase) {
    customSpacingX = characterSpacing;
    customSpacingY = lineSpacing;
    align = alignment;
    multiLine = multiLine_;
    autoUpperCase = !allowLowerCase;
    set_text(text);
}

// Returns the text as stored, which upper-casing may have changed. The original case is not kept,
// so switching autoUpperCase off later does not bring it back.
std::string BitmapFont::set_text(const std::string& text) {
    _text = autoUpperCase ? upper(text) : text;
    buildBitmapFontText();
    return _text;
}

// Each character takes its width plus the spacing, the last one included: a longest row of 5
// characters, 8 wide with spacing 1, makes a picture 45 wide. A row of 3 then starts at 18 when
// aligned right and at 9 when centred.
void BitmapFont::buildBitmapFontText() {
    const int64_t step = int64_t(customSpacingX) + characterWidth;
    Image image;
    if (multiLine) {
        auto rows = lines(_text);
        const int64_t count = static_cast<int64_t>(rows.size());
        // Line spacing lies only between rows, so one is taken off: three rows 8 high with spacing
        // 2 need 28 pixels, not 30.
        image = picture(getLongestLine() * step, (int64_t(characterHeight) + customSpacingY) * count - customSpacingY);
        if (image) {
            const int width = image->width();
            int64_t x = 0, y = 0;
            for (const auto& row : rows) {
                const int64_t length = static_cast<int64_t>(row.size());
                // An alignment that is none of the three leaves x at 0, the same as left.
                if (align == ALIGN_LEFT) x = 0;
                else if (align == ALIGN_RIGHT) x = width - length * step;
                else if (align == ALIGN_CENTER)
                    x = static_cast<int64_t>(std::floor(width * 0.5 - static_cast<double>(length * step) * 0.5)) +
                        static_cast<int64_t>(std::floor(customSpacingX * 0.5));
                pasteLine(*image, row, clampToInt(x), clampToInt(y), customSpacingX);
                y += int64_t(characterHeight) + customSpacingY;
            }
        }
    } else {
        // Alignment plays no part here. The width counts every byte, even those pasteLine passes
        // over.
        image = picture(step * static_cast<int64_t>(_text.size()), characterHeight);
        if (image) pasteLine(*image, _text, 0, 0, customSpacingX);
    }
    // Also assigned when image is null, so an empty text clears the display. If picture throws,
    // this is not reached and the previous picture stays.
    bitmap_->bitmapData = image;
}

void BitmapFont::pasteLine(platform::media::BitmapData& target, const std::string& line, int x, int y, int spacing) {
    int64_t penX = x;
    for (unsigned char code : line) {
        // A space moves the pen before any lookup, so it works in fonts whose set has no space,
        // and a cell listed for it is not copied.
        if (code == ' ') {
            penX += int64_t(characterWidth) + spacing;
            continue;
        }
        const platform::geom::Rectangle* r = cell(code);
        // An unsupported character leaves no gap: the next one takes its place.
        if (!r) continue;
        // Without a font image the pen still advances, so the layout is the same but nothing is
        // drawn.
        if (fontSet) target.copyPixels(*fontSet, *r, platform::geom::Point(static_cast<double>(penX), y));
        penX += int64_t(characterWidth) + spacing;
    }
}

// Uses only the first byte and does not upper-case it, so "a" in a capitals-only font gives a
// blank picture, as do an empty string and a space. The minimum of 1 x 1 keeps picture from
// returning null, which the copy below relies on.
std::shared_ptr<platform::display::Bitmap> BitmapFont::getCharacter(const std::string& character) {
    auto image = picture(std::max(1, characterWidth), std::max(1, characterHeight));
    if (!character.empty() && character[0] != ' ') {
        if (const platform::geom::Rectangle* r = cell(static_cast<unsigned char>(character[0])); r && fontSet)
            image->copyPixels(*fontSet, *r, platform::geom::Point(0, 0));
    }
    return std::make_shared<platform::display::Bitmap>(image);
}

int BitmapFont::getLongestLine() {
    if (_text.empty()) return 0;
    int longest = 0;
    for (const auto& row : lines(_text)) longest = std::max(longest, static_cast<int>(row.size()));
    return longest;
}

// Filters the stored text, already upper-cased if that is on, and returns the result; neither
// _text nor the picture changes.
std::string BitmapFont::removeUnsupportedCharacters(bool stripNewlines) {
    std::string out;
    for (unsigned char code : _text) {
        if (code == ' ' || cell(code) || (!stripNewlines && code == '\n')) out += static_cast<char>(code);
    }
    return out;
}

// By name, writing text rebuilds the picture, while writing _text, align or the spacings only
// stores the value until the next build. The defaults given for setText repeat those of the C++
// declaration and must be kept equal to them.
void BitmapFont::describe(rt::ClassBuilder<BitmapFont>& c) {
    using F = BitmapFont;
    c.name("com.brevant.graphics.BitmapFont")
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<F>(arg(0).toText(), arg(1).toInt(), arg(2).toInt(), arg(3).toText(),
                                       arg(4).toInt(), arg(5).toInt(), arg(6).toInt(), arg(7).toInt(),
                                       arg(8).toInt());
        })
        .field("align", &F::align)
        .field("multiLine", &F::multiLine)
        .field("autoUpperCase", &F::autoUpperCase)
        .field("customSpacingX", &F::customSpacingX)
        .field("customSpacingY", &F::customSpacingY)
        .field("_text", &F::_text)
        .property("text", [](F& f) { return rt::Dynamic(f._text); },
                  [](F& f, const rt::Dynamic& v) { f.set_text(v.toText()); })
        .field("fontSet", &F::fontSet)
        .field("offsetX", &F::offsetX)
        .field("offsetY", &F::offsetY)
        .field("characterWidth", &F::characterWidth)
        .field("characterHeight", &F::characterHeight)
        .field("characterSpacingX", &F::characterSpacingX)
        .field("characterSpacingY", &F::characterSpacingY)
        .field("characterPerRow", &F::characterPerRow)
        // Indexed by character code; codes outside the set read as null.
        .property("grabData",
                  [](F& f) {
                      // A new list on each read, so changes a script makes to it do not reach the
                      // font's cells.
                      auto list = rt::Array::make();
                      using Cell = rt::ValueTraits<platform::geom::Rectangle>;
                      for (const auto& cell : f.grabData) list->push(cell ? Cell::toDynamic(*cell) : rt::Dynamic());
                      return rt::Dynamic(list);
                  })
        .method("set_text", &F::set_text)
        .method("get_text", &F::get_text)
        .method("setText", &F::setText, {false, 0, 0, ALIGN_LEFT, false})
        .method("buildBitmapFontText", &F::buildBitmapFontText)
        .rawMethod("getCharacter",
                   [](F& f, const rt::Args& a) {
                       return rt::toDynamic(rt::Ref<rt::Object>(f.getCharacter(a.empty() ? "" : a[0].toText())));
                   })
        .rawMethod("pasteLine",
                   [](F& f, const rt::Args& a) {
                       auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
                       // A first argument that is not bitmap data makes the call do nothing.
                       if (auto target = arg(0).objectAs<platform::media::BitmapData>())
                           f.pasteLine(*target, arg(1).toText(), arg(2).toInt(), arg(3).toInt(), arg(4).toInt());
                       return rt::Dynamic();
                   })
        .method("getLongestLine", &F::getLongestLine)
        .method("removeUnsupportedCharacters", &F::removeUnsupportedCharacters, {true})
        .staticField("ALIGN_LEFT", &F::ALIGN_LEFT)
        .staticField("ALIGN_RIGHT", &F::ALIGN_RIGHT)
        .staticField("ALIGN_CENTER", &F::ALIGN_CENTER)
        .staticField("TEXT_SET1", &F::TEXT_SET1)
        .staticField("TEXT_SET2", &F::TEXT_SET2)
        .staticField("TEXT_SET25", &F::TEXT_SET25)
        .staticField("TEXT_SET3", &F::TEXT_SET3)
        .staticField("TEXT_SET4", &F::TEXT_SET4)
        .staticField("TEXT_SET5", &F::TEXT_SET5)
        .staticField("TEXT_SET6", &F::TEXT_SET6)
        .staticField("TEXT_SET7", &F::TEXT_SET7)
        .staticField("TEXT_SET8", &F::TEXT_SET8)
        .staticField("TEXT_SET9", &F::TEXT_SET9)
        .staticField("TEXT_SET10", &F::TEXT_SET10)
        .staticField("TEXT_SET11", &F::TEXT_SET11);
}

}  // namespace com::brevant::graphics
