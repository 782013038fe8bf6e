#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/brevant/graphics/fonts/FontSymbol.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/Xml.h"

namespace platform::display {
class Graphics;
class Tilesheet;
}  // namespace platform::display
namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics::fonts {

// A glyph-map font: glyphs cut from one image as tiles of one tile sheet,
// laid out into a flat draw-data list and drawn in one batch.
class BitmapFont : public rt::Object {
public:
    using Image = std::shared_ptr<platform::media::BitmapData>;
    using DrawData = std::vector<double>;
    using Rects = std::vector<platform::geom::Rectangle>;

    static void describe(rt::ClassBuilder<BitmapFont>& c);

    // Scripts may ask for any position, scale or spacing: text is laid out
    // within this reach of the origin, far beyond any picture, so no sum
    // overflows and no conversion to int is out of range.
    static constexpr double REACH = 1 << 24;
    // v limited to the reach; NaN gives 0.
    static double withinReach(double v);

    virtual rt::Ref<BitmapFont> loadPixelizer(const Image& image, const std::string& letters);
    // description is the parsed document (or any node) holding the "font" elements;
    // source names it in the trace of a glyph skipped for a number out of range.
    virtual rt::Ref<BitmapFont> loadAngelCode(const Image& image, const rt::Xml& description,
                                              const std::string& source = "");
    virtual void reset();
    virtual Image prepareBitmapData(const Image& image, Rects& rects);
    virtual void dispose();
    virtual void setGlyph(int charCode, const platform::geom::Rectangle& rect, int tileIndex, int xoffset = 0,
                          int yoffset = 0, int xadvance = 0);
    virtual void render(DrawData& drawData, const std::string& text, int color, double alpha, int x, int y,
                        int letterSpacing, double fontScale, const rt::Dynamic& unused = {}, bool useColor = true);
    virtual int toARGB(int rgb, int alpha);
    virtual void drawText(platform::display::Graphics& graphics, const DrawData& drawData, bool customFlags = false,
                          int flags = 0);
    virtual int getTextWidth(const std::string& text, double letterSpacing = 0, double fontScale = 1);
    virtual int getFontHeight();
    virtual int get_numLetters();
    virtual bool containsCharacter(const std::string& character);

    static void store(const std::string& name, const rt::Ref<BitmapFont>& font);
    static rt::Ref<BitmapFont> fetch(const std::string& name);

    // Loads a font from a description file and its page image, by asset id
    // or, without an asset library serving them, from the working folder.
    // A missing or malformed file throws rt::TextError naming it.
    static rt::Ref<BitmapFont> loadAngelCodeFiles(const std::string& descriptionPath, const std::string& imagePath);

    // The smoothing of tile draws: the project setting.
    static bool antialias();

    // The glyph of a character code, or null.
    rt::Ref<FontSymbol> glyph(int code) const;
    const std::shared_ptr<platform::display::Tilesheet>& tileSheet() const { return _tileSheet; }

    std::unordered_map<int, rt::Ref<FontSymbol>> _glyphs;
    int _num_letters = 0;
    std::shared_ptr<platform::display::Tilesheet> _tileSheet;
    std::string _glyphString;
    int _maxHeight = 0;
    platform::geom::Point _point;

    static std::map<std::string, rt::Ref<BitmapFont>> _storedFonts;
    static const platform::geom::Point ZERO_POINT;
    static int _flags;
    static bool skipFlags;

private:
    // Character codes of a text, with "~xHHHH" escapes resolved; reused per call.
    const std::vector<int>& codesOf(const std::string& text, int* length);
    std::vector<int> codes_;
};

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<int> decodeUtf8(const std::string& text);
std::string encodeUtf8(int code);

}  // namespace com::brevant::graphics::fonts
