#pragma once

#include <optional>

#include "com/brevant/models/Resource.h"

namespace com::brevant::models {

// A bitmap font: glyph sheet and descriptor turned into a glyph-map font of
// the text drawing, with the scale and letter spacing it is drawn at. A
// released font draws with the default font.
class Font : public Resource {
public:
    static void describe(rt::ClassBuilder<Font>& c);

    static constexpr const char* BITMAP_FONT_CLASS = "com.brevant.graphics.fonts.BitmapFont";
    static constexpr const char* DEFAULT_DESCRIPTOR = "assets/graphics/default-font.fnt";
    static constexpr const char* DEFAULT_IMAGE = "assets/graphics/default-font.png";

    // The default font loaded last; null until one is.
    static rt::Ref<rt::Object> defaultFont;

    // Loads at once, whatever the atlas. A descriptor that cannot be parsed is an error naming it.
    Font(int ID, int atlasID, std::string name, bool isDefault);

    void loadGraphics() override;
    void unloadGraphics() override;
    virtual int getHeight();
    virtual void setLetterSpacing(double spacing);

    rt::Ref<rt::Object> font;
    double fontScale = 1;
    int letterSpacing = 0;
    bool isDefault = false;

private:
    std::optional<std::string> descriptorText() const;
    std::shared_ptr<platform::media::BitmapData> glyphSheet() const;
};

}  // namespace com::brevant::models
