/*
 * Rasterises shapes, pictures and pixel-font text into a row-by-row buffer of ARGB pixels. Shapes
 * and lettering end in blend, which clips to the picture and composites, so callers may draw
 * partly outside it and later calls lie over earlier ones. Lines become polygons, discs become
 * ellipses, and lettering becomes small rectangles looked up in a glyph table built on first use.
 * Copying, cropping, scaling and mirroring read through get, where anything outside the picture
 * counts as transparent.
 */
#include "Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "com/brevant/graphics/fonts/DefaultFontGenerator.h"

namespace sampledata {

namespace {

// Cells are stored row by row, width times height characters; a width of 0 marks a letter the font
// lacks.
struct Glyph {
    int width = 0;
    int height = 0;
    std::string cells;
};

// The engine's built-in pixel font, read once from its glyph table.
const std::array<Glyph, 128>& glyphs() {
    static const std::array<Glyph, 128> table = [] {
        std::array<Glyph, 128> t{};
        const std::string& data = com::brevant::graphics::fonts::DefaultFontGenerator::fontData;
        std::size_t i = 0;
        // Each record is a letter byte, one digit for the width, one for the height, then the
        // cells. A header of 5 and 7 is therefore followed by 35 cells.
        while (i + 3 <= data.size()) {
            auto letter = static_cast<unsigned char>(data[i]);
            Glyph g;
            g.width = data[i + 1] - '0';
            g.height = data[i + 2] - '0';
            i += 3;
            std::size_t n = static_cast<std::size_t>(g.width * g.height);
            g.cells = data.substr(i, n);
            i += n;
            // Letters beyond the table are dropped only after their cells have been consumed, so
            // the next record is still read from its start.
            if (letter < 128) t[letter] = g;
        }
        return t;
    }();
    return table;
}

const Glyph& glyphFor(char c) {
    const auto& t = glyphs();
    auto u = static_cast<unsigned char>(c);
    if (u < 128 && t[u].width > 0) return t[u];
    return t[' '];
}

}  // namespace

// Interpolates all four channels, alpha included: t = 0 gives a, t = 1 gives b, and values of t
// beyond that saturate per channel.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int s) {
        double x = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(std::clamp(std::lround(x), 0L, 255L)) << s;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Scales the colour channels and leaves alpha alone; a factor above 1 brightens until a channel
// stops at 255.
uint32_t shade(uint32_t argb, double factor) {
    auto ch = [&](int s) {
        double x = ((argb >> s) & 0xFF) * factor;
        return static_cast<uint32_t>(std::clamp(std::lround(x), 0L, 255L)) << s;
    };
    return (argb & 0xFF000000) | ch(16) | ch(8) | ch(0);
}

// The width is widened before multiplying so the pixel count is not computed in int. The default
// fill of 0 is fully transparent.
Image::Image(int width, int height, uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

uint32_t Image::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Overwrites the pixel, alpha included, where blend would composite.
void Image::set(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
}

void Image::blend(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t a = argb >> 24;
    if (a == 255) {
        set(x, y, argb);
        return;
    }
    // Leaving here for zero alpha also keeps oa above zero, which the division below relies on.
    if (a == 0) return;
    uint32_t& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    double sa = a / 255.0;
    double da = (d >> 24) / 255.0;
    double oa = sa + da * (1 - sa);
    auto ch = [&](int s) {
        // Colours are stored without premultiplied alpha, so each is weighted by its alpha and
        // divided by the result's. Alpha 128 over an opaque pixel stays opaque; over an empty one
        // it keeps its own colour and alpha 128.
        double v = (((argb >> s) & 0xFF) * sa + ((d >> s) & 0xFF) * da * (1 - sa)) / oa;
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << s;
    };
    d = (static_cast<uint32_t>(std::lround(oa * 255)) << 24) | ch(16) | ch(8) | ch(0);
}

void Image::fill(uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

void Image::rect(int x, int y, int w, int h, uint32_t argb) {
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) blend(i, j, argb);
}

// The side bars start below the top bar and stop above the bottom one, so a translucent colour is
// not blended twice at the corners.
void Image::frame(int x, int y, int w, int h, int t, uint32_t argb) {
    rect(x, y, w, t, argb);
    rect(x, y + h - t, w, t, argb);
    rect(x, y + t, t, h - 2 * t, argb);
    rect(x + w - t, y + t, t, h - 2 * t, argb);
}

void Image::roundRect(int x, int y, int w, int h, int r, uint32_t argb) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // dx and dy measure how far a pixel reaches into a corner zone and are 0 elsewhere, so
            // only corners are cut. With r = 4, pixel (1, 1) gives 9 + 9 > 16 and is left out,
            // while (1, 2) gives 9 + 4 and is drawn.
            int dx = i < r ? r - i : (i >= w - r ? i - (w - r - 1) : 0);
            int dy = j < r ? r - j : (j >= h - r ? j - (h - r - 1) : 0);
            if (dx * dx + dy * dy <= r * r) blend(x + i, y + j, argb);
        }
}

void Image::verticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    // The last row gets exactly the bottom colour; a single row takes the top colour and avoids
    // dividing by zero.
    for (int j = 0; j < h; ++j) rect(x, y + j, w, 1, mix(top, bottom, h > 1 ? j / double(h - 1) : 0));
}

void Image::disc(double cx, double cy, double r, uint32_t argb) { ellipse(cx, cy, r, r, argb); }

void Image::ellipse(double cx, double cy, double rx, double ry, uint32_t argb) {
    if (rx <= 0 || ry <= 0) return;
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    for (int j = y0; j <= y1; ++j)
        for (int i = x0; i <= x1; ++i) {
            // Tests the pixel's centre, hence the added half.
            double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) blend(i, j, argb);
        }
}

void Image::polygon(const std::vector<double>& xy, uint32_t argb) {
    std::size_t n = xy.size() / 2;
    if (n < 3) return;
    double miny = xy[1], maxy = xy[1];
    for (std::size_t k = 0; k < n; ++k) {
        miny = std::min(miny, xy[2 * k + 1]);
        maxy = std::max(maxy, xy[2 * k + 1]);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(miny)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxy)));
    std::vector<double> xs;
    for (int j = y0; j <= y1; ++j) {
        double sy = j + 0.5;
        xs.clear();
        for (std::size_t k = 0; k < n; ++k) {
            double ax = xy[2 * k], ay = xy[2 * k + 1];
            double bx = xy[2 * ((k + 1) % n)], by = xy[2 * ((k + 1) % n) + 1];
            // Each edge includes its upper end and excludes its lower one, so a vertex lying on
            // the scanline is not counted twice where two edges pass through it. Horizontal edges
            // never match, which keeps by - ay from being zero.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Spans are half-open: crossings at 3.4 and 7.6 fill pixels 3 to 7. Polygons sharing
            // an edge therefore neither overlap nor leave a gap along it.
            int a = std::max(0, static_cast<int>(std::lround(xs[k])));
            int b = std::min(width_, static_cast<int>(std::lround(xs[k + 1])));
            for (int i = a; i < b; ++i) blend(i, j, argb);
        }
    }
}

void Image::line(double x0, double y0, double x1, double y1, double w, uint32_t argb) {
    double dx = x1 - x0, dy = y1 - y0;
    double len = std::hypot(dx, dy);
    // A line without length has no direction to divide by, so it becomes a dot of the same width.
    if (len < 1e-9) {
        disc(x0, y0, w / 2, argb);
        return;
    }
    // Half the width, at right angles to the line. The ends are cut flat at the two points.
    double nx = -dy / len * w / 2, ny = dx / len * w / 2;
    polygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, argb);
}

void Image::blit(const Image& src, int x, int y, bool over) { blitPart(src, 0, 0, src.width_, src.height_, x, y, over); }

// Source pixels outside src read as 0: with over they change nothing, without it they clear the
// target.
void Image::blitPart(const Image& src, int sx, int sy, int w, int h, int x, int y, bool over) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint32_t p = src.get(sx + i, sy + j);
            if (over)
                blend(x + i, y + j, p);
            else
                set(x + i, y + j, p);
        }
}

// The area may reach past the picture; that part comes out transparent.
Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    out.blitPart(*this, x, y, w, h, 0, 0, false);
    return out;
}

Image Image::scaled(int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Integer bounds split the source without gaps: reducing 5120 to 520 gives columns 0
            // to 8, then 9 to 18. The max guarantees one source pixel when enlarging.
            int x0 = i * width_ / w, x1 = std::max(x0 + 1, (i + 1) * width_ / w);
            int y0 = j * height_ / h, y1 = std::max(y0 + 1, (j + 1) * height_ / h);
            double a = 0, r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    uint32_t p = get(x, y);
                    double pa = (p >> 24) / 255.0;
                    a += pa;
                    // Weighting by alpha keeps the colour of transparent pixels out of the
                    // average. One opaque red and one empty pixel give full red at alpha 128.
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    ++n;
                }
            if (a <= 0) continue;
            auto c = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            out.set(i, j, (c(a / n * 255) << 24) | (c(r / a) << 16) | (c(g / a) << 8) | c(b / a));
        }
    return out;
}

Image Image::mirrored() const {
    Image out(width_, height_);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) out.set(width_ - 1 - i, j, get(i, j));
    return out;
}

void Image::outline(uint32_t argb) {
    // Neighbours are tested in this copy; testing the live pixels would let the ring grow from
    // itself.
    std::vector<uint32_t> before = pixels_;
    auto opaque = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        return (before[static_cast<std::size_t>(y) * width_ + x] >> 24) != 0;
    };
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i)
            if (!opaque(i, j) && (opaque(i - 1, j) || opaque(i + 1, j) || opaque(i, j - 1) || opaque(i, j + 1)))
                set(i, j, argb);
}

int Image::textWidth(const std::string& text, int scale) {
    int w = 0;
    for (char c : text) w += (glyphFor(c).width + 1) * scale;
    // Drops the gap after the last letter: widths 5 and 3 at scale 2 give 12 + 8 - 2 = 18.
    return w > 0 ? w - scale : 0;
}

int Image::text(int x, int y, const std::string& text, int scale, uint32_t argb) {
    int cx = x;
    for (char c : text) {
        const Glyph& g = glyphFor(c);
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col)
                if (g.cells[static_cast<std::size_t>(row * g.width + col)] == '1')
                    rect(cx + col * scale, y + row * scale, scale, scale, argb);
        cx += (g.width + 1) * scale;
    }
    // The advance keeps that last gap, so the same two letters return 20.
    return cx - x;
}

int Image::label(int x, int y, const std::string& t, int scale, uint32_t argb, uint32_t shadow) {
    int s = std::max(1, scale / 2);
    // The shadow goes first so the lettering covers it; a shadow colour with zero alpha leaves
    // none.
    text(x + s, y + s, t, scale, shadow);
    return text(x, y, t, scale, argb);
}

int Image::centredLabel(int cx, int y, const std::string& t, int scale, uint32_t argb, uint32_t shadow) {
    // Centres the lettering alone; the shadow's offset is not counted.
    return label(cx - textWidth(t, scale) / 2, y, t, scale, argb, shadow);
}

}  // namespace sampledata
