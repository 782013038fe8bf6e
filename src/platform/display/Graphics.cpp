/*
 * Records drawing calls as a compact command list and replays it into a render context on demand.
 * The recording methods append commands whose numbers sit in one shared array, and grow a fill box
 * and a stroke box as they go, so bounds need no replay. render() hands the list to a Replay,
 * which turns shapes into device-space paths and rasterises them when the style changes, tiles
 * intervene or the list ends. The recorder and the Replay each track the pen, and both must move
 * it alike, or the bounds drift from what is drawn. hitTest() reads the same commands in local
 * coordinates without drawing.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/RenderContext.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"

namespace platform::display {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

void grow(geom::Rectangle& r, double x0, double y0, double x1, double y1) {
    // A NaN coordinate (a script's) draws nothing; in the bounds it would hide the whole shape.
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return;
    // A negative width marks an empty box, so the first rectangle replaces it. Uniting instead
    // would pull the origin into the bounds: {0, 0, -1, -1} grown by (10, 10)-(20, 20) must give
    // {10, 10, 10, 10}.
    if (r.width < 0) {
        r = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    // All four edges are worked out before r is overwritten, since right() and bottom() depend on
    // its old position and size.
    double l = std::min(r.x, x0), t = std::min(r.y, y0);
    double rr = std::max(r.right(), x1), b = std::max(r.bottom(), y1);
    r = {l, t, rr - l, b - t};
}

// Packs a colour with alpha in the top byte; whatever the caller had there is masked off. Red
// 0xFF0000 at alpha 0.5 gives 127.5, rounded to 128, so 0x80FF0000.
uint32_t argb(uint32_t rgb, double alpha) {
    double a = std::clamp(alpha, 0.0, 1.0);
    return (static_cast<uint32_t>(std::lround(a * 255)) << 24) | (rgb & 0xFFFFFFu);
}

// Segments for an arc of `radius` device pixels spanning `angle` radians:
// chords of about three pixels, never fewer than four per quarter turn.
int arcSegments(double radius, double angle) {
    // A quarter turn at radius 30 is about 47.1 pixels long, so 16 chords; at radius 2 the length
    // asks for 2 and the minimum raises it to 4. A full circle gets at least 16.
    double n = std::ceil(std::abs(radius * angle) / 3.0);
    double minimum = std::ceil(std::abs(angle) / (std::numbers::pi / 2)) * 4;
    // A NaN size (a script's) passes every comparison of a clamp untouched and
    // would reach the cast: such an arc gets the fewest segments.
    if (std::isnan(n)) n = 1;
    if (std::isnan(minimum)) minimum = 4;
    // Clamping comes before the cast, so an infinite radius ends as 512 segments instead of
    // overflowing int.
    return static_cast<int>(std::clamp(std::max(n, minimum), 1.0, 512.0));
}

// The square root of the area factor gives one scale for uneven matrices: 2 across and 8 down
// count as 4. The absolute value keeps mirrored objects from yielding a negative root.
double deviceScale(const geom::Matrix& m) { return std::sqrt(std::abs(m.determinant())); }

// The local-to-parent matrix of one tile (see Tilesheet for the layout).
geom::Matrix tileMatrix(const geom::Rectangle& rect, const geom::Point& center, double x, double y, double scale,
                        double rotation) {
    // Without rotation the sine and cosine calls are skipped, and the matrix is exactly a scale
    // and a shift.
    double cs = scale, sn = 0;
    if (rotation != 0) {
        cs = scale * std::cos(rotation);
        sn = scale * std::sin(rotation);
    }
    // The matrix takes sheet image coordinates, not tile-relative ones, and its shift puts the
    // tile's centre on (x, y). For a tile at (32, 0) with centre (16, 16), scale 2 and target
    // (100, 50), the pivot is (48, 16) and the shift (4, 18), so 2 * 48 + 4 = 100 and 2 * 16 + 18
    // = 50.
    double ox = rect.x + center.x, oy = rect.y + center.y;
    return geom::Matrix(cs, sn, -sn, cs, x - (cs * ox - sn * oy), y - (sn * ox + cs * oy));
}

// The defaults are neutral, so a field whose flag is off leaves the tile unchanged.
struct TileValues {
    int id = 0;
    double x = 0, y = 0, scale = 1, rotation = 0, r = 1, g = 1, b = 1, alpha = 1;
};

TileValues readTile(const double* t, int flags) {
    TileValues v;
    v.x = t[0];
    v.y = t[1];
    // An id past int's range or NaN (a script's number) names no tile.
    v.id = t[2] > -1.0 && t[2] < 2147483648.0 ? static_cast<int>(t[2]) : -1;
    // Optional fields are packed without gaps, so a field's place depends on the flags before it
    // and these reads must keep their order. With only scale and alpha, alpha is t[4]; with
    // rotation and colour too, it is t[8].
    int k = 3;
    if (flags & Tilesheet::TILE_SCALE) v.scale = t[k++];
    if (flags & Tilesheet::TILE_ROTATION) v.rotation = t[k++];
    if (flags & Tilesheet::TILE_RGB) {
        v.r = t[k++];
        v.g = t[k++];
        v.b = t[k++];
    }
    if (flags & Tilesheet::TILE_ALPHA) v.alpha = t[k++];
    return v;
}

// Strict comparisons mean that rectangles which merely touch do not overlap: spans 0 to 10 and 10
// to 20 give false.
bool graphicsOverlaps(const geom::Rectangle& a, const geom::Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// When several blend flags are set, the first one tested wins: add, then multiply, then screen.
media::BlendMode tileBlend(int flags, media::BlendMode inherited) {
    if (flags & Tilesheet::TILE_BLEND_ADD) return media::BlendMode::ADD;
    if (flags & Tilesheet::TILE_BLEND_MULTIPLY) return media::BlendMode::MULTIPLY;
    if (flags & Tilesheet::TILE_BLEND_SCREEN) return media::BlendMode::SCREEN;
    return inherited;
}

// Appends a closed polygon approximating an ellipse arc chain: the corners of
// a rounded rectangle or a whole ellipse, in local coordinates.
void appendArc(std::vector<geom::Point>& out, double cx, double cy, double rx, double ry, double from, double to,
               int segments) {
    // Both ends are included, so this adds segments + 1 points. Consecutive arcs in one list are
    // joined by the straight edge between their end points.
    for (int i = 0; i <= segments; ++i) {
        double t = from + (to - from) * i / segments;
        out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
}

}  // namespace

// Replays the command list into one render context.
class Graphics::Replay {
public:
    // The paths belong to the context and may hold an earlier object's leftovers. The scale is
    // taken once, so the context's matrix must not change during the replay.
    Replay(const Graphics& g, RenderContext& ctx) : g_(g), ctx_(ctx) {
        ctx_.path.clear();
        ctx_.strokePath.clear();
        scale_ = deviceScale(ctx_.matrix);
    }

    void run() {
        // The list may end with a shape still pending, without an END_FILL or another style, so
        // the flushes after the loop draw it.
        for (const Command& c : g_.commands_) step(c);
        flushFill();
        flushStroke();
    }

private:
    // The pointer stays good because a replay only reads the graphics; recording more during one
    // could move the array.
    const double* num(const Command& c) const { return g_.numbers_.data() + c.first; }
    geom::Point dev(double x, double y) const { return ctx_.matrix.transformPoint({x, y}); }

    void step(const Command& c) {
        const double* v = num(c);
        switch (c.op) {
            case Op::LINE_STYLE: setLine(v); break;
            case Op::BEGIN_FILL:
            case Op::BEGIN_GRADIENT_FILL:
            case Op::BEGIN_BITMAP_FILL: beginFill(c); break;
            case Op::END_FILL:
                // The flush must come while fillOn_ is still true, or the finished shape would be
                // dropped unpainted.
                flushFill();
                fillOn_ = false;
                break;
            case Op::MOVE_TO: moveTo(v[0], v[1]); break;
            case Op::LINE_TO: lineTo(v[0], v[1]); break;
            case Op::CURVE_TO: curveTo(v[0], v[1], v[2], v[3]); break;
            case Op::RECT: rect(v[0], v[1], v[2], v[3]); break;
            case Op::ROUND_RECT: roundRect(v[0], v[1], v[2], v[3], v[4], v[5]); break;
            case Op::ELLIPSE: ellipse(v[0], v[1], v[2], v[3]); break;
            case Op::TILES: tiles(c); break;
        }
    }

    void setLine(const double* v) {
        // Pending segments carry no colour of their own, so they have to be drawn before
        // lineColor_ changes.
        flushStroke();
        // A NaN thickness is the recorded form of "no line".
        lineOn_ = !std::isnan(v[0]);
        if (!lineOn_) return;
        lineColor_ = argb(static_cast<uint32_t>(v[1]), v[2]);
        // Thickness scales with the object; a hairline stays one pixel.
        lineWidth_ = std::max(1.0, v[0] * scale_);
    }

    void beginFill(const Command& c) {
        // The context holds a single paint, so the shape still pending is drawn before that paint
        // is overwritten.
        flushFill();
        fillOn_ = true;
        media::Paint& p = ctx_.paint;
        const double* v = num(c);
        if (c.op == Op::BEGIN_FILL) {
            p.kind = media::Paint::Kind::SOLID;
            p.color = argb(static_cast<uint32_t>(v[0]), v[1]);
            return;
        }
        // The recorded matrix maps the fill to local space; adding the context's matrix after it
        // makes the pattern follow the object's own position, scale and rotation.
        geom::Matrix m(v[0], v[1], v[2], v[3], v[4], v[5]);
        m.concat(ctx_.matrix);
        p.matrix = m;
        if (c.op == Op::BEGIN_BITMAP_FILL) {
            p.kind = media::Paint::Kind::BITMAP;
            // The paint only borrows the bitmap. The owner is bitmaps_, so the pointer must not be
            // used after clear() or the graphics' end.
            p.bitmap = g_.bitmaps_[c.ref].get();
            p.repeat = (c.flags & 1) != 0;
            p.smooth = c.smooth || ctx_.smoothing;
            return;
        }
        p.kind = media::Paint::Kind::LINEAR_GRADIENT;
        p.colors.clear();
        p.ratios.clear();
        // Six matrix numbers come first, then triples of colour, alpha and ratio. With two colours
        // the count is 12 and i takes the values 6 and 9.
        for (uint32_t i = 6; i + 2 < c.count; i += 3) {
            p.colors.push_back(argb(static_cast<uint32_t>(v[i]), v[i + 1]));
            p.ratios.push_back(std::clamp(v[i + 2], 0.0, 255.0));
        }
        // A gradient without colours paints nothing, so shapes after it are only stroked.
        if (p.colors.empty()) fillOn_ = false;
    }

    // Nothing is added to a path yet: the next lineTo opens the contour at the pen, so repeated
    // moves leave no empty contours.
    void moveTo(double x, double y) {
        penX_ = x;
        penY_ = y;
        contourOpen_ = false;
        strokeOpen_ = false;
    }

    void lineTo(double x, double y) {
        // The pen is kept in local coordinates and mapped here. Opening at the pen also lets a
        // fill begun after a move start from the right point.
        if (fillOn_) {
            if (!contourOpen_) {
                geom::Point s = dev(penX_, penY_);
                ctx_.path.moveTo(s.x, s.y);
                contourOpen_ = true;
            }
            geom::Point p = dev(x, y);
            ctx_.path.lineTo(p.x, p.y);
        }
        if (lineOn_) strokeSegment(dev(penX_, penY_), dev(x, y));
        penX_ = x;
        penY_ = y;
    }

    void curveTo(double cx, double cy, double ax, double ay) {
        geom::Point d0 = dev(penX_, penY_), d1 = dev(cx, cy), d2 = dev(ax, ay);
        // The two control legs are at least as long as the curve, so their sum is a safe measure
        // in device pixels. Legs of 30 and 50 give 80 / 4 = 20 pieces.
        double length = std::hypot(d1.x - d0.x, d1.y - d0.y) + std::hypot(d2.x - d1.x, d2.y - d1.y);
        // A NaN point makes the length NaN, which a clamp lets through to the cast.
        int n = std::isnan(length) ? 1 : static_cast<int>(std::clamp(std::ceil(length / 4.0), 1.0, 256.0));
        // The start is copied because each lineTo below moves the pen, while the formula needs the
        // original point throughout.
        double x0 = penX_, y0 = penY_;
        for (int i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) / n, u = 1 - t;
            lineTo(u * u * x0 + 2 * u * t * cx + t * t * ax, u * u * y0 + 2 * u * t * cy + t * t * ay);
        }
    }

    // A closed local polygon from ctx_.points, filled and stroked as the
    // current styles say; the pen ends at (penX, penY).
    void closedShape(double penX, double penY) {
        // The points live in the context so that their storage is reused from shape to shape. With
        // fewer than two points nothing is drawn, but the pen still moves.
        auto& pts = ctx_.points;
        if (pts.size() >= 2) {
            if (fillOn_) {
                geom::Point p = dev(pts[0].x, pts[0].y);
                ctx_.path.moveTo(p.x, p.y);
                for (size_t i = 1; i < pts.size(); ++i) {
                    p = dev(pts[i].x, pts[i].y);
                    ctx_.path.lineTo(p.x, p.y);
                }
                ctx_.path.close();
            }
            if (lineOn_) {
                // Starting afresh gives the first corner its round join; the last piece wraps back
                // to point 0 through the modulo.
                strokeOpen_ = false;
                for (size_t i = 0; i < pts.size(); ++i) {
                    const auto& a = pts[i];
                    const auto& b = pts[(i + 1) % pts.size()];
                    strokeSegment(dev(a.x, a.y), dev(b.x, b.y));
                }
            }
        }
        moveTo(penX, penY);
    }

    void rect(double x, double y, double w, double h) {
        auto& pts = ctx_.points;
        pts.assign({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
        closedShape(x, y);
    }

    void roundRect(double x, double y, double w, double h, double ew, double eh) {
        // Radii are held to half of each side so that opposite corners cannot cross: a width of 10
        // with an ellipse width of 30 gives rx = 5, not 15.
        double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
        if (rx <= 0 || ry <= 0) {
            rect(x, y, w, h);
            return;
        }
        auto& pts = ctx_.points;
        pts.clear();
        const double q = std::numbers::pi / 2;
        int n = arcSegments(std::max(rx, ry) * scale_, q);
        // The arcs run top right, bottom right, bottom left, top left. Their order supplies the
        // straight sides between them, and closing the shape supplies the top one.
        appendArc(pts, x + w - rx, y + ry, rx, ry, -q, 0, n);
        appendArc(pts, x + w - rx, y + h - ry, rx, ry, 0, q, n);
        appendArc(pts, x + rx, y + h - ry, rx, ry, q, 2 * q, n);
        appendArc(pts, x + rx, y + ry, rx, ry, 2 * q, 3 * q, n);
        closedShape(x + w, y + ry);
    }

    void ellipse(double x, double y, double w, double h) {
        double rx = w / 2, ry = h / 2;
        auto& pts = ctx_.points;
        pts.clear();
        int n = arcSegments(std::max(std::abs(rx), std::abs(ry)) * scale_, kTwoPi);
        // Stops one step short of the full turn, so the first point is not repeated and closing
        // adds the last edge. With n = 16 that makes 16 points.
        appendArc(pts, x + rx, y + ry, rx, ry, 0, kTwoPi * (n - 1) / n, n - 1);
        closedShape(x + w, y + ry);
    }

    // One stroke piece as a quad, with round joins and caps on lines thick
    // enough for them to show. Every piece winds the same way so the non-zero
    // fill merges graphicsOverlaps instead of cancelling them.
    void strokeSegment(geom::Point a, geom::Point b) {
        double dx = b.x - a.x, dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        double half = lineWidth_ / 2;
        bool round = lineWidth_ > 1.5;
        // Only a new line needs a disc at its start; later pieces begin on the disc that ended the
        // previous one.
        if (round && !strokeOpen_) disc(a, half);
        strokeOpen_ = true;
        // A zero-length piece leaves just a dot when the line is thick, and must not reach the
        // division by len.
        if (len == 0) return;
        // The normal is scaled to half the width. From (0, 0) to (10, 0) at width 4 it is (0, 2),
        // so the quad spans y from -2 to 2.
        double nx = -dy / len * half, ny = dx / len * half;
        quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny});
        if (round) disc(b, half);
    }

    void quad(geom::Point p0, geom::Point p1, geom::Point p2, geom::Point p3) {
        // The cross product's sign gives the winding. Corners (0, 2), (10, 2), (10, -2) yield -40,
        // so the middle pair is swapped to turn the quad the same way as the discs.
        double area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        auto& s = ctx_.strokePath;
        if (area < 0) std::swap(p1, p3);
        s.moveTo(p0.x, p0.y);
        s.lineTo(p1.x, p1.y);
        s.lineTo(p2.x, p2.y);
        s.lineTo(p3.x, p3.y);
        s.close();
    }

    void disc(geom::Point c, double r) {
        // The radius is already in device pixels, so scale_ must not be applied again.
        int n = arcSegments(r, kTwoPi);
        auto& s = ctx_.strokePath;
        s.moveTo(c.x + r, c.y);
        for (int i = 1; i < n; ++i) {
            double t = kTwoPi * i / n;
            s.lineTo(c.x + r * std::cos(t), c.y + r * std::sin(t));
        }
        s.close();
    }

    void flushFill() {
        // Even-odd filling lets a contour inside another cut a hole. The outline is flushed after
        // the fill so that it lies on top.
        if (fillOn_ && !ctx_.path.empty()) {
            ctx_.raster.fillPath(ctx_.path, ctx_.paint, media::Winding::EVEN_ODD, ctx_.options());
        }
        ctx_.path.clear();
        contourOpen_ = false;
        flushStroke();
    }

    void flushStroke() {
        if (!ctx_.strokePath.empty()) {
            // The whole stroke goes out as one path, so a translucent line does not darken where
            // its pieces and joins overlap.
            media::Paint paint = media::Paint::solid(lineColor_);
            ctx_.raster.fillPath(ctx_.strokePath, paint, media::Winding::NON_ZERO, ctx_.options());
        }
        ctx_.strokePath.clear();
    }

    void tiles(const Command& c) {
        // Shapes recorded earlier are painted first to stay beneath the tiles.
        flushFill();
        const Tilesheet& sheet = *g_.sheets_[c.ref];
        const media::BitmapData* image = sheet.image().get();
        if (!image || image->width() <= 0 || image->height() <= 0) return;
        geom::Rectangle imageRect = image->rect();
        int stride = Tilesheet::stride(c.flags);
        int count = static_cast<int>(c.count) / stride;
        const double* data = num(c);
        media::RasterOptions opts = ctx_.options();
        opts.blend = tileBlend(c.flags, ctx_.blend);
        bool smooth = c.smooth || ctx_.smoothing;
        bool tinted = (c.flags & Tilesheet::TILE_RGB) != 0;
        geom::ColorTransform tint;
        for (int i = 0; i < count; ++i) {
            TileValues t = readTile(data + static_cast<size_t>(i) * stride, c.flags);
            if (!sheet.hasTile(t.id) || t.alpha <= 0) continue;
            const geom::Rectangle& rect = sheet.getTileRect(t.id);
            // The source is cropped to the image, while the matrix is still built from the full
            // tile, so a partly outside tile keeps its place.
            geom::Rectangle source = rect.intersection(imageRect);
            if (source.isEmpty()) continue;
            geom::Matrix m = tileMatrix(rect, sheet.getTileCenter(t.id), t.x, t.y, t.scale, t.rotation);
            m.concat(ctx_.matrix);
            // Tiles wholly outside the clip are skipped before any drawing work.
            if (!graphicsOverlaps(m.transformBounds(source), ctx_.clip)) continue;
            opts.alpha = ctx_.alpha * std::min(t.alpha, 1.0);
            // Reset for each tile, because the previous one may have left the pointer on its own
            // tint.
            opts.colorTransform = ctx_.colorTransform;
            if (tinted && (t.r != 1 || t.g != 1 || t.b != 1)) {
                // Each tint starts again from the context's transform, so tints do not build up
                // from tile to tile. The variable outlives the loop body since opts keeps a
                // pointer to it.
                tint = ctx_.colorTransform ? *ctx_.colorTransform : geom::ColorTransform();
                tint.concat(geom::ColorTransform(t.r, t.g, t.b, 1));
                opts.colorTransform = &tint;
            }
            ctx_.raster.drawBitmap(*image, &source, m, smooth, opts);
        }
    }

    const Graphics& g_;
    RenderContext& ctx_;
    double scale_ = 1;
    bool fillOn_ = false;
    bool lineOn_ = false;
    uint32_t lineColor_ = 0;
    double lineWidth_ = 1;
    double penX_ = 0, penY_ = 0;
    // True while the fill path has a contour ending at the pen; strokeOpen_ says the same of the
    // current line and decides whether a starting disc is due.
    bool contourOpen_ = false;
    bool strokeOpen_ = false;
};

void Graphics::push(Op op, std::initializer_list<double> values) {
    Command c{op};
    // An index is stored rather than a pointer, since the array moves as it grows. The new command
    // is left last so that callers can complete it through commands_.back().
    c.first = static_cast<uint32_t>(numbers_.size());
    c.count = static_cast<uint32_t>(values.size());
    numbers_.insert(numbers_.end(), values);
    commands_.push_back(c);
}

void Graphics::include(double x0, double y0, double x1, double y1, bool stroked) {
    // Sorting the corners allows negative sizes: x = 10 with width -4 covers 6 to 10.
    double l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    grow(fillBounds_, l, t, r, b);
    // A negative lineHalf_ means no line, and the stroke box then grows just as the fill box does.
    // The style that counts is the one set when the shape is recorded.
    double h = stroked && lineHalf_ >= 0 ? lineHalf_ : 0;
    grow(strokeBounds_, l - h, t - h, r + h, b + h);
}

void Graphics::clear() {
    commands_.clear();
    numbers_.clear();
    bitmaps_.clear();
    sheets_.clear();
    // Negative sizes mark both boxes as empty for grow(), and lineHalf_ = -1 matches a replay's
    // start with lines off.
    fillBounds_ = strokeBounds_ = {0, 0, -1, -1};
    penX_ = penY_ = 0;
    lineHalf_ = -1;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
    // A hairline still covers about a pixel.
    lineHalf_ = std::isnan(thickness) ? -1 : std::max(thickness, 1.0) / 2;
    // The colour is stored as a double, which holds 24 bits exactly.
    push(Op::LINE_STYLE, {thickness, static_cast<double>(color & 0xFFFFFFu), alpha});
}

void Graphics::beginFill(uint32_t color, double alpha) {
    push(Op::BEGIN_FILL, {static_cast<double>(color & 0xFFFFFFu), alpha});
}

void Graphics::beginGradientFill(const std::string&, const std::vector<uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const geom::Matrix* matrix, const std::string&) {
    geom::Matrix m = matrix ? *matrix : geom::Matrix();
    push(Op::BEGIN_GRADIENT_FILL, {m.a, m.b, m.c, m.d, m.tx, m.ty});
    // push() counted only the six matrix numbers, so the count is corrected below once the triples
    // are in. The shortest list decides: three colours with two alphas and two ratios give two
    // stops and a count of 12.
    Command& c = commands_.back();
    size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i) {
        numbers_.push_back(colors[i] & 0xFFFFFFu);
        numbers_.push_back(alphas[i]);
        numbers_.push_back(ratios[i]);
    }
    c.count = static_cast<uint32_t>(6 + 3 * n);
}

void Graphics::beginBitmapFill(const std::shared_ptr<media::BitmapData>& bitmap, const geom::Matrix* matrix,
                               bool repeat, bool smooth) {
    // A null bitmap ends the current fill, so later commands have no missing bitmap to look up.
    if (!bitmap) {
        endFill();
        return;
    }
    geom::Matrix m = matrix ? *matrix : geom::Matrix();
    push(Op::BEGIN_BITMAP_FILL, {m.a, m.b, m.c, m.d, m.tx, m.ty});
    Command& c = commands_.back();
    c.flags = repeat ? 1 : 0;
    c.smooth = smooth;
    // The index is taken before the push, so it names the entry added next. That entry keeps the
    // bitmap alive until clear().
    c.ref = static_cast<int>(bitmaps_.size());
    bitmaps_.push_back(bitmap);
}

void Graphics::endFill() { push(Op::END_FILL, {}); }

// Moving alone does not grow the bounds; the point counts only once something is drawn from it.
void Graphics::moveTo(double x, double y) {
    push(Op::MOVE_TO, {x, y});
    penX_ = x;
    penY_ = y;
}

void Graphics::lineTo(double x, double y) {
    push(Op::LINE_TO, {x, y});
    // Must run before the pen moves, as the segment starts at the old position.
    include(penX_, penY_, x, y, true);
    penX_ = x;
    penY_ = y;
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    push(Op::CURVE_TO, {controlX, controlY, anchorX, anchorY});
    // The curve stays inside the triangle of its three points.
    include(penX_, penY_, controlX, controlY, true);
    // The box can be larger than the curve: from (0, 0) through control (50, 100) to (100, 0) the
    // curve peaks at y = 50, but the bounds reach 100.
    include(controlX, controlY, anchorX, anchorY, true);
    penX_ = anchorX;
    penY_ = anchorY;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    push(Op::RECT, {x, y, width, height});
    include(x, y, x + width, y + height, true);
    // The pen ends at the starting corner, as it does in the replay.
    penX_ = x;
    penY_ = y;
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    // A NaN height stands for "same as the width", and is resolved here so that the replay
    // receives a plain number.
    if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
    push(Op::ROUND_RECT, {x, y, width, height, ellipseWidth, ellipseHeight});
    include(x, y, x + width, y + height, true);
    penX_ = x + width;
    penY_ = y + std::min(std::abs(ellipseHeight) / 2, std::abs(height) / 2);
}

void Graphics::drawCircle(double x, double y, double radius) { drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius); }

void Graphics::drawEllipse(double x, double y, double width, double height) {
    push(Op::ELLIPSE, {x, y, width, height});
    include(x, y, x + width, y + height, true);
    penX_ = x + width;
    penY_ = y + height / 2;
}

void Graphics::drawTiles(const std::shared_ptr<Tilesheet>& sheet, const std::vector<double>& data, bool smooth,
                         int flags, int count) {
    if (!sheet) return;
    int stride = Tilesheet::stride(flags);
    // count is a number of values, not of tiles, and a negative one takes the whole array. An
    // incomplete tile at the end is dropped: 10 values with a stride of 3 give 3 tiles and use 9.
    size_t n = count < 0 ? data.size() : std::min(data.size(), static_cast<size_t>(count));
    int tiles = static_cast<int>(n / stride);
    if (tiles == 0) return;
    size_t used = static_cast<size_t>(tiles) * stride;
    // Consecutive calls on one sheet with the same settings share one command.
    bool merge = !commands_.empty() && commands_.back().op == Op::TILES && commands_.back().flags == flags &&
                 commands_.back().smooth == smooth && sheets_[commands_.back().ref] == sheet;
    // Raising the count is enough, because the last command's numbers end the array and the new
    // ones are appended directly behind them.
    if (merge) {
        commands_.back().count += static_cast<uint32_t>(used);
    } else {
        Command c{Op::TILES};
        c.smooth = smooth;
        c.flags = flags;
        c.first = static_cast<uint32_t>(numbers_.size());
        c.count = static_cast<uint32_t>(used);
        c.ref = static_cast<int>(sheets_.size());
        sheets_.push_back(sheet);
        commands_.push_back(c);
    }
    numbers_.insert(numbers_.end(), data.begin(), data.begin() + used);
    includeTiles(*sheet, data.data(), tiles, flags);
}

void Graphics::includeTiles(const Tilesheet& sheet, const double* data, int tiles, int flags) {
    int stride = Tilesheet::stride(flags);
    for (int i = 0; i < tiles; ++i) {
        TileValues t = readTile(data + static_cast<size_t>(i) * stride, flags);
        if (!sheet.hasTile(t.id)) continue;
        const geom::Rectangle& rect = sheet.getTileRect(t.id);
        // Tiles have no outline, so both boxes grow by the same amount. Transparent tiles count
        // too, since alpha is not looked at here.
        geom::Rectangle box = tileMatrix(rect, sheet.getTileCenter(t.id), t.x, t.y, t.scale, t.rotation).transformBounds(rect);
        grow(fillBounds_, box.x, box.y, box.right(), box.bottom());
        grow(strokeBounds_, box.x, box.y, box.right(), box.bottom());
    }
}

// The width stays negative until a shape, line or tile has grown the box.
geom::Rectangle Graphics::bounds(bool withStroke) const { return withStroke ? strokeBounds_ : fillBounds_; }

bool Graphics::hitTest(double x, double y) const {
    // Edges count as inside, and an empty box, with its negative width, contains no point.
    auto inside = [&](const geom::Rectangle& r) {
        return r.width >= 0 && x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
    };
    for (const Command& c : commands_) {
        const double* v = numbers_.data() + c.first;
        switch (c.op) {
            case Op::RECT:
            case Op::ROUND_RECT:
            case Op::ELLIPSE: {
                // Negative sizes are normalised first: {10, 10, -4, 6} becomes x 6, width 4.
                // Rounded rectangles and ellipses are tested by this box, corners included.
                geom::Rectangle r(std::min(v[0], v[0] + v[2]), std::min(v[1], v[1] + v[3]), std::abs(v[2]),
                                  std::abs(v[3]));
                if (inside(r)) return true;
                break;
            }
            case Op::LINE_TO:
            case Op::CURVE_TO:
                // A single line or curve makes the whole fill box count as hit, whatever the
                // outline's shape.
                if (inside(fillBounds_)) return true;
                break;
            case Op::TILES: {
                const Tilesheet& sheet = *sheets_[c.ref];
                int stride = Tilesheet::stride(c.flags);
                for (uint32_t k = 0; k + stride <= c.count; k += stride) {
                    TileValues t = readTile(v + k, c.flags);
                    if (!sheet.hasTile(t.id)) continue;
                    const geom::Rectangle& rect = sheet.getTileRect(t.id);
                    geom::Matrix m = tileMatrix(rect, sheet.getTileCenter(t.id), t.x, t.y, t.scale, t.rotation);
                    // The point is taken back into sheet coordinates, so a rotated tile is tested
                    // by its true outline. Right and bottom edges are excluded, as they belong to
                    // the next pixel.
                    m.invert();
                    geom::Point p = m.transformPoint({x, y});
                    if (p.x >= rect.x && p.x < rect.right() && p.y >= rect.y && p.y < rect.bottom()) return true;
                }
                break;
            }
            default: break;
        }
    }
    return false;
}

void Graphics::render(RenderContext& context) const {
    if (commands_.empty()) return;
    // Pen and style state live in this temporary, so each render starts afresh and the same list
    // can be drawn repeatedly.
    Replay(*this, context).run();
}

}  // namespace platform::display
