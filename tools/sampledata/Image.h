#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// An RGBA picture with the few drawing operations the generator needs. Every
// shape is drawn without anti-aliasing, so each part keeps one exact colour:
// the skater creator recolours parts by exact pixel value.
class Image {
public:
    Image() = default;
    Image(int width, int height, uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t get(int x, int y) const;
    void set(int x, int y, uint32_t argb);
    // Source-over of a colour with its own alpha.
    void blend(int x, int y, uint32_t argb);
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    std::vector<uint32_t>& pixels() { return pixels_; }

    void fill(uint32_t argb);
    void rect(int x, int y, int w, int h, uint32_t argb);
    void frame(int x, int y, int w, int h, int thickness, uint32_t argb);
    void roundRect(int x, int y, int w, int h, int radius, uint32_t argb);
    void verticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
    void disc(double cx, double cy, double r, uint32_t argb);
    void ellipse(double cx, double cy, double rx, double ry, uint32_t argb);
    // Even-odd scanline fill of a closed polygon given as x0, y0, x1, y1, ...
    void polygon(const std::vector<double>& xy, uint32_t argb);
    void line(double x0, double y0, double x1, double y1, double width, uint32_t argb);

    // Copies `src` with its top-left at (x, y); with `over`, source-over blending.
    void blit(const Image& src, int x, int y, bool over = true);
    void blitPart(const Image& src, int sx, int sy, int w, int h, int x, int y, bool over = true);
    Image crop(int x, int y, int w, int h) const;
    // Box-filtered reduction to w x h.
    Image scaled(int w, int h) const;
    Image mirrored() const;
    // A one-pixel ring of `argb` around every opaque pixel, outside the shape.
    void outline(uint32_t argb);

    // Text in the engine's built-in pixel font, each font pixel `scale` wide.
    // Returns the width drawn. Unknown letters draw as spaces.
    static int textWidth(const std::string& text, int scale);
    int text(int x, int y, const std::string& text, int scale, uint32_t argb);
    // Text with a dark one-pixel-per-scale drop shadow, for reading over pictures.
    int label(int x, int y, const std::string& text, int scale, uint32_t argb, uint32_t shadow = 0xFF101018);
    int centredLabel(int cx, int y, const std::string& text, int scale, uint32_t argb, uint32_t shadow = 0xFF101018);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

uint32_t mix(uint32_t a, uint32_t b, double t);
uint32_t shade(uint32_t argb, double factor);

}  // namespace sampledata
