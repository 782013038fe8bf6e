#include "HudArt.h"

#include <cmath>
#include <string>

namespace sampledata {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr uint32_t INK = 0xFFF4F1E8;
constexpr uint32_t OUTLINE = 0xFF101018;
constexpr uint32_t AMBER = 0xFFFFB83C;
constexpr uint32_t COOL = 0xFF6CB4FF;
constexpr uint32_t GREEN = 0xFF5CD65C;
constexpr uint32_t DIM = 0xFF5A6270;
constexpr uint32_t PANEL = 0xD8202830;
constexpr uint32_t DECK = 0xFFE0C080;
constexpr uint32_t GRIP = 0xFF3A3A44;

// A line with a solid head at (x1, y1).
void arrowLine(Image& im, double x0, double y0, double x1, double y1, double w, uint32_t c) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len <= 0) return;
    dx /= len;
    dy /= len;
    double head = 3 + w * 1.6;
    im.line(x0, y0, x1 - dx * head * 0.6, y1 - dy * head * 0.6, w, c);
    double nx = -dy, ny = dx;
    im.polygon({x1, y1, x1 - dx * head + nx * head * 0.7, y1 - dy * head + ny * head * 0.7,
                x1 - dx * head - nx * head * 0.7, y1 - dy * head - ny * head * 0.7},
               c);
}

// An arc of the ellipse around (cx, cy) from angle a0 to a1 (radians), with a head at its end.
void arcArrow(Image& im, double cx, double cy, double rx, double ry, double a0, double a1, double w, uint32_t c) {
    int n = 24;
    double px = cx + rx * std::cos(a0), py = cy + ry * std::sin(a0);
    for (int i = 1; i <= n - 3; ++i) {
        double a = a0 + (a1 - a0) * i / n;
        double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        im.line(px, py, x, y, w, c);
        px = x;
        py = y;
    }
    arrowLine(im, px, py, cx + rx * std::cos(a1), cy + ry * std::sin(a1), w, c);
}

// The board seen from above, nose to the right unless mirrored.
void board(Image& im, double cx, double cy, bool noseLeft, uint32_t arrow) {
    im.roundRect(static_cast<int>(cx - 19), static_cast<int>(cy - 8), 38, 16, 8, OUTLINE);
    im.roundRect(static_cast<int>(cx - 18), static_cast<int>(cy - 7), 36, 14, 7, DECK);
    im.roundRect(static_cast<int>(cx - 15), static_cast<int>(cy - 5), 30, 10, 5, GRIP);
    double dir = noseLeft ? -1 : 1;
    arrowLine(im, cx - dir * 9, cy, cx + dir * 13, cy, 3, arrow);
}

void outlined(Image& im, int x, int y, const std::string& t, int scale, uint32_t c) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) im.text(x + dx, y + dy, t, scale, OUTLINE);
    im.text(x, y, t, scale, c);
}

void centredOutlined(Image& im, int cx, int y, const std::string& t, int scale, uint32_t c) {
    outlined(im, cx - Image::textWidth(t, scale) / 2, y, t, scale, c);
}

// A letter on a dark badge at the icon's foot, larger than the menu lettering
// once the HUD shows the icon at three quarters. The HUD mirrors the icons for
// a goofy skater, so the goofy frames carry the letter mirrored in place: the
// HUD's mirror turns it back.
void letter(Image& im, int x, int y, const std::string& t, uint32_t c, bool goofy) {
    constexpr int SCALE = 3;
    Image mark(Image::textWidth(t, SCALE) + 4, 7 * SCALE + 4);
    mark.roundRect(0, 0, mark.width(), mark.height(), 4, OUTLINE);
    mark.text(2, 2, t, SCALE, c);
    if (goofy) im.blit(mark.mirrored(), im.width() - x - mark.width(), y);
    else im.blit(mark, x, y);
}

// Stance: 0 regular, 1 nollie, 2 switch, 3 switch and nollie; 4 to 7 the same for a goofy skater.
void stance(Image& im, int f) {
    bool sw = f % 4 >= 2, nollie = f % 2 == 1, goofy = f >= 4;
    board(im, 20, 14, sw, sw ? AMBER : INK);
    if (sw) letter(im, 21, 15, "S", AMBER, goofy);
    if (nollie) {
        // The nose lit: the pop comes off the front.
        double nose = sw ? 5 : 35;
        im.disc(nose, 14, 5, OUTLINE);
        im.disc(nose, 14, 4, GREEN);
        letter(im, 0, 15, "N", GREEN, goofy);
    }
}

// Flip speed above the board: nothing without a trick, then normal, fast, slow.
void flipSpeed(Image& im, int f) {
    if (f == 0) return;
    uint32_t c = f == 2 ? AMBER : f == 3 ? COOL : INK;
    int marks = f == 2 ? 3 : f == 3 ? 1 : 2;
    for (int k = 0; k < marks; ++k) {
        double x = 20 - (marks - 1) * 4 + k * 8;
        im.polygon({x - 3, 3, x + 3, 3, x, 9}, OUTLINE);
        im.polygon({x - 2, 4, x + 2, 4, x, 8}, c);
    }
}

// Shove-it (0 to 2) and varial (3 to 5) marks below the board, each other
// speed, fast, slow; 6 to 11 the same for a goofy skater.
void rotation(Image& im, int f) {
    bool varial = f % 6 >= 3, goofy = f >= 6;
    int speed = f % 3;
    uint32_t c = speed == 1 ? AMBER : speed == 2 ? COOL : INK;
    double w = speed == 1 ? 3 : 2;
    arcArrow(im, 20, 12, 17, 9, 0.15 * PI, 0.85 * PI, w + 2, OUTLINE);
    arcArrow(im, 20, 12, 17, 9, 0.15 * PI, 0.85 * PI, w, c);
    if (varial) letter(im, 11, 15, "V", c, goofy);
}

// The flip mark beside the cluster: the board seen end on, with the way it
// rolls over it, 0 kick side (white, rolling right), 1 heel side (amber,
// rolling left). It keeps to the frame's upper half: shown at (50, 530) at
// three quarters size, its lower half would lie over the bumper icon at
// (20, 550). No lettering: a goofy stance shows the mark mirrored.
void flip(Image& im, int f) {
    uint32_t c = f == 0 ? INK : AMBER;
    double from = f == 0 ? 1.05 * PI : 1.95 * PI, to = f == 0 ? 1.95 * PI : 1.05 * PI;
    arcArrow(im, 20, 15, 15, 11, from, to, 5, OUTLINE);
    arcArrow(im, 20, 15, 15, 11, from, to, 3, c);
    im.roundRect(9, 12, 22, 6, 3, OUTLINE);
    im.roundRect(10, 13, 20, 4, 2, c);
}

// The bumpers: 0 none, 1 both released, 2 left, 3 right.
void bumper(Image& im, int f) {
    im.roundRect(0, 0, im.width(), im.height(), 6, PANEL);
    auto button = [&](int x, bool lit, const char* t) {
        im.roundRect(x, 8, 18, 16, 5, lit ? AMBER : DIM);
        im.centredLabel(x + 9, 10, t, 2, lit ? OUTLINE : INK, 0);
    };
    button(4, f == 2, "L");
    button(26, f == 3, "R");
    if (f == 1) im.rect(20, 14, 8, 4, GREEN);
}

// The panel behind the counters: two digit wells on the left, the challenge
// asked for on the right; the colour says how the map's target stands.
void challenge(Image& im, const AnimationSpec& a, int f) {
    im.roundRect(0, 0, im.width(), im.height(), 8, PANEL);
    bool spot = a.name == "onspot";
    int group = spot ? 0 : f / 4;
    uint32_t edge = spot ? DIM : group == 0 ? AMBER : group == 1 ? COOL : GREEN;
    im.frame(0, 0, im.width(), im.height(), 2, edge);
    im.roundRect(1, 9, 36, 26, 4, 0xFF101018);
    im.roundRect(1, 41, 36, 26, 4, 0xFF101018);
    if (spot) {
        im.label(42, 14, "LAST RUN", 2, INK);
        im.label(42, 46, "BEST", 2, AMBER);
        im.disc(146, 52, 3 + f, GREEN);
        return;
    }
    const char* names[] = {"OVER", "MANUAL", "GRIND", "DROP"};
    im.label(42, 12, names[f % 4], 3, INK);
    im.label(42, 48, group == 0 ? "BEST" : "TO GO", 2, edge);
}

void digit(Image& im, int d, uint32_t c) { centredOutlined(im, 8, 2, std::to_string(d), 3, c); }

}  // namespace

bool HudArt::draws(int id) {
    switch (id) {
    case 72: case 74: case 95: case 97: case 110: case 112: case 114: case 184: case 186: case 188: return true;
    default: return false;
    }
}

Image HudArt::frame(const SpriteSpec& s, const AnimationSpec& a, int f) {
    Image im(s.frameWidth, s.frameHeight);
    switch (s.id) {
    case 72: flipSpeed(im, f); break;
    case 74: stance(im, f); break;
    case 95: rotation(im, f); break;
    case 97: flip(im, f); break;
    case 110: challenge(im, a, f); break;
    case 112:
    case 114: digit(im, f, INK); break;
    case 186:
    case 188: digit(im, f, AMBER); break;
    case 184: bumper(im, f); break;
    default: break;
    }
    return im;
}

// Each strip is 223 x 29; the tracker lays a 24-pixel digit over it at x 93
// ("found"), 86 ("land") or 133 ("none"), so the words stop short of it.
Image HudArt::gapOutcomes() {
    struct Strip {
        const char* before;
        int digitX;
        const char* after;
    } strips[] = {{"new gap", 93, "found!"}, {"landed", 86, ""}, {"landed again", 133, ""}};
    Image im(223, 29 * 3);
    for (int i = 0; i < 3; ++i) {
        const Strip& s = strips[i];
        int y = 29 * i;
        im.roundRect(0, y, 223, 28, 6, PANEL);
        im.label(8, y + 7, s.before, 2, INK);
        im.label(s.digitX + 28, y + 7, s.after, 2, INK);
    }
    return im;
}

Image HudArt::gapDigits() {
    Image im(240, 19);
    for (int j = 0; j < 10; ++j) {
        std::string n = std::to_string(j + 1);
        im.label(24 * j + (24 - Image::textWidth(n, 2)) / 2, 3, n, 2, AMBER);
    }
    return im;
}

}  // namespace sampledata
