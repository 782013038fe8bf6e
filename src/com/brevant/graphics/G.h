#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/BlendMode.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"

namespace platform::display {
class DisplayObject;
class Graphics;
}  // namespace platform::display
namespace platform::media {
class BitmapData;
}
namespace com::brevant::models {
class Font;
}
namespace com::brevant::graphics::fonts {
class BitmapFont;
}

namespace com::brevant::graphics {

// The drawing canvas handed to when-drawing listeners. Keeps a pen state and
// turns each call into vector-graphics calls on its current target, with
// coordinates in scene units scaled to pixels and shifted by the translation.
class G : public rt::Object {
public:
    using FontRef = rt::Ref<models::Font>;
    using GraphicsPtr = std::shared_ptr<platform::display::Graphics>;
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;
    using Image = std::shared_ptr<platform::media::BitmapData>;

    static constexpr const char* DEFAULT_FONT_DESCRIPTION = "assets/graphics/default-font.fnt";
    static constexpr const char* DEFAULT_FONT_IMAGE = "assets/graphics/default-font.png";

    // Loads the default font; a missing or broken font file throws rt::TextError naming it.
    G();
    static void describe(rt::ClassBuilder<G>& c);

    // Where the next drawing goes: shapes and text on graphics, images on
    // the canvas's own vector graphics. The engine's draw pass sets both.
    void setTarget(const GraphicsPtr& graphics, const DisplayPtr& canvas);

    virtual void resetGraphicsSettings();
    virtual void setFont(const FontRef& font);
    virtual void startGraphics();
    virtual void endGraphics();
    virtual void translate(double dx, double dy);
    virtual void moveTo(double x, double y);
    virtual void translateToScreen();
    virtual void translateToActor(const rt::Ref<rt::Object>& actor);
    virtual void drawString(const std::string& text, double x, double y);
    virtual void drawLine(double x1, double y1, double x2, double y2);
    virtual void fillPixel(double x, double y);
    virtual void drawRect(double x, double y, double w, double h);
    virtual void fillRect(double x, double y, double w, double h);
    virtual void drawRoundRect(double x, double y, double w, double h, double r);
    virtual void fillRoundRect(double x, double y, double w, double h, double r);
    virtual void drawCircle(double x, double y, double r);
    virtual void fillCircle(double x, double y, double r);
    virtual void beginFillPolygon();
    virtual void endDrawingPolygon();
    virtual void beginDrawPolygon();
    virtual void addPointToPolygon(double x, double y);
    virtual void drawImage(const Image& image, double x, double y, double angle = 0);
    virtual int toARGB(int rgb, int a);
    virtual void resetFont();

    // The glyph-map font that draws a font resource's text (the loaded
    // default for the default resource), or null.
    rt::Ref<fonts::BitmapFont> bitmapFontOf(const FontRef& font) const;

    FontRef defaultFont;
    GraphicsPtr graphics;
    DisplayPtr canvas;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double alpha = 1;
    platform::media::BlendMode blendMode = platform::media::BlendMode::NORMAL;
    int strokeSize = 0;
    int fillColor = 0;
    int strokeColor = 0;
    FontRef font;
    rt::Dynamic fontData;
    // A framework matrix that is never created; reachable by name only.
    rt::Dynamic mtx;
    platform::geom::Rectangle rect;
    platform::geom::Rectangle rect2;
    platform::geom::Point point;
    platform::geom::Point point2;
    std::vector<double> data{0, 0, 0};
    bool drawPoly = false;
    int pointCounter = 0;
    double firstX = 0;
    double firstY = 0;
    bool drawActor = false;
    rt::Ref<rt::Object> actor;
    std::vector<double> drawData;

    static rt::Ref<rt::IntMap> fontCache;

private:
    bool shiftApplies() const;
    void applyShift();
    void removeShift();
    void setUpStroke();
    void clearStroke();
    // Actor shift and stroke before a shape; the matching end after it.
    void beginShape();
    void endShape();
    void beginFill();
    void actorOrigin(double& ox, double& oy) const;

    // The default font's glyphs when the resource does not hold them itself.
    rt::Ref<fonts::BitmapFont> defaultGlyphs_;
};

}  // namespace com::brevant::graphics
