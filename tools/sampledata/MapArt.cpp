#include "MapArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace sampledata {

namespace {

constexpr int PICTURE_W = 1024;
constexpr int PICTURE_H = 704;
constexpr int SUB = 4;  // sub-squares per cell side when drawing
constexpr uint32_t BACKGROUND = 0xFF1C2230;
constexpr uint32_t CONCRETE = 0xFFB9B5AD;
constexpr uint32_t CONCRETE2 = 0xFFB0ACA3;
constexpr uint32_t GRASS = 0xFF4E9A3A;
constexpr uint32_t RAMP = 0xFFC8A46A;
constexpr uint32_t STEP = 0xFFA7A39B;
constexpr uint32_t WALL = 0xFF8E8A84;
constexpr uint32_t METAL = 0xFFD8DCE2;
constexpr uint32_t METAL_DARK = 0xFF4A4E58;

uint32_t hash(int a, int b, int c = 0) {
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^ static_cast<uint32_t>(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

struct Map {
    const MapTables& t;
    int kind(int c, int r) const {
        if (c < 0 || r < 0 || c >= MapTables::COLUMNS || r >= MapTables::ROWS) return -1;
        return t.kind[static_cast<std::size_t>(t.at(c, r))];
    }
    int level(int c, int r) const { return t.level[static_cast<std::size_t>(t.at(c, r))]; }

    // Ground height of the map plane inside cell (c, r), X and Y in 0..1.
    double height(int c, int r, double X, double Y) const {
        int k = kind(c, r);
        double L = level(c, r);
        auto ramp = [&](int rk) {
            switch (rk) {
            case 38: return 16 * X - 16 * L - 16;
            case 39: return -16 * L - 16 * X;
            case 40: return 16 * Y - 16 * L - 16;
            case 41: return -16 * L - 16 * Y;
            default: return -16 * L;
            }
        };
        switch (k) {
        case 38:
        case 39:
        case 40:
        case 41: return ramp(k);
        case 42: {
            bool swapped = kind(c - 1, r) == 41 && kind(c, r + 1) == 38;
            bool nw = X < 1 - Y;
            return ramp(nw != swapped ? 38 : 41);
        }
        case 43: {
            bool swapped = kind(c + 1, r) == 41 && kind(c, r + 1) == 39;
            bool sw = X < Y;
            return ramp(sw != swapped ? 41 : 39);
        }
        case 44: {
            bool swapped = kind(c, r - 1) == 38 && kind(c - 1, r) == 40;
            bool sw = X < Y;
            return ramp(sw != swapped ? 38 : 40);
        }
        case 45: {
            bool swapped = kind(c + 1, r) == 40 && kind(c, r - 1) == 39;
            bool nw = X < 1 - Y;
            return ramp(nw != swapped ? 40 : 39);
        }
        case 54: return X > 0.5 ? -16 * L : 16 - 16 * L;
        case 56: return (X <= 0.5 && Y <= 0.5) ? 16 - 16 * L : -16 * L;
        case 57: return Y > 0.5 ? -16 * L : 16 - 16 * L;
        default: return -16 * L;
        }
    }
};

struct View {
    Image& im;
    int ox = 0, oy = 0;  // picture position of the scene origin
    void point(double x, double y, double z, double& sx, double& sy) const {
        sx = 1920 + x - y + ox;
        sy = (x + y) / 2 - z + oy;
    }
    void face(const std::vector<double>& xyz, uint32_t colour) {
        std::vector<double> xy;
        for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
            double sx, sy;
            point(xyz[i], xyz[i + 1], xyz[i + 2], sx, sy);
            xy.push_back(sx);
            xy.push_back(sy);
        }
        im.polygon(xy, colour);
    }
};

uint32_t topColour(int kind, int level, int c, int r, int i, int j, double dzdx, double dzdy) {
    uint32_t base = CONCRETE;
    if (kind == 28) {
        base = shade(GRASS, 0.9 + 0.2 * ((hash(c * SUB + i, r * SUB + j) & 0xFF) / 255.0));
    } else if (kind >= 38 && kind <= 45) {
        base = RAMP;
    } else if (kind == 54 || kind == 56 || kind == 57) {
        base = STEP;
    } else if ((c + r) % 2) {
        base = CONCRETE2;
    }
    // Light from the north-west, above.
    double nx = -dzdx, ny = -dzdy, nz = 1;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    double lit = (-0.45 * nx - 0.35 * ny + 0.82 * nz) / len;
    // Lower ground a little darker, higher ground lighter, so levels read at a glance.
    double depth = std::clamp(1.0 - 0.035 * level, 0.7, 1.15);
    // Slopes take the light more strongly than flat ground: a ramp facing the
    // viewer reads as the dark side of raised ground, not as the far wall of a pit.
    if (base == RAMP) return shade(base, (0.35 + 0.8 * lit) * depth);
    return shade(base, (0.72 + 0.35 * lit) * depth);
}

double railTop(const Map& m, int c, int r, int piece, double X, double Y) {
    int k = m.kind(c, r);
    double L = m.level(c, r);
    double H = piece >= 6 ? 48 : 32;
    int p = piece >= 9 ? piece - 9 : piece >= 6 ? piece - 6 + 3 : piece;
    switch (p) {
    case 0:
    case 3: return H - 16 * L;
    case 1: return H + 16 * X - 16 * L - 16;
    case 2: return k == 54 ? H + 32 - 16 * L - 32 * X : H - 16 * L - 16 * X;
    case 4: return k == 57 ? H + 32 - 16 * L - 32 * Y : H - 16 * L - 16 * Y;
    case 5: return H + 16 * Y - 16 * L - 16;
    default: return H - 16 * L;
    }
}

void drawRail(View& v, const Map& m, int c, int r, int piece) {
    bool alongX = piece <= 2 || piece >= 9;
    double x0, y0, x1, y1;
    double X0, Y0, X1, Y1;
    if (alongX) {
        X0 = 0, X1 = 1, Y0 = Y1 = 0.5;
    } else {
        Y0 = 0, Y1 = 1, X0 = X1 = 0.5;
    }
    double z0 = railTop(m, c, r, piece, X0, Y0), z1 = railTop(m, c, r, piece, X1 - 1e-6, Y1 - 1e-6);
    double wx0 = (c + X0) * 32, wy0 = (r + Y0) * 32, wx1 = (c + X1) * 32, wy1 = (r + Y1) * 32;
    // A post in the middle of the cell, then the bar.
    double pxw = (c + 0.5) * 32, pyw = (r + 0.5) * 32;
    double g = m.height(c, r, 0.5, 0.5);
    double top = railTop(m, c, r, piece, 0.5, 0.5);
    double a, b, cc, d;
    v.point(pxw, pyw, g, a, b);
    v.point(pxw, pyw, top, cc, d);
    v.im.line(a, b, cc, d, 3, METAL_DARK);
    v.im.line(a, b, cc, d, 1.5, METAL);
    v.point(wx0, wy0, z0, x0, y0);
    v.point(wx1, wy1, z1, x1, y1);
    v.im.line(x0, y0 + 1, x1, y1 + 1, 4, METAL_DARK);
    v.im.line(x0, y0, x1, y1, 2.5, METAL);
}

// A straight ramp's edges: a light coping where it meets the ground above
// and a dark seam at its foot, so a box with ramps all round shows its outline.
void drawRampEdges(View& v, const Map& m, int c, int r) {
    int k = m.kind(c, r);
    if (k < 38 || k > 41) return;
    // The high and the low edge, as (X, Y) pairs within the cell.
    const double edges[4][2][4] = {{{1, 0, 1, 1}, {0, 0, 0, 1}},
                                   {{0, 0, 0, 1}, {1, 0, 1, 1}},
                                   {{0, 1, 1, 1}, {0, 0, 1, 0}},
                                   {{0, 0, 1, 0}, {0, 1, 1, 1}}};
    // The cell beyond each edge: a ramp that goes on there has no edge here.
    const int beyond[4][2][2] = {{{1, 0}, {-1, 0}}, {{-1, 0}, {1, 0}}, {{0, 1}, {0, -1}}, {{0, -1}, {0, 1}}};
    for (int e = 0; e < 2; ++e) {
        if (m.kind(c + beyond[k - 38][e][0], r + beyond[k - 38][e][1]) == k) continue;
        const double* d = edges[k - 38][e];
        double X0 = std::clamp(d[0], 0.01, 0.99), Y0 = std::clamp(d[1], 0.01, 0.99);
        double X1 = std::clamp(d[2], 0.01, 0.99), Y1 = std::clamp(d[3], 0.01, 0.99);
        double ax, ay, bx, by;
        v.point((c + d[0]) * 32, (r + d[1]) * 32, m.height(c, r, X0, Y0), ax, ay);
        v.point((c + d[2]) * 32, (r + d[3]) * 32, m.height(c, r, X1, Y1), bx, by);
        if (e == 0) v.im.line(ax, ay, bx, by, 2, 0xFFECE8DE);
        else v.im.line(ax, ay, bx, by, 1.5, 0x50000000);
    }
}

// Round the map lies a verge: a kerb along its edge, then ground that fades
// into the dark, so the park ends at a boundary rather than a drop.
constexpr int VERGE_CELLS = 10;
constexpr double KERB_HEIGHT = 6;
constexpr uint32_t KERB = 0xFF9C9890;
constexpr uint32_t VERGE = 0xFF3C5A34;

// How many cells outside the map (c, r) lies; 0 inside.
int vergeRing(int c, int r) {
    return std::max({0, -c, -r, c - (MapTables::COLUMNS - 1), r - (MapTables::ROWS - 1)});
}

double vergeHeight(int ring) { return ring == 1 ? KERB_HEIGHT : 0; }

// Draws one verge cell: its top, and the faces toward the viewer where the
// ground in front is lower (the kerb's outer sides, a sunken map edge).
void drawVergeCell(View& v, int c, int r, const std::function<double(int, int, double, double)>& groundAt) {
    int ring = vergeRing(c, r);
    double h = vergeHeight(ring), x0 = c * 32.0, y0 = r * 32.0;
    uint32_t top = ring == 1 ? KERB : mix(shade(VERGE, 0.95 + 0.1 * ((hash(c, r) & 0xFF) / 255.0)), BACKGROUND,
                                          std::min(1.0, (ring - 2) / static_cast<double>(VERGE_CELLS - 2)));
    v.face({x0, y0, h, x0 + 32, y0, h, x0 + 32, y0 + 32, h, x0, y0 + 32, h}, top);
    if (ring == VERGE_CELLS) return;
    double e0 = groundAt(c + 1, r, 0.02, 0.02), e1 = groundAt(c + 1, r, 0.02, 0.98);
    if (e0 < h - 0.5 || e1 < h - 0.5)
        v.face({x0 + 32, y0, h, x0 + 32, y0 + 32, h, x0 + 32, y0 + 32, std::min(e1, h), x0 + 32, y0, std::min(e0, h)},
               shade(ring == 1 ? KERB : WALL, 0.72));
    double s0 = groundAt(c, r + 1, 0.02, 0.02), s1 = groundAt(c, r + 1, 0.98, 0.02);
    if (s0 < h - 0.5 || s1 < h - 0.5)
        v.face({x0, y0 + 32, h, x0 + 32, y0 + 32, h, x0 + 32, y0 + 32, std::min(s1, h), x0, y0 + 32, std::min(s0, h)},
               shade(ring == 1 ? KERB : WALL, 0.86));
}

// Draws the cells for which `keep` is true, back to front; with `verge`, the
// ground round the map too.
void drawCells(View& v, const Map& m, const std::function<bool(int, int)>& keep, bool rails, bool verge = false) {
    const int W = MapTables::COLUMNS, H = MapTables::ROWS;
    auto hAt = [&](int c, int r, int i, int j, double fx, double fy) {
        // Heights at a sub-square's corner, taken just inside it so steps stay sharp.
        double X = (i + std::clamp(fx, 0.02, 0.98)) / SUB, Y = (j + std::clamp(fy, 0.02, 0.98)) / SUB;
        return m.height(c, r, X, Y);
    };
    // Ground height at (X, Y) within cell (c, r), in the map or on its verge.
    auto groundAt = [&](int c, int r, double X, double Y) -> double {
        int ring = vergeRing(c, r);
        if (ring == 0) return m.height(c, r, X, Y);
        return vergeHeight(std::min(ring, VERGE_CELLS));
    };
    auto subHeightAt = [&](int gc, int gr, double fx, double fy) -> double {
        // Sub-square in global sub coordinates; outside the map: the verge.
        if (gc < 0 || gr < 0 || gc >= W * SUB || gr >= H * SUB)
            return groundAt(gc < 0 ? -1 : gc / SUB, gr < 0 ? -1 : gr / SUB, 0.5, 0.5);
        return hAt(gc / SUB, gr / SUB, gc % SUB, gr % SUB, fx, fy);
    };
    const int R = verge ? VERGE_CELLS : 0;
    for (int d = -2 * R; d <= W + H - 2 + 2 * R; ++d)
        for (int c = std::max(-R, d - (H - 1 + R)); c <= std::min(W - 1 + R, d + R); ++c) {
            int r = d - c;
            if (vergeRing(c, r) > 0) {
                drawVergeCell(v, c, r, groundAt);
                continue;
            }
            if (!keep(c, r)) continue;
            int k = m.kind(c, r);
            for (int sd = 0; sd <= 2 * (SUB - 1); ++sd)
                for (int i = std::max(0, sd - (SUB - 1)); i <= std::min(SUB - 1, sd); ++i) {
                    int j = sd - i;
                    int gc = c * SUB + i, gr = r * SUB + j;
                    double x0 = gc * 32.0 / SUB, y0 = gr * 32.0 / SUB, s = 32.0 / SUB;
                    double hnw = hAt(c, r, i, j, 0, 0), hne = hAt(c, r, i, j, 1, 0);
                    double hse = hAt(c, r, i, j, 1, 1), hsw = hAt(c, r, i, j, 0, 1);
                    double dzdx = ((hne - hnw) + (hse - hsw)) / (2 * s), dzdy = ((hsw - hnw) + (hse - hne)) / (2 * s);
                    v.face({x0, y0, hnw, x0 + s, y0, hne, x0 + s, y0 + s, hse, x0, y0 + s, hsw},
                           topColour(k, m.level(c, r), c, r, i, j, dzdx, dzdy));
                    // Faces toward the viewer where the neighbour in front is lower.
                    double eNw = subHeightAt(gc + 1, gr, 0, 0), eSw = subHeightAt(gc + 1, gr, 0, 1);
                    if (eNw < hne - 0.5 || eSw < hse - 0.5)
                        v.face({x0 + s, y0, hne, x0 + s, y0 + s, hse, x0 + s, y0 + s, std::min(eSw, hse), x0 + s, y0,
                                std::min(eNw, hne)},
                               shade(WALL, 0.78));
                    double sNw = subHeightAt(gc, gr + 1, 0, 0), sNe = subHeightAt(gc, gr + 1, 1, 0);
                    if (sNw < hsw - 0.5 || sNe < hse - 0.5)
                        v.face({x0, y0 + s, hsw, x0 + s, y0 + s, hse, x0 + s, y0 + s, std::min(sNe, hse), x0, y0 + s,
                                std::min(sNw, hsw)},
                               WALL);
                }
            if (k == 27 || k == 28) {
                // Paving joints (or grass tufts) so cells read as ground.
                double z = -16.0 * m.level(c, r);
                double ax, ay, bx, by, cx, cy;
                v.point(c * 32.0, r * 32.0 + 32, z, ax, ay);
                v.point(c * 32.0, r * 32.0, z, bx, by);
                v.point(c * 32.0 + 32, r * 32.0, z, cx, cy);
                if (k == 27) {
                    v.im.line(ax, ay, bx, by, 1, 0x30000000);
                    v.im.line(bx, by, cx, cy, 1, 0x30000000);
                } else {
                    for (int t = 0; t < 6; ++t) {
                        uint32_t h = hash(c, r, t);
                        double tx = c * 32.0 + 3 + (h & 0x1F) * 0.8, ty = r * 32.0 + 3 + ((h >> 5) & 0x1F) * 0.8;
                        double px, py;
                        v.point(tx, ty, z, px, py);
                        v.im.line(px, py, px + 1, py - 4, 1.3, 0xFF2F6E26);
                    }
                }
            }
            drawRampEdges(v, m, c, r);
            int piece = m.t.rail[static_cast<std::size_t>(m.t.at(c, r))];
            if (rails && piece >= 0) drawRail(v, m, c, r, piece);
        }
}

void rle(DataWriter& out, const std::string& folder, const std::string& name, const std::string& countName,
         const std::vector<int>& table) {
    std::vector<std::string> values, counts;
    std::size_t i = 0;
    while (i < table.size()) {
        std::size_t j = i;
        while (j < table.size() && table[j] == table[i]) ++j;
        values.push_back(std::to_string(table[i]));
        counts.push_back(std::to_string(j - i));
        i = j;
    }
    out.lines(folder + name, values);
    out.lines(folder + countName, counts);
}

struct MaskPicture {
    Image image;
    int x = 0, y = 0;  // its top-left in the whole map's view
};

// The scenery one mask stands for, drawn alone and cut to what it shows.
MaskPicture maskPicture(const Map& m, const MapTables::Mask& mk) {
    if (mk.cells.empty()) return {Image(1, 1), 0, 0};
    // Drawn into a picture just large enough for its cells (with room for
    // heights, walls and rails), not into one the size of the whole map.
    constexpr int ROOM = 160;
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (auto [c, r] : mk.cells) {
        minX = std::min(minX, 1920 + 32 * (c - r - 1) - ROOM);
        maxX = std::max(maxX, 1920 + 32 * (c - r + 1) + ROOM);
        minY = std::min(minY, 16 * (c + r) - ROOM);
        maxY = std::max(maxY, 16 * (c + r) + 32 + ROOM);
    }
    auto keep = [&](int c, int r) {
        return std::find(mk.cells.begin(), mk.cells.end(), std::make_pair(c, r)) != mk.cells.end();
    };
    Image layer(maxX - minX, maxY - minY);
    View v{layer, -minX, -minY};
    drawCells(v, m, keep, true);
    if (mk.railsOnly) {
        // What the rails add over their cells' ground.
        Image ground(layer.width(), layer.height());
        View g{ground, -minX, -minY};
        drawCells(g, m, keep, false);
        for (std::size_t i = 0; i < layer.pixels().size(); ++i)
            if (layer.pixels()[i] == ground.pixels()[i]) layer.pixels()[i] = 0;
    }
    int x0 = layer.width(), y0 = layer.height(), x1 = 0, y1 = 0;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (layer.get(x, y) >> 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (mk.type == 3 || mk.type == 4) {
        // The game lays it from the corner of the skater's cell at his ground,
        // less a fixed amount; drawn as seen from the anchor cell.
        int L = m.level(mk.anchorColumn, mk.anchorRow);
        x0 = 1920 + 32 * (mk.anchorColumn - mk.anchorRow) - (mk.type == 3 ? 90 : 64) - minX;
        y0 = 16 * (mk.anchorColumn + mk.anchorRow) + 16 * L - 16 - minY;
    }
    if (x1 < x0 || y1 < y0) return {Image(1, 1), 0, 0};
    return {layer.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1), x0 + minX, y0 + minY};
}

void writeMap(DataWriter& out, int number, const MapTables& t) {
    std::string M = "map" + std::to_string(number);
    std::string folder = "assets/data/maptext/" + M + "/";
    rle(out, folder, M + "_set.txt", M + "_xset.txt", t.kind);
    rle(out, folder, M + "_id.txt", M + "_xid.txt", t.level);
    rle(out, folder, M + "_rail.txt", M + "_xrail.txt", t.rail);
    rle(out, folder, M + "_gap.txt", M + "_xgap.txt", t.gap);
    rle(out, folder, M + "_mask.txt", M + "_xmask.txt", t.mask);
    rle(out, folder, M + "_anchor.txt", M + "_xanchor.txt", t.anchor);

    Image whole = MapArt::render(t);
    Map m{t};
    std::vector<std::string> types, as, bs, xs, ys;
    for (std::size_t k = 0; k < t.masks.size(); ++k) {
        const auto& mk = t.masks[k];
        MaskPicture pic = maskPicture(m, mk);
        out.png("assets/data/" + M + "/mask/" + std::to_string(k) + ".png", pic.image);
        types.push_back(std::to_string(mk.type));
        as.push_back(std::to_string(mk.partA));
        bs.push_back(std::to_string(mk.partB));
        // Offsets place a picture from its anchor; one that follows the skater has none.
        bool anchored = !mk.cells.empty() && mk.type != 3 && mk.type != 4;
        int L = m.level(mk.anchorColumn, mk.anchorRow);
        int ax = 1920 + 32 * (mk.anchorColumn - mk.anchorRow), ay = 16 * (mk.anchorColumn + mk.anchorRow) + 16 * L;
        xs.push_back(anchored ? std::to_string(pic.x - ax) : "0");
        ys.push_back(anchored ? std::to_string(pic.y - ay) : "0");
    }
    // No final line break: one would count as one more mask.
    out.lines(folder + M + "_masktype.txt", types);
    out.lines(folder + M + "_maska.txt", as);
    out.lines(folder + M + "_maskb.txt", bs);
    out.lines(folder + M + "_offsetx.txt", xs);
    out.lines(folder + M + "_offsety.txt", ys);

    std::vector<std::string> names;
    for (int k = 0; k < 30; ++k) {
        std::string name = "view_" + std::to_string(k) + ".png";
        names.push_back(name);
        out.png("assets/data/" + M + "/" + name,
                whole.crop(PICTURE_W * (k % 6), PICTURE_H * (k / 6), PICTURE_W, PICTURE_H));
    }
    out.lines("assets/data/" + M + "/list.txt", names);

    Image thumb = whole.crop(0, 0, 5120, 2816).scaled(520, 286);
    thumb.frame(0, 0, 520, 286, 2, 0xFFF4F1E8);
    out.png("assets/data/" + M + "/thumb.png", thumb);

    // Map-select pictures of each gap: 0-9 found, 10-19 landed.
    for (int g = 0; g < 10; ++g) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int r = 0; r < MapTables::ROWS; ++r)
            for (int c = 0; c < MapTables::COLUMNS; ++c) {
                int z = t.gap[static_cast<std::size_t>(t.at(c, r))];
                if (z == 2 * g || z == 2 * g + 1) {
                    sx += 1920 + 32 * (c - r);
                    sy += 16 * (c + r) + 16 * m.level(c, r);
                    ++n;
                }
            }
        Image view;
        if (n > 0) {
            int cx = static_cast<int>(sx / n), cy = static_cast<int>(sy / n);
            view = whole.crop(cx - 390, cy - 215, 780, 429).scaled(520, 286);
        } else {
            view = thumb;
        }
        for (bool landed : {false, true}) {
            Image pic = view;
            pic.frame(0, 0, 520, 286, 3, landed ? 0xFF99FF66 : 0xFFF4F1E8);
            pic.roundRect(10, 10, 150, 34, 8, 0xC0101018);
            pic.label(20, 16, "GAP " + std::to_string(g + 1), 3, 0xFFF4F1E8);
            if (landed) {
                pic.roundRect(340, 240, 170, 36, 8, 0xC0101018);
                pic.label(352, 246, "LANDED", 3, 0xFF99FF66);
            }
            out.png("assets/data/menu/over/" + std::to_string(number) + "/" + std::to_string(g + (landed ? 10 : 0)) + ".png",
                    pic);
        }
    }
}

}  // namespace

MapTables::MapTables()
    : kind(COLUMNS * ROWS, 27), level(COLUMNS * ROWS, 0), rail(COLUMNS * ROWS, -1), gap(COLUMNS * ROWS, -1),
      mask(COLUMNS * ROWS, -1), anchor(COLUMNS * ROWS, -1), masks{{0, 0, 0, {}}} {}

void MapTables::rect(int c0, int c1, int r0, int r1, int k, int L) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            kind[static_cast<std::size_t>(at(c, r))] = k;
            level[static_cast<std::size_t>(at(c, r))] = L;
        }
}

void MapTables::rails(int c0, int c1, int r0, int r1, int piece) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) this->rail[static_cast<std::size_t>(at(c, r))] = piece;
}

void MapTables::gaps(int c0, int c1, int r0, int r1, int zone) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) this->gap[static_cast<std::size_t>(at(c, r))] = zone;
}

void MapTables::blockMask(int c0, int c1, int r0, int r1, int reach) {
    int k = static_cast<int>(masks.size());
    Mask block{1, c0, r0, {}};
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) block.cells.emplace_back(c, r);
    masks.push_back(block);
    anchor[static_cast<std::size_t>(at(c0, r0))] = k;
    for (int r = std::max(0, r0 - reach); r <= r1; ++r)
        for (int c = std::max(0, c0 - reach); c <= c1; ++c) {
            bool behind = r < r0 || c < c0;
            auto i = static_cast<std::size_t>(at(c, r));
            if (behind && mask[i] == -1) mask[i] = k;
        }
}

int MapTables::railMask(int c, int r, int type) {
    int k = static_cast<int>(masks.size());
    Mask segment{type, c, r, {{c, r}}};
    segment.railsOnly = true;
    masks.push_back(segment);
    anchor[static_cast<std::size_t>(at(c, r))] = k;
    return k;
}

int MapTables::compositeMask(int type, int partA, int partB) {
    int k = static_cast<int>(masks.size());
    Mask both{type, 0, 0, {}};
    both.partA = partA;
    both.partB = partB;
    masks.push_back(both);
    return k;
}

void MapTables::followingMask(int type, int c, int r, const std::vector<std::pair<int, int>>& cells,
                              const std::vector<std::pair<int, int>>& on) {
    int k = static_cast<int>(masks.size());
    masks.push_back({type, c, r, cells});
    for (auto [oc, orow] : on) mask[static_cast<std::size_t>(at(oc, orow))] = k;
}

// A park with every riding rule: ramps four ways and their corners, a curb,
// a box, grass, a deck with a drop, a half-pipe, rails flat, high and sloped
// (every rail piece), stairs both ways with a handrail, a bump, a bowl whose
// inside corners turn round, and scenery of every mask type that hides the
// skater: a tower and blocks, two pillars, rails from behind, two trenches.
MapTables MapArt::map0() {
    MapTables m;
    m.rect(30, 33, 12, 15, 27, -1); m.rect(29, 29, 12, 15, 38, -1); m.rect(34, 34, 12, 15, 39, -1);
    m.rect(30, 33, 11, 11, 40, -1); m.rect(30, 33, 16, 16, 41, -1);
    m.rect(29, 29, 11, 11, 44, -1); m.rect(34, 34, 11, 11, 45, -1); m.rect(29, 29, 16, 16, 42, -1);
    m.rect(34, 34, 16, 16, 43, -1);
    m.rect(10, 25, 25, 25, 27, -1); m.rect(40, 45, 24, 26, 27, -2); m.rect(10, 14, 30, 33, 28, 0);
    m.rect(55, 55, 10, 14, 38, -1); m.rect(56, 56, 10, 14, 38, -2); m.rect(57, 57, 10, 14, 38, -3);
    m.rect(58, 62, 10, 14, 27, -3);
    m.rect(70, 75, 30, 35, 27, 2); m.rect(68, 68, 30, 35, 39, 0); m.rect(69, 69, 30, 35, 39, 1);
    m.rect(76, 76, 30, 35, 38, 1); m.rect(77, 77, 30, 35, 38, 0);
    m.rails(10, 20, 40, 40, 0); m.rails(30, 30, 36, 44, 3); m.rails(40, 50, 44, 44, 9); m.rails(55, 55, 36, 46, 6);
    m.rect(59, 59, 40, 42, 38, -1); m.rect(60, 60, 40, 42, 38, -2); m.rect(61, 61, 40, 42, 38, -3);
    m.rect(62, 64, 40, 42, 27, -3);
    m.rect(65, 65, 40, 42, 39, -3); m.rect(66, 66, 40, 42, 39, -2); m.rect(67, 67, 40, 42, 39, -1);
    m.rails(62, 64, 41, 41, 0); m.rails(65, 67, 41, 41, 2); m.rails(68, 69, 41, 41, 0);
    m.rect(30, 33, 50, 53, 27, -1); m.rect(29, 29, 50, 53, 38, -1); m.rect(34, 34, 50, 53, 39, -1);
    m.rect(30, 33, 49, 49, 40, -1); m.rect(30, 33, 54, 54, 41, -1);
    m.rect(29, 29, 49, 49, 44, -1); m.rect(34, 34, 49, 49, 45, -1); m.rect(29, 29, 54, 54, 42, -1);
    m.rect(34, 34, 54, 54, 43, -1);
    m.rails(31, 31, 46, 48, 3); m.rails(31, 31, 49, 49, 5); m.rails(31, 31, 50, 53, 3); m.rails(31, 31, 54, 54, 4);
    m.rails(31, 31, 55, 57, 3);
    m.rect(80, 80, 10, 12, 27, 0); m.rect(81, 81, 10, 12, 54, 1); m.rect(82, 82, 10, 12, 54, 3);
    m.rect(83, 83, 10, 12, 54, 5); m.rect(84, 96, 10, 16, 27, 5);
    m.rails(79, 80, 11, 11, 9); m.rails(81, 83, 11, 11, 2); m.rails(84, 86, 11, 11, 0);
    m.rect(92, 94, 7, 7, 57, 1); m.rect(92, 94, 8, 8, 57, 3); m.rect(92, 94, 9, 9, 57, 5);
    const int ramp[] = {4, 3, 2, 1, 0};
    for (int i = 0; i < 5; ++i) m.rect(84, 96, 17 + i, 17 + i, 40, ramp[i]);
    m.rect(88, 88, 6, 6, 56, 0); m.rect(45, 46, 5, 6, 27, -3);
    // Gap zones: take-off 2k, landing 2k + 1.
    m.gaps(8, 9, 30, 33, 0);    m.gaps(15, 16, 30, 33, 1);  m.gaps(61, 62, 10, 14, 2); m.gaps(64, 66, 10, 14, 3);
    m.gaps(10, 20, 38, 39, 4);  m.gaps(10, 20, 41, 42, 5);  m.gaps(37, 39, 24, 26, 6); m.gaps(46, 48, 24, 26, 7);
    m.gaps(80, 80, 10, 12, 8);  m.gaps(84, 86, 10, 12, 9);  m.gaps(32, 33, 12, 15, 10); m.gaps(36, 38, 12, 15, 11);
    m.gaps(10, 25, 23, 24, 12); m.gaps(10, 25, 26, 27, 13); m.gaps(28, 29, 36, 44, 14); m.gaps(31, 32, 36, 44, 15);
    m.gaps(63, 64, 40, 42, 16); m.gaps(70, 72, 40, 42, 17); m.gaps(92, 94, 6, 6, 18);  m.gaps(92, 94, 10, 11, 19);
    // The tower hides the skater on the cells behind it.
    MapTables::Mask tower{1, 45, 5, {{45, 5}, {46, 5}, {45, 6}, {46, 6}}};
    m.masks.push_back(tower);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{43, 3}, {43, 4}, {43, 5}, {43, 6}, {44, 3}, {44, 4},
                                                        {44, 5}, {45, 3}, {45, 4}, {46, 3}})
        m.mask[static_cast<std::size_t>(m.at(c, r))] = 1;
    m.anchor[static_cast<std::size_t>(m.at(45, 5))] = 1;
    // The high blocks hide the skater behind them too.
    m.blockMask(40, 45, 24, 26, 2);
    m.blockMask(55, 62, 10, 14, 3);
    m.blockMask(59, 67, 40, 42, 3);

    // The handrail over that block starts on the ground and climbs its ramp.
    m.rails(57, 58, 41, 41, 0); m.rails(59, 61, 41, 41, 1);

    // Two fun boxes with high rails: one along y, one along x, each sloping
    // over the box's ramps. A rail hides the skater on its own cell while he
    // is behind it (west of a rail along y, north of one along x); on a ramp
    // the next cell's rail is in front of him too.
    auto funBox = [&](int c0, int r0) {
        m.rect(c0 + 1, c0 + 4, r0 + 1, r0 + 4, 27, -1);
        m.rect(c0, c0, r0 + 1, r0 + 4, 38, -1); m.rect(c0 + 5, c0 + 5, r0 + 1, r0 + 4, 39, -1);
        m.rect(c0 + 1, c0 + 4, r0, r0, 40, -1); m.rect(c0 + 1, c0 + 4, r0 + 5, r0 + 5, 41, -1);
        m.rect(c0, c0, r0, r0, 44, -1); m.rect(c0 + 5, c0 + 5, r0, r0, 45, -1);
        m.rect(c0, c0, r0 + 5, r0 + 5, 42, -1); m.rect(c0 + 5, c0 + 5, r0 + 5, r0 + 5, 43, -1);
    };
    funBox(45, 49);
    m.rails(47, 47, 46, 48, 6); m.rails(47, 47, 49, 49, 8); m.rails(47, 47, 50, 53, 6);
    m.rails(47, 47, 54, 54, 7); m.rails(47, 47, 55, 57, 6);
    std::map<int, int> alongY;
    for (int r = 46; r <= 57; ++r) alongY[r] = m.railMask(47, r, 5);
    for (int r = 46; r <= 57; ++r) {
        bool ramp = r == 49 || r == 54;
        m.mask[static_cast<std::size_t>(m.at(47, r))] = ramp ? m.compositeMask(6, alongY[r], alongY[r + 1]) : alongY[r];
    }
    funBox(62, 50);
    m.rails(59, 61, 52, 52, 9); m.rails(62, 62, 52, 52, 10); m.rails(63, 66, 52, 52, 9);
    m.rails(67, 67, 52, 52, 11); m.rails(68, 70, 52, 52, 9);
    std::map<int, int> alongX;
    for (int c = 59; c <= 70; ++c) alongX[c] = m.railMask(c, 52, 7);
    for (int c = 59; c <= 70; ++c) {
        bool ramp = c == 62 || c == 67;
        m.mask[static_cast<std::size_t>(m.at(c, 52))] = ramp ? m.compositeMask(8, alongX[c], alongX[c + 1]) : alongX[c];
    }

    // A bowl: its inside corners join the walls' ramps the other way round.
    m.rect(81, 86, 47, 52, 27, 1);
    m.rect(81, 86, 46, 46, 41, 0); m.rect(81, 86, 53, 53, 40, 0);
    m.rect(80, 80, 47, 52, 39, 0); m.rect(87, 87, 47, 52, 38, 0);
    m.rect(80, 80, 46, 46, 43, 0); m.rect(87, 87, 46, 46, 42, 0);
    m.rect(80, 80, 53, 53, 45, 0); m.rect(87, 87, 53, 53, 44, 0);

    // Two pillars: behind both at once, the skater is hidden by both.
    m.rect(52, 52, 20, 20, 27, -3); m.rect(51, 51, 21, 21, 27, -3);
    int east = static_cast<int>(m.masks.size());
    m.blockMask(52, 52, 20, 20, 2);
    int south = static_cast<int>(m.masks.size());
    m.blockMask(51, 51, 21, 21, 2);
    int both = m.compositeMask(2, east, south);
    for (auto [c, r] : std::vector<std::pair<int, int>>{{50, 19}, {51, 19}, {50, 20}, {51, 20}})
        m.mask[static_cast<std::size_t>(m.at(c, r))] = both;

    // Two trenches, one along x and one along y: riding in one, the skater's
    // feet go behind its near edge, unless he jumps out above it.
    m.rect(60, 75, 57, 57, 27, 1); m.rect(59, 59, 57, 57, 39, 0); m.rect(76, 76, 57, 57, 38, 0);
    std::vector<std::pair<int, int>> rowTrench, rowEdge;
    for (int c = 60; c <= 75; ++c) rowTrench.emplace_back(c, 57);
    for (int c = 63; c <= 67; ++c) rowEdge.emplace_back(c, 58);
    m.followingMask(3, 64, 57, rowEdge, rowTrench);
    m.rect(92, 92, 30, 44, 27, 1); m.rect(92, 92, 29, 29, 41, 0); m.rect(92, 92, 45, 45, 40, 0);
    std::vector<std::pair<int, int>> columnTrench, columnEdge;
    for (int r = 30; r <= 44; ++r) columnTrench.emplace_back(92, r);
    for (int r = 35; r <= 39; ++r) columnEdge.emplace_back(93, r);
    m.followingMask(4, 92, 37, columnEdge, columnTrench);
    return m;
}

// A street: a long kerb, benches, a grass verge, manual pads and a staircase
// with a handrail down into a sunken square, with a ramp back up.
MapTables MapArt::map1() {
    MapTables m;
    m.rect(10, 60, 20, 20, 27, -1);
    for (int c : {20, 30, 40, 60}) m.rect(c, c + 1, 10, 10, 27, -2);
    m.rect(10, 90, 28, 29, 28, 0);
    m.rect(20, 27, 33, 35, 27, -1);
    m.rect(55, 69, 38, 46, 27, 7);
    m.rect(51, 51, 40, 44, 54, 1); m.rect(52, 52, 40, 44, 54, 3); m.rect(53, 53, 40, 44, 54, 5);
    m.rect(54, 54, 40, 44, 54, 7);
    for (int i = 0; i < 7; ++i) m.rect(70 + i, 70 + i, 38, 46, 38, 6 - i);
    m.rails(49, 50, 42, 42, 9); m.rails(51, 54, 42, 42, 2); m.rails(55, 57, 42, 42, 0);
    m.gaps(20, 40, 26, 27, 0); m.gaps(20, 40, 30, 31, 1);
    m.gaps(49, 50, 40, 44, 2); m.gaps(57, 59, 40, 44, 3);
    m.gaps(20, 40, 18, 19, 4); m.gaps(20, 40, 21, 22, 5);
    m.gaps(18, 19, 10, 10, 6); m.gaps(23, 24, 10, 10, 7);
    for (int c : {20, 30, 40, 60}) m.blockMask(c, c + 1, 10, 10, 2);
    return m;
}

Image MapArt::render(const MapTables& t) {
    Image im(6 * PICTURE_W, 5 * PICTURE_H, BACKGROUND);
    View v{im};
    Map m{t};
    drawCells(v, m, [](int, int) { return true; }, true, true);
    return im;
}

void MapArt::write(DataWriter& out) {
    writeMap(out, 0, map0());
    writeMap(out, 1, map1());
}

}  // namespace sampledata
