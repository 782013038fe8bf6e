#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/graphics/fonts/BitmapFont.h"

namespace platform::display {
class Graphics;
class Sprite;
}  // namespace platform::display

namespace com::brevant::graphics::fonts {

// Text in a glyph-map font: lines word-wrapped or clipped to a field width,
// or as wide as the widest line, aligned left, right or centred, with an
// optional background and an outline or a drop shadow. It draws into the
// vector graphics of its sprite, which is what goes on the display list;
// every change that alters the result lays it out again at once.
class Label : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Label>& c);

    explicit Label(const rt::Ref<BitmapFont>& font = nullptr);

    // The display object showing the label.
    const std::shared_ptr<platform::display::Sprite>& sprite() const { return sprite_; }
    // The rows of the last layout (for inspection).
    const std::vector<std::string>& rows() const { return rows_; }

    rt::Ref<BitmapFont> _font;
    std::string _text;
    int _color = 0;
    bool _useColor = true;
    bool _outline = false;
    int _outlineColor = 0;
    bool _shadow = false;
    int _shadowColor = 0;
    bool _background = false;
    int _backgroundColor = 0xFFFFFF;
    int _alignment = 1;
    int _padding = 0;
    int _lineSpacing = 0;
    int _letterSpacing = 0;
    double _fontScale = 1;
    bool _autoUpperCase = false;
    bool _wordWrap = true;
    bool _fixedWidth = true;
    bool _pendingTextChange = true;
    int _fieldWidth = 1;
    bool _multiLine = false;
    double _alpha = 1;
    BitmapFont::DrawData _drawData;
    std::shared_ptr<platform::display::Graphics> canvas;

    virtual void destroy();
    virtual std::string get_text() { return _text; }
    virtual std::string set_text(const std::string& text);
    virtual void updateBitmapData();
    virtual void update();
    virtual bool get_background() { return _background; }
    virtual bool set_background(bool on);
    virtual int get_backgroundColor() { return _backgroundColor; }
    virtual int set_backgroundColor(int color);
    virtual bool get_shadow() { return _shadow; }
    virtual bool set_shadow(bool on);
    virtual int get_shadowColor() { return _shadowColor; }
    virtual int set_shadowColor(int color);
    virtual int get_padding() { return _padding; }
    virtual int set_padding(int padding);
    virtual int get_color() { return _color; }
    virtual int set_color(int color);
    virtual bool get_useColor() { return _useColor; }
    virtual bool set_useColor(bool on);
    virtual int setWidth(int width);
    virtual int get_alignment() { return _alignment; }
    virtual int set_alignment(int alignment);
    virtual bool get_multiLine() { return _multiLine; }
    virtual bool set_multiLine(bool on);
    virtual bool get_outline() { return _outline; }
    virtual bool set_outline(bool on);
    virtual int get_outlineColor() { return _outlineColor; }
    virtual int set_outlineColor(int color);
    virtual rt::Ref<BitmapFont> get_font() { return _font; }
    virtual rt::Ref<BitmapFont> set_font(const rt::Ref<BitmapFont>& font);
    virtual int get_lineSpacing() { return _lineSpacing; }
    virtual int set_lineSpacing(int spacing);
    virtual void setAlpha(double alpha);
    virtual double getAlpha() { return _alpha; }
    virtual double get_fontScale() { return _fontScale; }
    virtual double set_fontScale(double scale);
    virtual int get_letterSpacing() { return _letterSpacing; }
    virtual int set_letterSpacing(int spacing);
    virtual bool get_autoUpperCase() { return _autoUpperCase; }
    virtual bool set_autoUpperCase(bool on);
    virtual bool get_wordWrap() { return _wordWrap; }
    virtual bool set_wordWrap(bool on);
    virtual bool get_fixedWidth() { return _fixedWidth; }
    virtual bool set_fixedWidth(bool on);
    // A hook for kinds of label that place glyphs themselves; nothing here.
    virtual void updateGlyphs(const rt::Dynamic&, const rt::Dynamic&, const rt::Dynamic&) {}

private:
    // Stores a changed value and lays out again; the same value does nothing.
    template <class T>
    T change(T& field, T value);
    int widthOf(const std::string& s);
    void layOutParagraph(std::string paragraph, int& textWidth);

    std::shared_ptr<platform::display::Sprite> sprite_;
    std::vector<std::string> rows_;
};

}  // namespace com::brevant::graphics::fonts
