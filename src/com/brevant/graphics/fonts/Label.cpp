/*
 * Lays out a text in a bitmap font and draws it, with optional background, outline and shadow,
 * onto the canvas of a sprite the label owns. A setter stores its value, marks the layout as
 * pending and calls update(), which rebuilds everything at once. The rebuild splits the text into
 * rows, measures them through the font, collects the glyphs of every row in one draw list and
 * hands that list to the font in a single call. Without a font the rebuild does nothing and the
 * pending mark stays, so a font set later brings the drawing up to date.
 */
#include "com/brevant/graphics/fonts/Label.h"

#include "com/brevant/graphics/DisplayField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "com/brevant/graphics/fonts/DefaultFontGenerator.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::fonts {

namespace {

// The result has at least one part: an empty text gives one empty string, and two separators in a
// row give an empty part between them. The single-line case and blank lines in the layout depend
// on this.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Changes the ASCII letters a to z only. Bytes of multi-byte UTF-8 characters lie outside that
// range, so they pass through whole.
std::string upper(std::string s) {
    for (char& ch : s) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return s;
}

// Takes off one space at most, the one the layout adds after each word. Further spaces typed by
// the user stay: "ab  " becomes "ab ".
std::string withoutTrailingSpace(std::string s) {
    if (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Scripts may set any int or number; the layout keeps positions and sizes
// within the font's reach, so no sum overflows.
int within(double v) { return static_cast<int>(BitmapFont::withinReach(v)); }

// INT_MIN has no positive counterpart in an int, and std::abs on it is undefined, so it maps to
// INT_MAX.
int magnitude(int v) { return v == INT_MIN ? INT_MAX : std::abs(v); }

}  // namespace

// A null font selects the stored font "default", which is generated the first time it is asked for
// and shared by later labels. The canvas must be set before update(), because the first layout
// draws on it at once.
Label::Label(const rt::Ref<BitmapFont>& font) : sprite_(std::make_shared<platform::display::Sprite>()) {
    _font = font;
    if (!_font) {
        if (!BitmapFont::fetch("default")) DefaultFontGenerator::generateAndStoreDefaultFont();
        _font = BitmapFont::fetch("default");
    }
    canvas = sprite_->graphics();
    _pendingTextChange = true;
    update();
}

// Common path of the simple setters: an equal value costs nothing, a new one is stored before the
// rebuild reads it. Each changed property therefore causes its own full layout. A NaN never equals
// itself, so setting one rebuilds each time.
template <class T>
T Label::change(T& field, T value) {
    if (field == value) return value;
    field = value;
    _pendingTextChange = true;
    update();
    return value;
}

// After this a rebuild returns early, so the canvas keeps its last drawing and the setters still
// store their values.
void Label::destroy() { _font = nullptr; }

// Turns the two characters backslash and n into a real line break, so a one-line source string can
// hold several paragraphs. A backslash at the very end, or before another character, is kept as it
// is.
std::string Label::set_text(const std::string& text) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            converted += '\n';
            ++i;
        } else {
            converted += text[i];
        }
    }
    // The comparison uses the text before upper-casing. With upper-casing on, "abc" over a stored
    // "ABC" counts as a change and is laid out again, while "ABC" returns here.
    if (converted == _text) return _text;
    _text = _autoUpperCase ? upper(converted) : converted;
    _pendingTextChange = true;
    update();
    return _text;
}

// Does nothing unless a change is pending, so repeated calls are cheap. Calling updateBitmapData()
// directly redraws regardless.
void Label::update() {
    if (_pendingTextChange) updateBitmapData();
}

bool Label::set_background(bool on) { return change(_background, on); }

// With the background off the colour is stored without a rebuild. Turning the background on later
// triggers the layout that uses it.
int Label::set_backgroundColor(int color) {
    if (_backgroundColor == color) return color;
    _backgroundColor = color;
    // The colour shows only with the background on.
    if (_background) {
        _pendingTextChange = true;
        update();
    }
    return color;
}

// Shadow and outline exclude each other when set through these setters. The outline is cleared
// first because change() redraws immediately and would otherwise draw both.
bool Label::set_shadow(bool on) {
    if (_shadow == on) return on;
    _outline = false;
    return change(_shadow, on);
}

int Label::set_shadowColor(int color) { return change(_shadowColor, color); }
int Label::set_padding(int padding) { return change(_padding, padding); }
int Label::set_color(int color) { return change(_color, color); }
bool Label::set_useColor(bool on) { return change(_useColor, on); }

// Zero and negative widths become 1. This width is the lower bound of the drawn field, and the
// limit for rows when the width is fixed.
int Label::setWidth(int width) {
    if (width <= 0) width = 1;
    return change(_fieldWidth, width);
}

int Label::set_alignment(int alignment) { return change(_alignment, alignment); }
bool Label::set_multiLine(bool on) { return change(_multiLine, on); }

// Mirror of set_shadow: the shadow has to be off before change() redraws.
bool Label::set_outline(bool on) {
    if (_outline == on) return on;
    _shadow = false;
    return change(_outline, on);
}

int Label::set_outlineColor(int color) { return change(_outlineColor, color); }

// A null font is accepted: the rebuild is skipped, the old picture stays, and the pending mark
// waits for the next font.
rt::Ref<BitmapFont> Label::set_font(const rt::Ref<BitmapFont>& font) {
    if (font == _font) return font;
    _font = font;
    _pendingTextChange = true;
    update();
    return font;
}

int Label::set_lineSpacing(int spacing) {
    // Compared before taking the absolute value, so -3 after 3 lays out again.
    if (spacing == _lineSpacing) return spacing;
    // The stored spacing is never negative, yet the caller gets back the value passed in: -3
    // stores 3 and returns -3.
    _lineSpacing = magnitude(spacing);
    _pendingTextChange = true;
    update();
    return spacing;
}

void Label::setAlpha(double alpha) { change(_alpha, alpha); }

// Stores the absolute scale but returns the argument: -2 draws at 2 and returns -2. By contrast,
// set_letterSpacing returns the value it stored.
double Label::set_fontScale(double scale) {
    change(_fontScale, std::abs(scale));
    return scale;
}

int Label::set_letterSpacing(int spacing) { return change(_letterSpacing, magnitude(spacing)); }

// Switching on rewrites the stored text in capitals, so switching off later does not bring the old
// case back. The flag is set before set_text so that the text is handled under the new mode.
bool Label::set_autoUpperCase(bool on) {
    if (_autoUpperCase == on) return on;
    _autoUpperCase = on;
    if (on) set_text(upper(_text));
    return on;
}

// Matters only with a fixed width, since rows are otherwise taken whole from the paragraphs.
bool Label::set_wordWrap(bool on) { return change(_wordWrap, on); }
bool Label::set_fixedWidth(bool on) { return change(_fixedWidth, on); }

// Measures with the same letter spacing and scale that rendering is given, so the row limits and
// alignment match what is drawn. Needs a font, which updateBitmapData() checks before any layout.
int Label::widthOf(const std::string& s) { return _font->getTextWidth(s, _letterSpacing, _fontScale); }

// Fills rows greedily, word by word, within the field width. If two words fit per row, "aa bb cc"
// first grows to "aa bb ", fails on "cc", stores "aa bb" and starts again with "cc", which is
// stored after the loop. An empty paragraph is one empty word, so where a space fits it still
// yields an empty row and keeps its blank line.
void Label::layOutParagraph(std::string paragraph, int& textWidth) {
    std::vector<std::string> words = split(paragraph, ' ');
    std::string row;
    std::size_t pos = 0;
    bool ended = false;
    while (pos < words.size()) {
        std::string candidate = row + words[pos] + " ";
        // The word is measured together with its following space, so a word that fits only without
        // that space counts as too wide.
        if (widthOf(candidate) <= _fieldWidth) {
            row = candidate;
            ++pos;
            ended = false;
            continue;
        }
        // Marks that the row in progress has been dealt with. It goes back to false once another
        // word is accepted, which tells the code after the loop whether a row is still open.
        ended = true;
        if (_wordWrap) {
            // A word that cannot fit even alone is not shown.
            if (row.empty()) words.erase(words.begin() + static_cast<long>(pos));
            else rows_.push_back(withoutTrailingSpace(row));
            row.clear();
            if (_multiLine) {
                // Drops the words already placed and restarts at the first remaining one. After an
                // overlong word was removed pos is 0, so nothing more is erased and the next word
                // gets its turn.
                words.erase(words.begin(), words.begin() + static_cast<long>(pos));
                pos = 0;
            } else {
                // A single-line label shows just the first row: cutting the list at pos ends the
                // loop. If the very first word was too wide, pos is 0 and the paragraph gives no
                // row.
                words.resize(pos);
            }
            continue;
        }
        // Clipping: the characters of the word that still fit end the row,
        // and the rest of the paragraph goes. When the whole word fits but its
        // space does not, no later word could fit either.
        for (char ch : words[pos]) {
            if (widthOf(row + ch) > _fieldWidth) break;
            row += ch;
        }
        rows_.push_back(withoutTrailingSpace(row));
        return;
    }
    // The last step closed or dropped a row and no word came after it, so pushing here would add a
    // stray empty row.
    if (ended) return;
    std::string last = withoutTrailingSpace(row);
    rows_.push_back(last);
    textWidth = std::max(textWidth, widthOf(last));
}

// Rebuilds rows, size and drawing from the current fields. The order matters: rows fix the field
// size, the size fixes background and alignment, and the background must be painted before the
// text that lies over it.
void Label::updateBitmapData() {
    if (!_font) return;
    int textWidth = _fieldWidth;
    const int fontHeight = _font->getFontHeight();
    rows_.clear();
    std::vector<std::string> paragraphs = split(_text, '\n');
    // The split gives at least one paragraph, so this only cuts off those after the first line
    // break.
    if (!_multiLine) paragraphs.resize(1);
    for (const std::string& paragraph : paragraphs) {
        // Without a fixed width each paragraph is one row, and the field widens to the longest of
        // them.
        if (!_fixedWidth) {
            rows_.push_back(paragraph);
            textWidth = std::max(textWidth, widthOf(paragraph));
            continue;
        }
        layOutParagraph(paragraph, textWidth);
    }
    const int rowCount = static_cast<int>(rows_.size());
    // Held as a double so that doubling a very large padding cannot overflow an int before the
    // result is limited.
    const double padding = _padding;
    const int width = within(textWidth + 2 * padding + (_outline ? 2 : 0));
    // The text part is at least 1 pixel high, even with no rows or a scale of 0. Two rows of
    // height 10 at scale 1 with an outline, padding 3 and line spacing 4 give 22 + 6 + 4 = 32;
    // spacing counts between rows only.
    const int height = within(
        std::floor(std::max(1.0, _fontScale * rowCount * fontHeight + (_shadow ? 1 : 0) + (_outline ? 2 : 0))) +
        2 * padding + (rowCount > 0 ? (rowCount - 1) * static_cast<double>(_lineSpacing) : 0));
    canvas->clear();
    if (_background) {
        // The mask keeps the three colour bytes, because opacity is passed separately. The cast to
        // unsigned makes negative script values well defined.
        canvas->beginFill(static_cast<uint32_t>(_backgroundColor) & 0xFFFFFFu, _alpha);
        canvas->drawRect(0, 0, width, height);
        canvas->endFill();
    }
    _drawData.clear();
    // Rounded down so that rows start on whole pixels: height 9 at scale 1.5 with spacing 2 gives
    // 13 + 2 = 15, and rows begin at 0, 15 and 30.
    const int lineHeight = within(std::floor(_fontScale * fontHeight) + _lineSpacing);
    for (int r = 0; r < rowCount; ++r) {
        const std::string& row = rows_[static_cast<std::size_t>(r)];
        const double rowWidth = widthOf(row);
        int ox = 0;
        // Alignment 3 centres the row, 2 sets it to the right, and other values leave it at the
        // left. In a fixed field of 100, a row 41 wide starts at 29 when centred and at 59 when
        // right-aligned.
        if (_alignment == 3) {
            ox = within(std::floor(((_fixedWidth ? _fieldWidth : width) - rowWidth) * 0.5));
        } else if (_alignment == 2) {
            ox = within(_fixedWidth ? _fieldWidth - rowWidth : width - rowWidth - 2 * padding);
        }
        int oy = 0;
        const int top = within(static_cast<double>(lineHeight) * r);
        // Stamps the row nine times, at offsets 0 to 2 both ways, then moves the real text to the
        // middle at (1, 1). That leaves a border of one pixel on each side, which is why the field
        // size grew by 2.
        if (_outline) {
            for (int dy = 0; dy <= 2; ++dy) {
                for (int dx = 0; dx <= 2; ++dx)
                    _font->render(_drawData, row, _outlineColor, _alpha, within(padding + ox + dx),
                                  within(padding + dy + top), _letterSpacing, _fontScale);
            }
            ox += 1;
            oy = 1;
        }
        // The shadow copy sits one pixel right and down, and enters the list before the text so
        // that the text covers it.
        if (_shadow)
            _font->render(_drawData, row, _shadowColor, _alpha, within(padding + ox + 1),
                          within(padding + oy + 1 + top), _letterSpacing, _fontScale);
        // Only this pass honours _useColor. Outline and shadow copies leave that argument at its
        // default of true, so they keep their colours when the text itself is not tinted.
        _font->render(_drawData, row, _color, _alpha, within(padding + ox), within(padding + oy + top),
                      _letterSpacing, _fontScale, rt::Dynamic(), _useColor);
    }
    // Called once after the loop, since the list already holds every row.
    _font->drawText(*canvas, _drawData);
    // Cleared last, so the early return for a missing font leaves the change pending.
    _pendingTextChange = false;
}

// Makes the label available to scripts. The underscore fields are bound directly to the members,
// so writing one neither validates the value nor redraws, whereas the properties go through the
// setters.
void Label::describe(rt::ClassBuilder<Label>& c) {
    using L = Label;
    c.name("com.brevant.graphics.fonts.Label")
        .factory([](const rt::Args& a) {
            // A script that passes no argument gets a null font here, which the constructor
            // replaces with the default one.
            return std::make_shared<L>(a.empty() ? nullptr : a[0].objectAs<BitmapFont>());
        })
        .field("_font", &L::_font)
        .field("_text", &L::_text)
        .field("_color", &L::_color)
        .field("_useColor", &L::_useColor)
        .field("_outline", &L::_outline)
        .field("_outlineColor", &L::_outlineColor)
        .field("_shadow", &L::_shadow)
        .field("_shadowColor", &L::_shadowColor)
        .field("_background", &L::_background)
        .field("_backgroundColor", &L::_backgroundColor)
        .field("_alignment", &L::_alignment)
        .field("_padding", &L::_padding)
        .field("_lineSpacing", &L::_lineSpacing)
        .field("_letterSpacing", &L::_letterSpacing)
        .field("_fontScale", &L::_fontScale)
        .field("_autoUpperCase", &L::_autoUpperCase)
        .field("_wordWrap", &L::_wordWrap)
        .field("_fixedWidth", &L::_fixedWidth)
        .field("_pendingTextChange", &L::_pendingTextChange)
        .field("_fieldWidth", &L::_fieldWidth)
        .field("_multiLine", &L::_multiLine)
        .field("_alpha", &L::_alpha)
        .field("_drawData", &L::_drawData);
    displayField(c, "canvas", &L::canvas);
    // Reading a property gives the stored value, which may differ from the one assigned: fontScale
    // set to -2 reads back as 2. Field width and alpha have no property and are set through the
    // setWidth and setAlpha methods.
    c.property("text", [](L& l) { return rt::Dynamic(l._text); },
                  [](L& l, const rt::Dynamic& v) { l.set_text(v.toText()); })
        .property("background", [](L& l) { return rt::Dynamic(l._background); },
                  [](L& l, const rt::Dynamic& v) { l.set_background(v.toFlag()); })
        .property("backgroundColor", [](L& l) { return rt::Dynamic(l._backgroundColor); },
                  [](L& l, const rt::Dynamic& v) { l.set_backgroundColor(v.toInt()); })
        .property("shadow", [](L& l) { return rt::Dynamic(l._shadow); },
                  [](L& l, const rt::Dynamic& v) { l.set_shadow(v.toFlag()); })
        .property("shadowColor", [](L& l) { return rt::Dynamic(l._shadowColor); },
                  [](L& l, const rt::Dynamic& v) { l.set_shadowColor(v.toInt()); })
        .property("padding", [](L& l) { return rt::Dynamic(l._padding); },
                  [](L& l, const rt::Dynamic& v) { l.set_padding(v.toInt()); })
        .property("color", [](L& l) { return rt::Dynamic(l._color); },
                  [](L& l, const rt::Dynamic& v) { l.set_color(v.toInt()); })
        .property("useColor", [](L& l) { return rt::Dynamic(l._useColor); },
                  [](L& l, const rt::Dynamic& v) { l.set_useColor(v.toFlag()); })
        .property("alignment", [](L& l) { return rt::Dynamic(l._alignment); },
                  [](L& l, const rt::Dynamic& v) { l.set_alignment(v.toInt()); })
        .property("multiLine", [](L& l) { return rt::Dynamic(l._multiLine); },
                  [](L& l, const rt::Dynamic& v) { l.set_multiLine(v.toFlag()); })
        .property("outline", [](L& l) { return rt::Dynamic(l._outline); },
                  [](L& l, const rt::Dynamic& v) { l.set_outline(v.toFlag()); })
        .property("outlineColor", [](L& l) { return rt::Dynamic(l._outlineColor); },
                  [](L& l, const rt::Dynamic& v) { l.set_outlineColor(v.toInt()); })
        .property("font", [](L& l) { return rt::Dynamic(l._font); },
                  [](L& l, const rt::Dynamic& v) { l.set_font(v.objectAs<BitmapFont>()); })
        .property("lineSpacing", [](L& l) { return rt::Dynamic(l._lineSpacing); },
                  [](L& l, const rt::Dynamic& v) { l.set_lineSpacing(v.toInt()); })
        .property("fontScale", [](L& l) { return rt::Dynamic(l._fontScale); },
                  [](L& l, const rt::Dynamic& v) { l.set_fontScale(v.toNumber()); })
        .property("letterSpacing", [](L& l) { return rt::Dynamic(l._letterSpacing); },
                  [](L& l, const rt::Dynamic& v) { l.set_letterSpacing(v.toInt()); })
        .property("autoUpperCase", [](L& l) { return rt::Dynamic(l._autoUpperCase); },
                  [](L& l, const rt::Dynamic& v) { l.set_autoUpperCase(v.toFlag()); })
        .property("wordWrap", [](L& l) { return rt::Dynamic(l._wordWrap); },
                  [](L& l, const rt::Dynamic& v) { l.set_wordWrap(v.toFlag()); })
        .property("fixedWidth", [](L& l) { return rt::Dynamic(l._fixedWidth); },
                  [](L& l, const rt::Dynamic& v) { l.set_fixedWidth(v.toFlag()); })
        .method("destroy", &L::destroy)
        .method("get_text", &L::get_text)
        .method("set_text", &L::set_text)
        .method("updateBitmapData", &L::updateBitmapData)
        .method("update", &L::update)
        .method("get_background", &L::get_background)
        .method("set_background", &L::set_background)
        .method("get_backgroundColor", &L::get_backgroundColor)
        .method("set_backgroundColor", &L::set_backgroundColor)
        .method("get_shadow", &L::get_shadow)
        .method("set_shadow", &L::set_shadow)
        .method("get_shadowColor", &L::get_shadowColor)
        .method("set_shadowColor", &L::set_shadowColor)
        .method("get_padding", &L::get_padding)
        .method("set_padding", &L::set_padding)
        .method("get_color", &L::get_color)
        .method("set_color", &L::set_color)
        .method("get_useColor", &L::get_useColor)
        .method("set_useColor", &L::set_useColor)
        .method("setWidth", &L::setWidth)
        .method("get_alignment", &L::get_alignment)
        .method("set_alignment", &L::set_alignment)
        .method("get_multiLine", &L::get_multiLine)
        .method("set_multiLine", &L::set_multiLine)
        .method("get_outline", &L::get_outline)
        .method("set_outline", &L::set_outline)
        .method("get_outlineColor", &L::get_outlineColor)
        .method("set_outlineColor", &L::set_outlineColor)
        .method("get_font", &L::get_font)
        .method("set_font", &L::set_font)
        .method("get_lineSpacing", &L::get_lineSpacing)
        .method("set_lineSpacing", &L::set_lineSpacing)
        .method("setAlpha", &L::setAlpha)
        .method("getAlpha", &L::getAlpha)
        .method("get_fontScale", &L::get_fontScale)
        .method("set_fontScale", &L::set_fontScale)
        .method("get_letterSpacing", &L::get_letterSpacing)
        .method("set_letterSpacing", &L::set_letterSpacing)
        .method("get_autoUpperCase", &L::get_autoUpperCase)
        .method("set_autoUpperCase", &L::set_autoUpperCase)
        .method("get_wordWrap", &L::get_wordWrap)
        .method("set_wordWrap", &L::set_wordWrap)
        .method("get_fixedWidth", &L::get_fixedWidth)
        .method("set_fixedWidth", &L::set_fixedWidth)
        .method("updateGlyphs", &L::updateGlyphs);
}

}  // namespace com::brevant::graphics::fonts
