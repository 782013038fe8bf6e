/*
 * Draws the small sprites as PNG sheets, one per animation. specs() is the table that drives
 * everything: write() walks it, lays out a sheet from the frame size and counts, and calls frame()
 * for each cell. frame() lets HudArt draw the ids it claims and otherwise switches on the sprite
 * id, using the drawing helpers above it. Frame counts in the table and the frame arithmetic in
 * the switch depend on each other, so they have to change together.
 */
#include "SpriteArt.h"

#include <cmath>

#include "HudArt.h"

namespace sampledata {

namespace {

constexpr double PI = 3.14159265358979323846;
// Colours hold alpha in the top byte, so this panel is partly see-through while the three below
// are opaque.
constexpr uint32_t PANEL = 0xC8202830;
constexpr uint32_t INK = 0xFFF4F1E8;
constexpr uint32_t ACCENT = 0xFFFFB83C;
constexpr uint32_t DIM = 0xFF5A6270;

void panel(Image& im) { im.roundRect(1, 1, im.width() - 2, im.height() - 2, 6, PANEL); }

// (cx, cy) is the middle of the arrow, not its tail. With length 26 at x 20 and angle 0, the tail
// is at 7 and the tip at 33.
void arrow(Image& im, double cx, double cy, double len, double angle, uint32_t c, double w = 4) {
    double dx = std::cos(angle), dy = std::sin(angle);
    double tx = cx + dx * len / 2, ty = cy + dy * len / 2;
    // The shaft stops 4 pixels short of the tip; a thick line drawn all the way would stick out
    // beside the point of the head.
    im.line(cx - dx * len / 2, cy - dy * len / 2, tx - dx * 4, ty - dy * 4, w, c);
    double nx = -dy, ny = dx;
    im.polygon({tx, ty, tx - dx * 9 + nx * 6, ty - dy * 9 + ny * 6, tx - dx * 9 - nx * 6, ty - dy * 9 - ny * 6}, c);
}

// Treats text as 6 * scale pixels high: scale 3 in an 80-pixel image starts at y 31. dy then
// shifts it vertically.
void centred(Image& im, const std::string& t, int scale, uint32_t c, int dy = 0) {
    int w = Image::textWidth(t, scale);
    im.label((im.width() - w) / 2, (im.height() - 6 * scale) / 2 + dy, t, scale, c);
}

// Frames are rows of 32 directions, 11.25 degrees apart: frame 40 is group 1, direction 8, a
// quarter turn. Only group 0 has its own length, so groups 1 to 4 look the same.
void shadow(Image& im, int f) {
    int group = f / 32, dir = f % 32;
    double a = dir * PI / 16;
    // The board's footprint on the map plane seen in the view; on a ramp a little shorter.
    double half = group == 0 ? 13.0 : 11.5;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            // Measured from the pixel's middle to the centre of the 40 x 24 frame; another frame
            // size in specs() needs other offsets here.
            double px = x + 0.5 - 20, py = y + 0.5 - 12;
            // Undoes the 2:1 isometric projection, in which px = X - Y and py = (X + Y) / 2, so
            // the ellipse can be tested on the flat map plane.
            double X = py + px / 2, Y = py - px / 2;
            double along = X * std::cos(a) + Y * std::sin(a), across = -X * std::sin(a) + Y * std::cos(a);
            double r = std::pow(along / half, 2) + std::pow(across / 5.5, 2);
            // Black, with alpha fading from the centre to the rim: r = 0.5 gives 191. Pixels
            // outside the ellipse are not touched.
            if (r < 1) im.set(x, y, static_cast<uint32_t>(255 * (1 - r * r)) << 24);
        }
}

// total is one more than the number of segments, because an empty state counts too. A total of 3
// on a 96-pixel image gives two segments spaced 46 apart.
void gauge(Image& im, int filled, int total, uint32_t colour) {
    im.roundRect(0, 0, im.width(), im.height(), 5, 0xE0202830);
    int w = (im.width() - 4) / std::max(1, total - 1);
    for (int k = 0; k < total - 1; ++k) {
        uint32_t c = k < filled ? colour : DIM;
        im.rect(2 + k * w + 1, 2, w - 2, im.height() - 4, c);
    }
}

}  // namespace

// In each row the actor type is the id minus one. The animation id is not its position in the
// list, as Bumper's only animation has id 3; it ends up in the file name and, for the gauge, picks
// the colour.
const std::vector<SpriteSpec>& SpriteArt::specs() {
    static const std::vector<SpriteSpec> list = {
        {1, 0, "Skater", 4, 4, {{0, "idle", 1, 1, false}}},
        {37, 36, "Shadow", 40, 24, {{0, "shadow", 160, 32, false}}},
        {64, 63, "Loader", 4, 4, {{0, "idle", 1, 1, false}}},
        {72, 71, "FlipSpeed", 40, 40, {{0, "flipspeed", 4, 4, false}}},
        {74, 73, "Stance", 40, 40, {{0, "stance", 8, 8, false}}},
        {76, 75, "GrindSign", 40, 40, {{0, "left", 2, 2, true}, {1, "right", 2, 2, true}, {2, "none", 1, 1, false}}},
        {95, 94, "ShoveIt", 40, 40, {{0, "shuv", 12, 12, false}}},
        {97, 96, "Flip", 40, 40, {{0, "flip", 2, 2, false}}},
        {102, 101, "FreeRoamTile", 48, 32, {{0, "tile", 12, 6, false}}},
        {104, 103, "Gauge", 96, 12,
         {{0, "green", 3, 3, false}, {1, "blue", 2, 2, false}, {2, "red", 4, 4, false},
          {3, "yellow", 5, 5, false}, {4, "empty", 1, 1, false}}},
        {106, 105, "Speedometer", 96, 40, {{0, "speed", 13, 13, false}}},
        {108, 107, "TrickTimer", 80, 80, {{0, "timer", 19, 19, false}}},
        {110, 109, "Challenge", 160, 72, {{0, "timer", 12, 4, false}, {1, "onspot", 3, 3, true}}},
        {112, 111, "CounterUnits", 16, 24, {{0, "digit", 10, 10, false}}},
        {114, 113, "CounterTens", 16, 24, {{0, "digit", 10, 10, false}}},
        {117, 116, "PadCursor", 48, 48, {{0, "cursor", 3, 3, false}}},
        {173, 172, "LookItem", 64, 64, {{0, "item", 6, 6, false}}},
        {184, 183, "Bumper", 48, 32, {{3, "bumper", 4, 4, false}}},
        {186, 185, "TargetUnits", 16, 24, {{0, "digit", 10, 10, false}}},
        {188, 187, "TargetTens", 16, 24, {{0, "digit", 10, 10, false}}},
    };
    return list;
}

Image SpriteArt::frame(const SpriteSpec& s, const AnimationSpec& a, int f) {
    // Comes first, so a case below takes effect only for ids that HudArt does not draw.
    if (HudArt::draws(s.id)) return HudArt::frame(s, a, f);
    Image im(s.frameWidth, s.frameHeight);
    switch (s.id) {
    case 37: shadow(im, f); break;
    case 76:
        if (a.name == "none") break;
        panel(im);
        // The two frames alternate between a large accent arrow and a smaller pale one, which
        // makes the looping sign pulse.
        if (f == 0) arrow(im, 20, 20, 26, a.name == "left" ? PI : 0, ACCENT, 5);
        else arrow(im, 20, 20, 20, a.name == "left" ? PI : 0, INK, 4);
        break;
    case 102: {
        panel(im);
        // Each sheet row holds three kinds in pairs, without and with "SW"; the second row is for
        // the keyboard. Frame 9 is kind 1, "SW", "KEY".
        int kind = (f % 6) / 2;
        bool sw = f % 2 == 1, keyboard = f >= 6;
        uint32_t c = kind == 0 ? 0xFFB8B4AC : kind == 1 ? 0xFF4E9A3A : 0xFFC8A46A;
        // The tile sits at the top right so that both words read at the menus' size.
        im.polygon({35, 2, 47, 8, 35, 14, 23, 8}, c);
        if (kind == 2) im.polygon({35, 2, 47, 8, 47, 5, 35, -1}, shade(c, 0.7));
        im.label(1, 18, keyboard ? "KEY" : "PAD", 2, INK);
        if (sw) im.label(1, 1, "SW", 2, ACCENT);
        break;
    }
    case 104: {
        uint32_t colours[] = {0xFF4CC84C, 0xFF4C8CF0, 0xFFE04848, 0xFFF0D040, DIM};
        // Coloured gauges light f + 1 segments, from one up to all of them, so the state with none
        // lit needs this animation of its own.
        if (a.name == "empty") gauge(im, 0, 2, DIM);
        else gauge(im, f + 1, a.frames + 1, colours[a.id]);
        break;
    }
    case 106: {
        im.roundRect(0, 0, 96, 40, 8, 0xE0202830);
        for (int k = 0; k < 12; ++k) {
            uint32_t c = k < f ? (k < 8 ? 0xFF4CC84C : 0xFFE04848) : DIM;
            // Height grows by as much as the top moves up, so all bars stand on y = 34.
            im.rect(6 + k * 7, 30 - k * 2, 5, 4 + k * 2, c);
        }
        // At frame 8 the green bars are all lit and no red one is yet.
        if (f == 8) im.label(6, 4, "TOP", 2, ACCENT);
        break;
    }
    case 108: {
        im.disc(40, 40, 36, 0xE0202830);
        for (int k = 0; k < 18; ++k) {
            // Starts at twelve o'clock and steps 20 degrees clockwise. Frame 0 lights no tick and
            // frame 18 all of them, hence 19 frames.
            double ang = -PI / 2 + k * 2 * PI / 18;
            uint32_t c = k < f ? ACCENT : DIM;
            im.line(40 + std::cos(ang) * 20, 40 + std::sin(ang) * 20, 40 + std::cos(ang) * 32, 40 + std::sin(ang) * 32, 5, c);
        }
        centred(im, "T", 3, INK);
        break;
    }
    case 117: {
        // Indexed directly by frame, so it needs an entry for each cursor frame in specs().
        uint32_t c[] = {0xFFE04848, 0xFFF0D040, 0xFF4CC84C};
        im.frame(2, 2, 44, 44, 4, c[f]);
        break;
    }
    case 173: {
        im.roundRect(2, 2, 60, 60, 10, 0xE0202830);
        // Same order as the part colours in SkaterArt, one word per frame.
        const char* t[] = {"SKIN", "HAIR", "SHIRT", "PANTS", "SHOES", "DECK"};
        centred(im, t[f], 2, INK);
        break;
    }
    default: break;
    }
    return im;
}

void SpriteArt::write(DataWriter& out) {
    for (const auto& s : specs())
        for (const auto& a : s.animations) {
            // Rounds up so that a partly filled last row still gets its space: 12 frames, 4
            // across, need 3 rows.
            int down = (a.frames + a.across - 1) / a.across;
            Image sheet(s.frameWidth * a.across, s.frameHeight * down);
            for (int f = 0; f < a.frames; ++f)
                sheet.blit(frame(s, a, f), (f % a.across) * s.frameWidth, (f / a.across) * s.frameHeight, false);
            std::string path = "assets/graphics/1x/sprite-" + std::to_string(s.id) + "-" + std::to_string(a.id) + ".png";
            out.png(path, sheet);
            out.list(path, "IMAGE");
        }
}

}  // namespace sampledata
