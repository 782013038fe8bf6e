// Long spans go through the many-pixels-at-once loops and tall bitmaps find
// their rows' spans several rows at a time; clipped to three columns or three
// rows they go one at a time. All must give the same picture bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/media/BitmapData.h"
#include "platform/media/Raster.h"
#include "platform/media/raster/PixelOps.h"

using platform::geom::Matrix;
using platform::geom::Rectangle;
using namespace platform::media;

namespace {

constexpr int W = 96;
constexpr int H = 80;

// Runs of opaque, empty and translucent pixels, as sprites and tiles have.
BitmapData mixedImage(int w, int h, uint32_t seed) {
    BitmapData img(w, h, true, 0);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t kind = ((x / 5) + (y / 3)) % 4;
            uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : kind == 2 ? rng() & 0xFF : 0x80;
            img.setPixel32(x, y, (a << 24) | (rng() & 0xFFFFFF));
        }
    }
    return img;
}

// Opaque, empty, or a checker of opaque and translucent pixels.
BitmapData background(int kind) {
    BitmapData bg(W, H, true, 0);
    std::mt19937 rng(7);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint32_t rgb = rng() & 0xFFFFFF;
            uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : ((x / 8 + y / 8) % 2 ? 255 : 0x60);
            bg.setPixel32(x, y, (a << 24) | rgb);
        }
    }
    return bg;
}

// The draw done once, and again in three-pixel columns, and in three-pixel rows.
void expectStripsMatch(const BitmapData& src, const Matrix& m, bool smoothing, double alpha, int bgKind,
                       const char* what) {
    BitmapData whole = background(bgKind);
    RasterOptions o;
    o.alpha = alpha;
    Raster(whole).drawBitmap(src, nullptr, m, smoothing, o);
    BitmapData before = background(bgKind);
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) changed += whole.getPixel32(x, y) != before.getPixel32(x, y);
    EXPECT_GT(changed, 200) << what;
    for (bool columns : {true, false}) {
        BitmapData strips = background(bgKind);
        Raster r(strips);
        for (int k = 0; k < (columns ? W : H); k += 3) {
            Rectangle clip = columns ? Rectangle(k, 0, 3, H) : Rectangle(0, k, W, 3);
            o.clip = &clip;
            r.drawBitmap(src, nullptr, m, smoothing, o);
        }
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                ASSERT_EQ(whole.getPixel32(x, y), strips.getPixel32(x, y))
                    << what << (columns ? " in columns" : " in rows") << " background " << bgKind << " alpha "
                    << alpha << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace

TEST(RasterSpanTest, TransformedSmoothedSpansMatchPixelByPixel) {
    BitmapData src = mixedImage(37, 29, 1);
    // Power-of-two matrices and inverses: positions are exact in fixed point,
    // so a span's start does not depend on where the clip cuts it.
    struct Case {
        const char* what;
        Matrix m;
    };
    const Case cases[] = {
        {"rotated and enlarged", Matrix(1, 1, -1, 1, 40, 2)},
        {"rotated and reduced", Matrix(0.5, -0.5, 0.5, 0.5, 20.25, 40.5)},
        {"sheared", Matrix(2, 1, 1, 1, -3, 6.75)},
        {"enlarged", Matrix(2, 0, 0, 2, 5.5, 3.125)},
        {"reduced", Matrix(0.5, 0, 0, 0.5, 70.25, 60.5)},
        {"mirrored and stretched", Matrix(-2, 0, 0, 0.5, 90.75, 20.25)},
        {"stretched and flipped upside down", Matrix(4, 0, 0, -2, 1.5, 70.5)},
    };
    for (const Case& c : cases) {
        for (int bg = 0; bg < 3; ++bg) {
            for (double alpha : {1.0, 0.6}) expectStripsMatch(src, c.m, true, alpha, bg, c.what);
        }
    }
}

TEST(RasterSpanTest, TileRowsMatchPixelByPixel) {
    BitmapData tiles = mixedImage(64, 48, 2);
    for (int bg = 0; bg < 3; ++bg) {
        expectStripsMatch(tiles, Matrix(1, 0, 0, 1, 7, 5), false, 1, bg, "tile rows");
        expectStripsMatch(tiles, Matrix(1, 0, 0, 1, 30, 33), true, 1, bg, "tile rows, smoothed whole pixels");
    }
}

// A picture is premultiplied whole by a loop without branches; it must give
// what the per-pixel premultiply gives, for every alpha and channel value.
TEST(RasterSpanTest, WholePicturePremultiplyMatchesPixelByPixel) {
    std::vector<uint32_t> in;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) in.push_back((a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A));
    std::vector<uint32_t> out(in.size());
    raster::premultiplyRow(in.data(), out.data(), in.size());
    for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], raster::premultiply(in[i])) << std::hex << in[i];
}
