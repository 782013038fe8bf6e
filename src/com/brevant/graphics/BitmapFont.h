#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

namespace platform::display {
class Bitmap;
}
namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics {

// Text in a fixed-grid font: every character a cell of one size cut from one
// image, in the order of a character-set string. Setting the text builds one
// image of it (lines aligned left, right or centred) by copying cells; the
// object's bitmap shows that image on the display list.
class BitmapFont : public rt::Object {
public:
    using Image = std::shared_ptr<platform::media::BitmapData>;

    static void describe(rt::ClassBuilder<BitmapFont>& c);

    static const std::string ALIGN_LEFT;
    static const std::string ALIGN_RIGHT;
    static const std::string ALIGN_CENTER;
    static const std::string TEXT_SET1;
    static const std::string TEXT_SET2;
    static const std::string TEXT_SET25;
    static const std::string TEXT_SET3;
    static const std::string TEXT_SET4;
    static const std::string TEXT_SET5;
    static const std::string TEXT_SET6;
    static const std::string TEXT_SET7;
    static const std::string TEXT_SET8;
    static const std::string TEXT_SET9;
    static const std::string TEXT_SET10;
    static const std::string TEXT_SET11;

    // image names a framework asset; an unknown name leaves fontSet empty.
    BitmapFont(const std::string& image, int characterWidth, int characterHeight, const std::string& characters,
               int characterPerRow, int xSpacing = 0, int ySpacing = 0, int xOffset = 0, int yOffset = 0);
    // The same with the font image itself.
    BitmapFont(const Image& fontImage, int characterWidth, int characterHeight, const std::string& characters,
               int characterPerRow, int xSpacing = 0, int ySpacing = 0, int xOffset = 0, int yOffset = 0);

    // The display object showing the text.
    const std::shared_ptr<platform::display::Bitmap>& bitmap() const { return bitmap_; }

    std::string align = ALIGN_LEFT;
    bool multiLine = false;
    bool autoUpperCase = true;
    int customSpacingX = 0;
    int customSpacingY = 0;
    std::string _text;
    Image fontSet;
    int offsetX = 0;
    int offsetY = 0;
    int characterWidth = 0;
    int characterHeight = 0;
    int characterSpacingX = 0;
    int characterSpacingY = 0;
    int characterPerRow = 0;
    std::vector<std::optional<platform::geom::Rectangle>> grabData;

    virtual std::string set_text(const std::string& text);
    virtual std::string get_text() { return _text; }
    virtual void setText(const std::string& text, bool multiLine = false, int characterSpacing = 0, int lineSpacing = 0,
                         const std::string& alignment = ALIGN_LEFT, bool allowLowerCase = false);
    virtual void buildBitmapFontText();
    virtual std::shared_ptr<platform::display::Bitmap> getCharacter(const std::string& character);
    virtual void pasteLine(platform::media::BitmapData& target, const std::string& line, int x = 0, int y = 0,
                           int spacing = 0);
    virtual int getLongestLine();
    virtual std::string removeUnsupportedCharacters(bool stripNewlines = true);

private:
    void cut(const std::string& characters);
    const platform::geom::Rectangle* cell(unsigned char code) const;

    std::shared_ptr<platform::display::Bitmap> bitmap_;
};

}  // namespace com::brevant::graphics
