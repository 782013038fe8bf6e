#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform::media {
class BitmapData;
}

namespace platform::display {

class RenderContext;
class Tilesheet;

// Retained vector drawing of a Shape or Sprite: the calls are recorded and
// replayed by the renderer every frame. Fills use the even-odd rule; a fill
// is drawn when it ends (endFill, the next begin*Fill, clear or the end of the
// list) with the lines drawn while it was open on top. Colours are 0xRRGGBB
// with a separate alpha 0..1.
class Graphics {
public:
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* RADIAL = "radial";
    static constexpr const char* PAD = "pad";

    void clear();
    // Without a thickness (NaN) lines are not drawn; 0 is a one-pixel hairline.
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1);
    void beginFill(uint32_t color = 0, double alpha = 1);
    // Colours, alphas and ratios (0..255) pair up by index; the matrix maps
    // the gradient's -819.2..819.2 span (see Matrix::createGradientBox). Only
    // linear gradients with pad spreading are drawn; other types draw as linear.
    void beginGradientFill(const std::string& type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const geom::Matrix* matrix = nullptr, const std::string& spreadMethod = PAD);
    void beginBitmapFill(const std::shared_ptr<media::BitmapData>& bitmap, const geom::Matrix* matrix = nullptr,
                         bool repeat = true, bool smooth = false);
    void endFill();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // Corners are quarter ellipses ellipseWidth by ellipseHeight (ellipseWidth when NaN).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    // Draws `count` numbers of `data` (all when negative) as tiles of the
    // sheet; see Tilesheet for the layout. Unknown tile ids are skipped.
    void drawTiles(const std::shared_ptr<Tilesheet>& sheet, const std::vector<double>& data, bool smooth = false,
                   int flags = 0, int count = -1);

    bool empty() const { return commands_.empty(); }
    // Local bounds of everything drawn; a negative width when nothing is.
    geom::Rectangle bounds(bool withStroke) const;
    // Whether a local point lies inside the bounds of a drawn shape or tile.
    bool hitTest(double x, double y) const;
    void render(RenderContext& context) const;

private:
    enum class Op : uint8_t {
        LINE_STYLE,
        BEGIN_FILL,
        BEGIN_GRADIENT_FILL,
        BEGIN_BITMAP_FILL,
        END_FILL,
        MOVE_TO,
        LINE_TO,
        CURVE_TO,
        RECT,
        ROUND_RECT,
        ELLIPSE,
        TILES,
    };
    struct Command {
        Op op;
        bool smooth = false;
        int flags = 0;
        uint32_t first = 0;  // index into numbers_
        uint32_t count = 0;
        int ref = -1;        // index into bitmaps_ or sheets_
    };
    class Replay;

    void push(Op op, std::initializer_list<double> values);
    void include(double x, double y, double x2, double y2, bool stroked);
    void includeTiles(const Tilesheet& sheet, const double* data, int tiles, int flags);

    std::vector<Command> commands_;
    std::vector<double> numbers_;
    std::vector<std::shared_ptr<media::BitmapData>> bitmaps_;
    std::vector<std::shared_ptr<Tilesheet>> sheets_;

    // Bounds kept as drawing goes; the pen for lines.
    geom::Rectangle fillBounds_{0, 0, -1, -1};
    geom::Rectangle strokeBounds_{0, 0, -1, -1};
    double penX_ = 0;
    double penY_ = 0;
    double lineHalf_ = -1;
};

using GraphicsPtr = std::shared_ptr<Graphics>;

}  // namespace platform::display
