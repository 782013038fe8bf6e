/*
 * Loads fonts whose glyphs are tiles of one image, and lays out, measures and draws text with
 * them. A loader resets the font, builds a tile sheet and calls setGlyph for each glyph, which
 * keeps tile numbers and symbols in step. Text is decoded to character codes, render turns these
 * into a flat list of tile values, and drawText passes that list to the sheet. The flags used for
 * drawing must match the number of values render wrote per glyph. Damaged glyph entries are
 * skipped with a trace, while loading from files throws an error naming the file.
 */
#include "com/brevant/graphics/fonts/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/DisplayField.h"
#include "com/brevant/graphics/G.h"
#include "platform/geom/GeomValues.h"
#include "runtime/StringMap.h"
#include "runtime/TextError.h"
#include "platform/display/Graphics.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::graphics::fonts {

using platform::display::Tilesheet;
using platform::geom::Rectangle;
using platform::media::BitmapData;

// Shared by all fonts and filled through store; an entry keeps its font alive until another is
// stored under the same name.
std::map<std::string, rt::Ref<BitmapFont>> BitmapFont::_storedFonts;
const platform::geom::Point BitmapFont::ZERO_POINT;
// Used by drawText unless the caller brings its own flags. It has to fit the nine values that
// render writes for each glyph.
int BitmapFont::_flags = 15;
// When true, render writes just x, y and tile number per glyph, so drawText must then be given
// flags that fit this shorter layout.
bool BitmapFont::skipFlags = false;

namespace {

// Starts the "~x" escape that codesOf replaces with a character code.
constexpr int TILDE = 126;

// No page image is wider or taller than this, so a glyph number beyond it
// comes from a damaged description, and the sums made of such numbers stay
// far inside an int.
constexpr int64_t MAX_GLYPH_NUMBER = 16384;
// The highest Unicode code point, which encodeUtf8 can still write in four bytes.
constexpr int64_t MAX_CHARACTER_CODE = 0x10FFFF;

// One attribute with its smallest and largest accepted value, both inclusive.
struct GlyphNumber {
    const char* name;
    int64_t low;
    int64_t high;
};

// The attributes of a "char" element, in the order they are read.
constexpr GlyphNumber GLYPH_NUMBERS[] = {
    {"x", 0, MAX_GLYPH_NUMBER},
    {"y", 0, MAX_GLYPH_NUMBER},
    {"width", 0, MAX_GLYPH_NUMBER},
    {"height", 0, MAX_GLYPH_NUMBER},
    {"xoffset", -MAX_GLYPH_NUMBER, MAX_GLYPH_NUMBER},
    {"yoffset", -MAX_GLYPH_NUMBER, MAX_GLYPH_NUMBER},
    {"id", 0, MAX_CHARACTER_CODE},
    {"xadvance", -MAX_GLYPH_NUMBER, MAX_GLYPH_NUMBER},
};
// loadAngelCode picks the results by position, from v[0] for x to v[7] for xadvance, so reordering
// the rows means changing it too.
constexpr std::size_t GLYPH_NUMBER_COUNT = std::size(GLYPH_NUMBERS);

// Gives -1 for anything that is not a hex digit. wideInteger uses it for decimal numbers as well
// and compares the result with the base.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The leading integer of a text as the data's integer rule reads it (blanks,
// sign, decimal digits or "0x" hex digits, else 0), but without its 32-bit
// wrap-around: a value too large for an int stays too large (held at 2^40).
int64_t wideInteger(std::string_view t) {
    // Small enough that one more step, CAP * 16 + 15, still fits in 64 bits, so the loop cannot
    // overflow however many digits follow.
    constexpr int64_t CAP = int64_t(1) << 40;
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // The prefix counts only when a hex digit follows; "0x" alone is read as the decimal 0 and
    // stops at the x.
    const bool hex = i + 2 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X') && hexDigit(t[i + 2]) >= 0;
    const int base = hex ? 16 : 10;
    if (hex) i += 2;
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        int d = hexDigit(t[i]);
        // In decimal text a letter such as 'a' has the digit value 10 and ends the number, so
        // "12a" gives 12.
        if (d < 0 || d >= base) break;
        value = std::min(CAP, value * base + d);
    }
    return negative ? -value : value;
}

// Reads the numbers of one "char" element into values; a value outside its
// range gives what is wrong with it, and the glyph is not used.
std::string readGlyphNumbers(const rt::Xml& ch, int (&values)[GLYPH_NUMBER_COUNT]) {
    for (std::size_t k = 0; k < GLYPH_NUMBER_COUNT; ++k) {
        const GlyphNumber& n = GLYPH_NUMBERS[k];
        // A missing attribute counts as 0, which lies inside every range in the table.
        if (!ch.has(n.name)) {
            values[k] = 0;
            continue;
        }
        const std::string text = ch.att(n.name);
        const int64_t v = wideInteger(text);
        // The check runs on the wide value. "4294967297" would wrap to a harmless-looking 1 in 32
        // bits, but here it is refused.
        if (v < n.low || v > n.high)
            return std::string(n.name) + "=\"" + text + "\" is outside " + std::to_string(n.low) + " to " +
                   std::to_string(n.high);
        values[k] = static_cast<int>(v);
    }
    // An empty text means success. After a failure the array is only partly filled and must not be
    // used.
    return "";
}

// Leaves out the alpha byte, so colours compare equal whatever their opacity.
uint32_t rgbOf(uint32_t argb) { return argb & 0xFFFFFFu; }

}  // namespace

// Without the settings class the game's own choice (on) holds.
bool BitmapFont::antialias() {
    rt::Dynamic v = Engine::projectSetting("antialias");
    return v.isNull() || v.toFlag();
}

// Turns UTF-8 into one code per character: the bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. Malformed
// input never fails; a byte that does not fit is passed on as its own value.
std::vector<int> decodeUtf8(const std::string& text) {
    std::vector<int> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes follows from the lead byte. Plain ASCII, stray
        // continuation bytes and values from 0xF8 up take none.
        int extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text is not read past it; its lead byte stands
        // alone.
        if (i + extra >= text.size()) extra = 0;
        int code = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (c & 0x3F);
        }
        // Gives up only the lead byte, so the bytes after it are decoded afresh and a valid
        // character following a broken one is not lost.
        if (!ok) {
            code = b;
            extra = 0;
        }
        out.push_back(code);
        i += 1 + extra;
    }
    return out;
}

// The reverse of decodeUtf8: 0xE9 gives the bytes C3 A9. A negative code becomes a large unsigned
// number and takes the four-byte branch, where its top bits are masked off.
std::string encodeUtf8(int code) {
    std::string s;
    auto c = static_cast<uint32_t>(code);
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Glyphs found in the image are matched with letters by order, row by row and from left to right.
// Letters beyond the last glyph get no symbol, and glyphs beyond the last letter are stored under
// code 0. A null image leaves a font without glyphs.
rt::Ref<BitmapFont> BitmapFont::loadPixelizer(const Image& image, const std::string& letters) {
    // Has to come before _glyphString is set, because it clears that too.
    reset();
    _glyphString = letters;
    if (!image) return selfRef<BitmapFont>();
    Rects rects;
    Image clean = prepareBitmapData(image, rects);
    // Must exist before the first setGlyph, which adds its tile only when there is a sheet.
    _tileSheet = std::make_shared<Tilesheet>(clean);
    std::vector<int> codes = decodeUtf8(letters);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        int code = i < codes.size() ? codes[i] : 0;
        // No offsets are known for this format, so the pen advances by exactly the glyph's width.
        setGlyph(code, rects[i], static_cast<int>(i), 0, 0, static_cast<int>(std::floor(rects[i].width)));
    }
    return selfRef<BitmapFont>();
}

// Reads the "char" elements of an XML description against an image that already holds the glyphs.
// Missing input is no error here: without an image or a "chars" element the font just stays empty,
// and loadAngelCodeFiles reports that.
rt::Ref<BitmapFont> BitmapFont::loadAngelCode(const Image& image, const rt::Xml& description,
                                              const std::string& source) {
    reset();
    if (!image) return selfRef<BitmapFont>();
    _glyphString.clear();
    _tileSheet = std::make_shared<Tilesheet>(image);
    rt::Xml chars;
    // Takes the first "chars" of a font element; if several font elements have one, the last of
    // them counts.
    for (const rt::Xml& font : description.elementsNamed("font")) {
        std::vector<rt::Xml> found = font.elementsNamed("chars");
        if (!found.empty()) chars = found.front();
    }
    if (!chars) return selfRef<BitmapFont>();
    Rectangle rect;
    // The two counters part ways when an entry is skipped: if the second of three is bad, the
    // third is traced as char 3 but becomes tile 1.
    int counter = 0;
    int element = 0;
    for (const rt::Xml& ch : chars.elementsNamed("char")) {
        ++element;
        int v[GLYPH_NUMBER_COUNT];
        // Skipping happens before setGlyph, so no tile is added and later tile numbers still match
        // the sheet.
        if (std::string wrong = readGlyphNumbers(ch, v); !wrong.empty()) {
            rt::traceHere((source.empty() ? std::string("font description") : source) + ": char " +
                          std::to_string(element) + " is skipped: " + wrong);
            continue;
        }
        rect.x = v[0];
        rect.y = v[1];
        rect.width = v[2];
        rect.height = v[3];
        int xoffset = v[4];
        int yoffset = v[5];
        int id = v[6];
        int xadvance = v[7];
        _glyphString += encodeUtf8(id);
        // A glyph wider than its advance would run into the next one. Width 10 with advance 8 and
        // offset 1 becomes advance 10 and offset 0.
        if (rect.width > xadvance) {
            xadvance = rt::intPart(rect.width);
            xoffset = 0;
        }
        // Spaces sit one pixel down whatever the description says.
        setGlyph(id, rect, counter, xoffset, id == 32 ? 1 : yoffset, xadvance);
        ++counter;
    }
    return selfRef<BitmapFont>();
}

void BitmapFont::reset() {
    dispose();
    _maxHeight = 0;
    _glyphs.clear();
    _glyphString.clear();
}

// Finds glyph cells on a background given by the top-left pixel. A cell is measured along its top
// row and its left column only, so both edges must be free of background colour for the whole cell
// to be found. The rectangles are appended to rects in reading order, and _maxHeight grows along
// with them.
BitmapFont::Image BitmapFont::prepareBitmapData(const Image& image, Rects& rects) {
    if (!image) return nullptr;
    const int w = image->width();
    const int h = image->height();
    // An empty image has no corner pixel to read.
    if (w == 0 || h == 0) return image->clone();
    const uint32_t corner = image->getPixel32(0, 0);
    const uint32_t background = rgbOf(corner);
    auto isBackground = [&](int px, int py) { return rgbOf(image->getPixel32(px, py)) == background; };
    int y = 0;
    while (y < h) {
        int rowHeight = 0;
        int x = 0;
        while (x < w) {
            if (isBackground(x, y)) {
                ++x;
                continue;
            }
            // A glyph touching the image's edge ends at the edge.
            int x2 = x + 1;
            while (x2 < w && !isBackground(x2, y)) ++x2;
            // Measured down the cell's first column, starting at the row being scanned.
            int y2 = y + 1;
            while (y2 < h && !isBackground(x, y2)) ++y2;
            int glyphHeight = y2 - y;
            rects.emplace_back(x, y, x2 - x, glyphHeight);
            rowHeight = std::max(rowHeight, glyphHeight);
            _maxHeight = std::max(_maxHeight, glyphHeight);
            // Column x2 is either background or the image's edge, so it need not be tested again.
            x = x2 + 1;
        }
        // Jumps past the tallest cell of the row and one separator line: cells of up to 12 pixels
        // move y by 13. A line of pure background has height 0 and moves it by 1.
        y += rowHeight + 1;
    }
    // The background is cleared in a clone, so the caller's image keeps its colours.
    Image clean = image->clone();
    uint32_t* px = clean->data();
    for (int i = 0; i < w * h; ++i)
        if (px[i] == corner) px[i] = 0;
    return clean;
}

// Drops the sheet and the glyphs but keeps _maxHeight and _glyphString; reset clears those as
// well.
void BitmapFont::dispose() {
    _tileSheet = nullptr;
    _num_letters = 0;
    _glyphs.clear();
}

// tileIndex must be the position at which the rectangle lands in the sheet, so callers number
// glyphs from 0 in the order they add them. Setting a code again replaces its symbol, but the
// earlier tile stays in the sheet and the numbering holds.
void BitmapFont::setGlyph(int charCode, const Rectangle& rect, int tileIndex, int xoffset, int yoffset,
                          int xadvance) {
    if (_tileSheet) _tileSheet->addTileRect(rect);
    auto symbol = std::make_shared<FontSymbol>();
    symbol->xoffset = xoffset;
    symbol->yoffset = yoffset;
    symbol->xadvance = xadvance;
    symbol->tileID = tileIndex;
    _glyphs[charCode] = symbol;
    // Counts the calls, so a code set twice counts twice.
    ++_num_letters;
    // By name a rectangle can hold any number; the height saturates rather than wraps.
    _maxHeight = std::max(_maxHeight, rt::intPart(yoffset + std::floor(rect.height)));
}

// Decodes text and replaces each "~x" escape with the code of its four hex digits, so "~x0041"
// becomes 65. length receives the number of characters before escapes are merged. The result
// refers to a member that the next call overwrites, so it must be used up before then.
const std::vector<int>& BitmapFont::codesOf(const std::string& text, int* length) {
    std::vector<int> chars = decodeUtf8(text);
    if (length) *length = static_cast<int>(chars.size());
    codes_.clear();
    std::size_t i = 0;
    while (i < chars.size()) {
        // A tilde that is last in the text or not followed by 'x' is an ordinary character.
        if (chars[i] != TILDE || i + 1 >= chars.size() || chars[i + 1] != 'x') {
            codes_.push_back(chars[i++]);
            continue;
        }
        std::string hex = "0x";
        // Near the end of the text fewer than four digits are accepted: "~x41" also gives 65.
        for (std::size_t k = i + 2; k < i + 6 && k < chars.size(); ++k) hex += encodeUtf8(chars[k]);
        codes_.push_back(rt::parseInt(hex));
        // Covers the tilde, the x and four digits. In a shortened escape this passes the end,
        // which simply ends the loop.
        i += 6;
    }
    return codes_;
}

// Null means the font has no such character; layout and measuring both skip it.
rt::Ref<FontSymbol> BitmapFont::glyph(int code) const {
    auto it = _glyphs.find(code);
    return it == _glyphs.end() ? nullptr : it->second;
}

// NaN is handled first because clamp would let it through; infinities end up at plus or minus
// REACH.
double BitmapFont::withinReach(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -REACH, REACH);
}

// Appends to drawData without clearing it, so several strings can share a list. Advance and
// offsets are scaled but letterSpacing is not: from pen 10, an advance of 8 at scale 2 with
// spacing 1 leads to 27.
void BitmapFont::render(DrawData& drawData, const std::string& text, int color, double alpha, int x, int y,
                        int letterSpacing, double fontScale, const rt::Dynamic&, bool useColor) {
    _point.setTo(withinReach(x), withinReach(y));
    fontScale = withinReach(fontScale);
    // Colour channels become factors from 0 to 1, so 0xFF8000 gives 1, about 0.5 and 0. Without
    // useColor they are all 1 and color is ignored.
    const double red = useColor ? ((color >> 16) & 255) / 255.0 : 1;
    const double green = useColor ? ((color >> 8) & 255) / 255.0 : 1;
    const double blue = useColor ? (color & 255) / 255.0 : 1;
    for (int code : codesOf(text, nullptr)) {
        rt::Ref<FontSymbol> g = glyph(code);
        // A character without a glyph takes no room: neither its advance nor the letter spacing is
        // added.
        if (!g) continue;
        drawData.push_back(withinReach(g->xoffset * fontScale + _point.x));
        drawData.push_back(withinReach(g->yoffset * fontScale + _point.y));
        drawData.push_back(g->tileID);
        // These six values bring a glyph to nine, the layout _flags has to describe.
        if (!skipFlags) {
            drawData.insert(drawData.end(), {fontScale, 0.0, red, green, blue, alpha});
        }
        // Limited after each glyph, so a long text or a huge spacing cannot push the pen beyond
        // the range.
        _point.x = withinReach(_point.x + g->xadvance * fontScale + letterSpacing);
    }
}

int BitmapFont::toARGB(int rgb, int alpha) {
    return static_cast<int>(static_cast<uint32_t>(rgb) + (static_cast<uint32_t>(alpha) << 24));
}

// Does nothing once the sheet is gone, for example after dispose. flags matters only when
// customFlags is true, and it must then match the layout of drawData.
void BitmapFont::drawText(platform::display::Graphics& graphics, const DrawData& drawData, bool customFlags,
                          int flags) {
    if (!_tileSheet) return;
    _tileSheet->drawTiles(graphics, drawData, antialias(), customFlags ? flags : _flags);
}

// Scales and rounds the sum of the advances, then adds the unscaled spacing between characters.
// Three advances of 8 at scale 1.5 with spacing 1 give 36 + 2 = 38.
int BitmapFont::getTextWidth(const std::string& text, double letterSpacing, double fontScale) {
    int length = 0;
    double sum = 0;
    for (int code : codesOf(text, &length))
        if (auto g = glyph(code)) sum += g->xadvance;
    double width = std::floor(fontScale * sum + 0.5);
    // There is one gap fewer than there are characters, so a single character gets no spacing.
    if (length >= 2) width += std::trunc(letterSpacing * (length - 1));
    // A very long text or an absurd scale or spacing saturates rather than wraps.
    return rt::intPart(width);
}

// The unscaled height of the tallest glyph, including its yoffset when setGlyph recorded it; 0
// after a reset.
int BitmapFont::getFontHeight() { return _maxHeight; }

int BitmapFont::get_numLetters() { return _num_letters; }

// Searches the loaded letters as bytes, so a longer string matches only if its characters stand
// next to each other in that order.
bool BitmapFont::containsCharacter(const std::string& character) {
    return _glyphString.find(character) != std::string::npos;
}

void BitmapFont::store(const std::string& name, const rt::Ref<BitmapFont>& font) { _storedFonts[name] = font; }

// Gives null for a name that was never stored.
rt::Ref<BitmapFont> BitmapFont::fetch(const std::string& name) {
    auto it = _storedFonts.find(name);
    return it == _storedFonts.end() ? nullptr : it->second;
}

namespace {

void requireSafe(const std::string& path) {
    if (!platform::system::FileSystem::isSafeRelativePath(path))
        throw rt::TextError("Font file path leaves the game folder: " + path);
}

// The asset library is asked first; the file system is the fallback when the library is not there,
// lacks the path or returns no text.
std::string readDescription(const std::string& path) {
    using platform::system::Assets;
    if (Assets::hasLibrary("default") && Assets::exists(path))
        if (auto text = Assets::getText(path)) return *text;
    auto text = platform::system::FileSystem::readTextOrNull(path);
    if (!text) throw rt::TextError("Missing font file: " + path);
    return *text;
}

BitmapFont::Image readImage(const std::string& path) {
    using platform::system::Assets;
    if (Assets::hasLibrary("default") && Assets::exists(path))
        if (auto image = Assets::getBitmapData(path)) return image;
    // Checked separately so that a missing file and an undecodable one give different messages.
    if (!platform::system::FileSystem::exists(path)) throw rt::TextError("Missing font file: " + path);
    try {
        return BitmapData::fromPngFile(path);
    } catch (const std::exception& e) {
        // Rewrapped so that callers see one error type, with the path in its text.
        throw rt::TextError("Bad font image " + path + ": " + e.what());
    }
}

}  // namespace

// The strict way to load: where loadAngelCode returns an empty font, this throws. Both paths are
// checked before either file is read.
rt::Ref<BitmapFont> BitmapFont::loadAngelCodeFiles(const std::string& descriptionPath, const std::string& imagePath) {
    requireSafe(descriptionPath);
    requireSafe(imagePath);
    rt::Xml description = rt::Xml::parse(readDescription(descriptionPath), descriptionPath);
    Image image = readImage(imagePath);
    auto font = std::make_shared<BitmapFont>();
    font->loadAngelCode(image, description, descriptionPath);
    // Catches a description without a "chars" element as well as one whose entries were all
    // skipped.
    if (font->_glyphs.empty()) throw rt::TextError("Font file has no glyphs: " + descriptionPath);
    return font;
}

namespace {

// An argument left out reads as null, so the raw methods below can be called with fewer arguments.
rt::Dynamic at(const rt::Args& a, std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }

Rectangle rectOf(const rt::Dynamic& v) {
    return Rectangle(rt::getProperty(v, "x").toNumber(), rt::getProperty(v, "y").toNumber(),
                     rt::getProperty(v, "width").toNumber(), rt::getProperty(v, "height").toNumber());
}

// Builds a plain object holding copies of the numbers, so changing it does not affect the font.
rt::Dynamic rectValue(const Rectangle& r) {
    auto o = rt::AnonObject::make();
    o->set("x", r.x);
    o->set("y", r.y);
    o->set("width", r.width);
    o->set("height", r.height);
    return o;
}

// By name, a description comes as its XML text.
rt::Xml xmlOf(const rt::Dynamic& v) {
    if (!v.isString()) return {};
    return rt::Xml::parse(v.stringValue());
}

}  // namespace

// Raw methods are used where arguments need converting by hand, such as images, rectangles, XML
// text and lists that are filled for the caller.
void BitmapFont::describe(rt::ClassBuilder<BitmapFont>& c) {
    using B = BitmapFont;
    c.name("com.brevant.graphics.fonts.BitmapFont")
        .property("_glyphs",
                  [](B& f) {
                      // A new map is built on every read, so adding or removing entries by name
                      // does not change the font.
                      auto map = rt::IntMap::make();
                      for (const auto& [code, symbol] : f._glyphs) map->set(code, symbol);
                      return rt::Dynamic(map);
                  })
        .field("_num_letters", &B::_num_letters);
    displayField(c, "_tileSheet", &B::_tileSheet);
    c.field("_glyphString", &B::_glyphString)
        .field("_maxHeight", &B::_maxHeight)
        .field("_point", &B::_point)
        .property("numLetters", [](B& f) { return rt::Dynamic(f.get_numLetters()); })
        .rawMethod("loadPixelizer",
                   [](B& f, const rt::Args& a) {
                       return rt::Dynamic(f.loadPixelizer(at(a, 0).objectAs<BitmapData>(), at(a, 1).toText()));
                   })
        .rawMethod("loadAngelCode",
                   [](B& f, const rt::Args& a) {
                       std::string source = at(a, 2).isString() ? at(a, 2).stringValue() : std::string();
                       return rt::Dynamic(f.loadAngelCode(at(a, 0).objectAs<BitmapData>(), xmlOf(at(a, 1)), source));
                   })
        .method("reset", &B::reset)
        .rawMethod("prepareBitmapData",
                   [](B& f, const rt::Args& a) {
                       Rects rects;
                       Image clean = f.prepareBitmapData(at(a, 0).objectAs<BitmapData>(), rects);
                       // The rectangles are handed back by appending to the caller's list; without
                       // a list they are dropped and only the cleaned image is returned.
                       if (auto list = at(a, 1).array())
                           for (const Rectangle& r : rects) list->push(rectValue(r));
                       return clean ? rt::Dynamic(clean) : rt::Dynamic();
                   })
        .method("dispose", &B::dispose)
        .rawMethod("setGlyph",
                   [](B& f, const rt::Args& a) {
                       f.setGlyph(at(a, 0).toInt(), rectOf(at(a, 1)), at(a, 2).toInt(), at(a, 3).toInt(),
                                  at(a, 4).toInt(), at(a, 5).toInt());
                       return rt::Dynamic();
                   })
        .rawMethod("render",
                   [](B& f, const rt::Args& a) {
                       // Laid out in a list of plain numbers first, then appended to the caller's
                       // list, whose earlier content stays.
                       DrawData data;
                       // Colour is on unless the argument says otherwise, so a null has to be told
                       // apart from false.
                       bool useColor = at(a, 9).isNull() ? true : at(a, 9).toFlag();
                       f.render(data, at(a, 1).toText(), at(a, 2).toInt(), at(a, 3).toNumber(), at(a, 4).toInt(),
                                at(a, 5).toInt(), at(a, 6).toInt(), at(a, 7).toNumber(), at(a, 8), useColor);
                       if (auto list = at(a, 0).array())
                           for (double v : data) list->push(v);
                       return rt::Dynamic();
                   })
        .method("toARGB", &B::toARGB)
        // A framework graphics object never travels by name; the drawing canvas G
        // stands for its current shape target.
        .rawMethod("drawText",
                   [](B& f, const rt::Args& a) {
                       auto g = at(a, 0).objectAs<G>();
                       if (!g || !g->graphics) throw rt::TextError("drawText: no vector graphics to draw on");
                       DrawData data;
                       if (auto list = at(a, 1).array())
                           for (int i = 0; i < list->length(); ++i) data.push_back(list->get(i).toNumber());
                       f.drawText(*g->graphics, data, at(a, 2).toFlag(), at(a, 3).toInt());
                       return rt::Dynamic();
                   })
        .method("getTextWidth", &B::getTextWidth, {0.0, 1.0})
        .method("getFontHeight", &B::getFontHeight)
        .method("get_numLetters", &B::get_numLetters)
        .method("containsCharacter", &B::containsCharacter)
        .staticProperty("_storedFonts",
                        [] {
                            // Also a copy made on each read; a font is added through store, not by
                            // changing this map.
                            auto map = rt::StringMap::make();
                            for (const auto& [name, font] : _storedFonts) map->set(name, font);
                            return rt::Dynamic(map);
                        })
        .staticField("ZERO_POINT", &B::ZERO_POINT)
        .staticField("_flags", &B::_flags)
        .staticField("skipFlags", &B::skipFlags)
        .staticMethod("store", &B::store)
        .staticMethod("fetch", &B::fetch);
}

}  // namespace com::brevant::graphics::fonts
