/*
 * Draws the skater and board sprite sheets from simple 3D shapes and writes them with the text
 * lists that name their rows. A row name is both data and instruction: the same string goes into a
 * list and is parsed back into a ground, a state and a frame number, which choose a Pose. Pose and
 * heading are turned into points by local() and boardPoint(), drawn as capsules and quads into a
 * depth-buffered Canvas, and outlined by finish(). SkaterArt::write() saves the lists at once but
 * queues each sheet as a job, and runAll() draws and saves those on a few threads. Row order in a
 * list must therefore equal row order in its sheet.
 */
#include "SkaterArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace sampledata {

namespace {

constexpr double PI = 3.14159265358979323846;
// Side of a skater cell in pixels. The canvas anchors (36, 63) and (36, 58) further down are
// positions inside a cell of this size, so they have to change along with it.
constexpr int CELL = 75;
constexpr int BOARD_CELL = 50;
constexpr uint32_t OUTLINE = 0xFF1A1A22;
constexpr uint32_t WHEEL = 0xFFEEE8D0;
constexpr uint32_t TRUCK = 0xFF8C9096;
constexpr uint32_t UNDERSIDE = 0xFF5C4630;

// A point or offset in map units: x and y lie in the map plane, z points up. At canvas scale 1,
// one unit of z is one pixel on screen.
struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// A small z-buffered canvas: the isometric view of map-plane points around
// the skater's position, nearer to the viewer along (1, 1, 1) wins.
class Canvas {
public:
    // (ax, ay) is the pixel where the map origin lands, and scale is pixels per map unit. Depths
    // start at minus infinity, so the first shape to reach a pixel always takes it.
    Canvas(int size, double ax, double ay, double scale)
        : size_(size), ax_(ax), ay_(ay), scale_(scale), image_(size, size),
          depth_(static_cast<std::size_t>(size) * size, -std::numeric_limits<double>::infinity()) {}

    // x runs to the lower right, y to the lower left and z straight up. With anchor (36, 63) and
    // scale 1, the point (10, 0, 0) lands at (46, 68) and (0, 0, 10) at (36, 53).
    void project(V3 p, double& sx, double& sy) const {
        sx = ax_ + (p.x - p.y) * scale_;
        sy = ay_ + ((p.x + p.y) / 2 - p.z) * scale_;
    }
    // Moving along (1, 1, 1) leaves the projected pixel unchanged, so this sum alone orders the
    // points that share a pixel. It is in map units, independent of the scale.
    static double depthOf(V3 p) { return p.x + p.y + p.z; }

    // The one place that writes pixels. Shapes may reach past the cell, as the range test drops
    // what falls outside. At equal depth the later call wins, so draw order matters only for ties.
    void put(int x, int y, double d, uint32_t c) {
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
        auto i = static_cast<std::size_t>(y) * size_ + x;
        if (d < depth_[i]) return;
        depth_[i] = d;
        image_.set(x, y, c);
    }

    // Draws a thick line with round ends by testing each pixel centre of its bounding box against
    // the nearest point of the projected segment. Radius r is in map units. Passing the same point
    // twice gives a ball, which is how wheels, hands and the head are made.
    void capsule(V3 a, V3 b, double r, uint32_t c) {
        double ax, ay, bx, by;
        project(a, ax, ay);
        project(b, bx, by);
        double rs = r * scale_;
        double da = depthOf(a), db = depthOf(b);
        int x0 = static_cast<int>(std::floor(std::min(ax, bx) - rs)), x1 = static_cast<int>(std::ceil(std::max(ax, bx) + rs));
        int y0 = static_cast<int>(std::floor(std::min(ay, by) - rs)), y1 = static_cast<int>(std::ceil(std::max(ay, by) + rs));
        double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5 - ax, py = y + 0.5 - ay;
                // t is the position along the segment, 0 at a and 1 at b, and the clamp makes the
                // round ends. For a ball the length is zero, so t stays 0 instead of dividing by
                // zero.
                double t = len2 > 1e-9 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
                double dx = px - t * vx, dy = py - t * vy;
                double d2 = dx * dx + dy * dy;
                if (d2 > rs * rs) continue;
                // Depth runs from a to b, plus the bulge of the round surface towards the viewer.
                // One unit along the view line adds the square root of 3, about 1.7, to x + y + z;
                // dividing by scale_ turns the pixel bulge back into map units first.
                put(x, y, da + t * (db - da) + std::sqrt(rs * rs - d2) / scale_ * 1.7, c);
            }
    }

    // Fills a flat triangle using barycentric weights, which also blend the corner depths.
    // Dividing by the signed area makes both windings work, so a face is drawn whichever way the
    // board is turned.
    void triangle(V3 a, V3 b, V3 c, uint32_t colour) {
        double p[3][2];
        project(a, p[0][0], p[0][1]);
        project(b, p[1][0], p[1][1]);
        project(c, p[2][0], p[2][1]);
        double d[3] = {depthOf(a), depthOf(b), depthOf(c)};
        double area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]);
        // A triangle seen edge-on has no area to divide by and covers nothing, so it is skipped.
        if (std::fabs(area) < 1e-9) return;
        int x0 = static_cast<int>(std::floor(std::min({p[0][0], p[1][0], p[2][0]})));
        int x1 = static_cast<int>(std::ceil(std::max({p[0][0], p[1][0], p[2][0]})));
        int y0 = static_cast<int>(std::floor(std::min({p[0][1], p[1][1], p[2][1]})));
        int y1 = static_cast<int>(std::ceil(std::max({p[0][1], p[1][1], p[2][1]})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double w0 = ((p[1][0] - px) * (p[2][1] - py) - (p[2][0] - px) * (p[1][1] - py)) / area;
                double w1 = ((p[2][0] - px) * (p[0][1] - py) - (p[0][0] - px) * (p[2][1] - py)) / area;
                double w2 = 1 - w0 - w1;
                // The small tolerance lets pixel centres on an edge count as inside, so the
                // diagonal shared by the two halves of a quad shows no gap.
                if (w0 < -1e-6 || w1 < -1e-6 || w2 < -1e-6) continue;
                // The 0.01 lifts a flat face slightly, so it wins over other surfaces at
                // practically the same depth.
                put(x, y, w0 * d[0] + w1 * d[1] + w2 * d[2] + 0.01, colour);
            }
    }

    // The corners must follow the outline in order, since the quad is cut along the line from a to
    // c. Corners given crosswise would leave part of it unfilled.
    void quad(V3 a, V3 b, V3 c, V3 d, uint32_t colour) {
        triangle(a, b, c, colour);
        triangle(a, c, d, colour);
    }

    Image& image() { return image_; }

private:
    int size_;
    double ax_, ay_, scale_;
    Image image_;
    std::vector<double> depth_;
};

// The board in its own frame: u along the deck (nose +), w across, z up from
// the deck's centre; turned by roll (about u), pitch (nose up +) and yaw.
struct BoardPose {
    V3 centre;
    double yaw = 0, pitch = 0, roll = 0;
    // Colour of the upper face only; the lower face is UNDERSIDE whatever is set here.
    uint32_t deck = SkaterArt::DECK;
};

// Turns a point of the board's frame into a map point. The order is fixed: roll and pitch act in
// the board's own axes, and yaw then turns the tilted board on the map. With pitch 0.28 and no
// roll, the point u = 12 rises by 12 * sin(0.28), about 3.3.
V3 boardPoint(const BoardPose& b, double u, double w, double z) {
    // roll about u
    double cr = std::cos(b.roll), sr = std::sin(b.roll);
    double w1 = w * cr - z * sr, z1 = w * sr + z * cr;
    // pitch about w
    double cp = std::cos(b.pitch), sp = std::sin(b.pitch);
    double u2 = u * cp - z1 * sp, z2 = u * sp + z1 * cp;
    double cy = std::cos(b.yaw), sy = std::sin(b.yaw);
    return {b.centre.x + u2 * cy - w1 * sy, b.centre.y + u2 * sy + w1 * cy, b.centre.z + z2};
}

// Draws both faces of the deck, the trucks and the wheels for any orientation. Nothing here tests
// which side is up: the canvas depth decides, so a flipped board shows its underside and wheels by
// itself.
void drawBoard(Canvas& cv, const BoardPose& b) {
    // Deck in three pieces: tail and nose kick up a little.
    const double us[4] = {-12, -8.5, 8.5, 12};
    // Rise of the deck at each of the four u stations, so the middle piece is flat and the outer
    // two slope up to 1.6.
    const double lift[4] = {1.6, 0, 0, 1.6};
    for (int i = 0; i < 3; ++i) {
        for (double face : {0.6, -0.6}) {
            V3 a = boardPoint(b, us[i], -3.6, lift[i] + face), bb = boardPoint(b, us[i + 1], -3.6, lift[i + 1] + face);
            V3 c = boardPoint(b, us[i + 1], 3.6, lift[i + 1] + face), d = boardPoint(b, us[i], 3.6, lift[i] + face);
            cv.quad(a, bb, c, d, face > 0 ? b.deck : UNDERSIDE);
        }
    }
    for (double u : {-7.5, 7.5}) {
        cv.capsule(boardPoint(b, u, -3, -1.6), boardPoint(b, u, 3, -1.6), 0.9, TRUCK);
        // The wheels reach 2.2 + 1.6 = 3.8 below the deck's centre. That is why a standing board
        // is placed with its centre at z 3.6: its wheels then rest roughly on z 0.
        for (double w : {-3.4, 3.4}) cv.capsule(boardPoint(b, u, w, -2.2), boardPoint(b, u, w, -2.2), 1.6, WHEEL);
    }
}

// What a row's name asks of the figure.
struct Pose {
    // The defaults describe relaxed riding; poseFor() changes only the fields its state needs.
    double crouch = 0.15;      // 0 standing .. 1 deep crouch
    double lean = 0;           // sideways lean toward the chest (+) or back (-)
    double pushFoot = -1;      // < 0: back foot on the deck; else 0..1 along a kick on the ground
    double armsUp = 0.2;       // 0 hanging .. 1 raised
    double twist = 0;          // body turned against the board, radians
    double boardPitch = 0;     // nose up +, radians
    double boardYaw = 0;       // board turned against the travel, radians
    double shift = 0;          // body moved along the board (nose +)
    bool board = true;         // the board is drawn with the rider
    double offBoard = -1;      // >= 0: standing beside the board, 0 on it .. 1 off
    double tuck = 0;           // knees pulled up in the air
    bool dragFoot = false;     // back foot scraping behind
};

// Splits a name into its text and its final digits: "push3" gives head "push" and returns 3.
// Without final digits, head is the whole name and the result is 0. head must be a different
// string from s, because s is still read after head is assigned.
int trailingNumber(const std::string& s, std::string& head) {
    std::size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    head = s.substr(0, i);
    return i < s.size() ? std::stoi(s.substr(i)) : 0;
}

bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
bool ends(const std::string& s, const char* p) {
    std::string q(p);
    return s.size() >= q.size() && s.compare(s.size() - q.size(), q.size(), q) == 0;
}

// Reads strength and side from a name: "ridemedleft" gives -0.6 and "nosehighright" gives 1.0. A
// name with neither side, such as "ridenoriding", gives 0.
double leanOf(const std::string& w) {
    double amount = w.find("high") != std::string::npos ? 1.0 : w.find("med") != std::string::npos ? 0.6
                    : w.find("low") != std::string::npos ? 0.3 : 0.0;
    if (w.find("left") != std::string::npos) return -amount;
    if (w.find("right") != std::string::npos) return amount;
    return 0;
}

// Translates a state name and its frame number into a Pose. The branches run from top to bottom
// and the first match wins. A state that matches none keeps the defaults on the ground, while in
// the air it gets the falling pose.
Pose poseFor(std::string state, int f, bool air) {
    Pose p;
    bool nollie = starts(state, "nol");
    // Nollie ground states share the plain state's pose and differ only by the shift: "nolduck" is
    // handled as "duck". The three air states keep their prefix because the air branch below needs
    // it to tip the board the other way.
    if (nollie && state != "noljump" && state != "nolhang" && state != "nolfall") state = state.substr(3);
    if (nollie) p.shift = 3;
    if (state == "pushhold") {
        p.crouch = 0.3 + 0.1 * f;
        p.armsUp = 0.35;
    } else if (state == "push") {
        // Six frames, 0 to 5, spread the kick evenly over 0..1, so a change in the number of push
        // rows needs a new divisor here.
        p.pushFoot = f / 5.0;
        p.crouch = 0.35;
        p.armsUp = 0.4;
    } else if (state == "pushback") {
        p.pushFoot = 1.0 - 0.5 * f;
        p.crouch = 0.3;
    } else if (state == "pushend") {
        p.crouch = 0.3 - 0.04 * f;
        p.armsUp = 0.35 - 0.05 * f;
    } else if (state == "stance") {
        // Turns the body by 45 degrees per frame, from 45 at frame 0 to 180 at frame 3.
        p.twist = (f + 1) * PI / 4;
        p.crouch = 0.35;
        p.armsUp = 0.5;
    } else if (starts(state, "bslow") || starts(state, "fslow")) {
        bool back = state[0] == 'b';
        // Strength of the board's turn, where 1.0 is 60 degrees. It grows through 0.35, 0.70 and
        // 1.05 on entry, holds at 1.0 in the cycle, and falls through 0.6, 0.4 and 0.2 at the end,
        // so the three sets of rows play as one movement.
        double amount = ends(state, "end") ? 0.6 - 0.2 * f : ends(state, "cycle") ? 1.0 : 0.35 * (f + 1);
        p.boardYaw = (back ? 1 : -1) * amount * PI / 3;
        p.lean = (back ? -0.7 : 0.7) * amount;
        p.crouch = 0.45;
        p.armsUp = 0.6;
        p.dragFoot = back;
    } else if (starts(state, "nose") || starts(state, "tail")) {
        bool nose = state[0] == 'n';
        p.boardPitch = (nose ? -1 : 1) * 0.28;
        p.shift = nose ? 5 : -5;
        p.lean = leanOf(state) * 0.6;
        p.armsUp = 0.8;
        p.crouch = 0.3;
    } else if (state == "land" || state == "landnol") {
        p.crouch = 0.8 - 0.15 * f;
        p.armsUp = 0.7;
    } else if (state == "landend" || state == "landendnol") {
        p.crouch = 0.45 - 0.12 * f;
        p.armsUp = 0.5 - 0.1 * f;
    } else if (starts(state, "ride")) {
        p.lean = leanOf(state);
        p.armsUp = 0.25 + 0.2 * std::fabs(p.lean);
        p.crouch = 0.15 + 0.2 * std::fabs(p.lean);
    } else if (state == "duck") {
        p.crouch = 0.45 + 0.13 * f;
        p.armsUp = 0.3;
    } else if (state == "offdeck") {
        // Runs 0.25, 0.5, 0.75, 1.0, and "ondeck" plays the same positions back from 1.0 to 0.25.
        p.offBoard = (f + 1) / 4.0;
    } else if (state == "ondeck") {
        p.offBoard = 1.0 - f / 4.0;
    } else if (state == "onspot" || state == "ghost") {
        p.offBoard = state == "onspot" ? 1.0 : -1;
        p.crouch = 0;
        p.armsUp = state == "ghost" ? 0.9 : 0.1;
    } else if (air) {
        std::string s = nollie ? state.substr(3) : state;
        if (s == "jump") {
            // The knees come up from 0.4 to 0.7 while the board's pitch eases from 0.35 to 0.175,
            // nose up for a plain jump and nose down for a nollie.
            p.tuck = 0.4 + 0.3 * f;
            p.boardPitch = (nollie ? -1 : 1) * 0.35 * (1 - 0.5 * f);
        } else if (s == "hang") {
            p.tuck = 0.8;
        } else {
            p.tuck = 0.6 - 0.2 * f;
        }
        p.armsUp = 0.9;
        p.crouch = 0.2;
    }
    return p;
}

struct Figure {
    V3 origin;       // map-plane offset of the figure (board contact point)
    double heading;  // travel direction, radians
    double side;     // +1: chest to the right of travel (regular), -1 switch
    // Height of the ground below a point given in the figure's own u and v. The default is level
    // ground.
    std::function<double(double, double)> ground = [](double, double) { return 0.0; };
};

// Places a point given relative to the rider: u along the travel, v towards the chest, z as the
// final height. Multiplying v by side mirrors the rider for switch stance, so no other code needs
// a case for it. yawExtra turns the point further around the origin, as for a twisted torso.
V3 local(const Figure& fg, double u, double v, double z, double yawExtra = 0) {
    double h = fg.heading + yawExtra;
    double vs = v * fg.side;
    V3 p{fg.origin.x + u * std::cos(h) - vs * std::sin(h), fg.origin.y + u * std::sin(h) + vs * std::cos(h), z};
    return p;
}

// Builds the joints from the feet upward, then draws the limbs between them. onBoard only sets the
// standing height; the board itself is drawn by the caller into the same canvas, and depth sorts
// out which covers which.
void drawRider(Canvas& cv, const Figure& fg, const Pose& p, bool onBoard) {
    double deckTop = onBoard ? 4.4 : 0.0;
    double off = p.offBoard >= 0 ? p.offBoard : 0.0;
    double offV = -11 * off;  // steps off to the heel side
    // While stepping off, the feet sink from deck height to the ground as they move sideways: at
    // off = 0.5 they stand at 2.2 and are 5.5 towards the heels.
    if (p.offBoard >= 0) deckTop = 4.4 * (1 - off);
    double crouch = std::clamp(p.crouch + p.tuck * 0.6, 0.0, 1.0);
    // Legs shorten from 20 when standing to 11 in a full crouch. With the default crouch of 0.15
    // they are 18.65, which puts the hip at 4.4 + 18.65 + 2 = 25.05.
    double legLen = 20 * (1 - 0.45 * crouch);
    double hipZ = deckTop + legLen + 2;
    double tuckLift = p.tuck * 5;
    double lean = p.lean * 4;
    double twist = p.twist;
    auto g = [&](double u, double v) { return fg.ground(u, v); };

    // Feet: front foot on the nose bolts, back foot on the tail bolts or kicking.
    V3 frontFoot = local(fg, 6.5 + p.shift * 0.3, offV, deckTop + tuckLift + g(6.5, offV));
    // Each foot takes the ground height at its own spot. Facing straight down a slope, the front
    // foot is 3.25 lower and the back foot 3.25 higher than on level ground, before any shift.
    V3 backFoot = local(fg, -6.5 + p.shift * 0.3, offV, deckTop + tuckLift + g(-6.5, offV));
    if (p.pushFoot >= 0) {
        // The sine makes one sweep out of the 0..1 progress. At both ends the foot is near the
        // board at u -4 and height 3.8; halfway it is furthest back, at u -18, and lowest, at 0.8.
        double k = std::sin(p.pushFoot * PI);
        backFoot = local(fg, -4 - 14 * k, -3 - 2 * k, 0.8 + 3 * (1 - k) + g(-4 - 14 * k, -3));
    }
    if (p.dragFoot) backFoot = local(fg, -15, -2, 0.8 + g(-15, -2));
    V3 hip = local(fg, p.shift * 0.6, -1 + lean * 0.5 + offV, hipZ + g(0, 0), twist * 0.3);
    double torso = 14;
    // The lean grows with height: a full lean of 1 moves the hip by 2 and the neck by 6. Twist
    // acts fully here but only by 0.3 at the hip, so the body winds up along its length.
    V3 neck = local(fg, p.shift, -0.5 + lean * 1.5 + crouch * 3 + offV, hipZ + torso * (1 - 0.15 * crouch) + g(0, 0), twist);
    V3 head = neck + V3{0, 0, 5.2};
    auto knee = [&](V3 foot, double u) {
        V3 k = (foot + hip) * 0.5;
        V3 fwd = local(fg, u * 0.25, 3.5 * crouch + 1, 0, twist * 0.3);
        // local() returns a position that includes the origin. Taking the origin off leaves a pure
        // direction, which can be added to the knee's midpoint; the knee bends further towards the
        // chest as the crouch deepens.
        fwd.x -= fg.origin.x;
        fwd.y -= fg.origin.y;
        return k + V3{fwd.x, fwd.y, 0.5};
    };
    V3 frontKnee = knee(frontFoot, 1), backKnee = knee(backFoot, -1);
    // Shoulders lie along the board: the rider stands side-on.
    V3 sF = local(fg, 4.5 + p.shift, -0.5 + lean * 1.5 + crouch * 3 + offV, 0, twist);
    V3 sB = local(fg, -4.5 + p.shift, -0.5 + lean * 1.5 + crouch * 3 + offV, 0, twist);
    // The shoulders were placed with z 0, so their height is set here from the neck. The hands and
    // elbows below are derived from it and must come after.
    sF.z = sB.z = neck.z - 1.5;
    double arm = p.armsUp;
    V3 hF = local(fg, 12 + p.shift, 1 + offV + lean, 0, twist);
    V3 hB = local(fg, -12 + p.shift, 1 + offV + lean, 0, twist);
    // Hands hang 9 below the shoulders at armsUp 0, are level with them at 0.75 and reach 3 above
    // them at 1.
    hF.z = sF.z - 9 + 12 * arm;
    hB.z = sB.z - 9 + 12 * arm;
    V3 eF = (sF + hF) * 0.5 + V3{0, 0, -1.5};
    V3 eB = (sB + hB) * 0.5 + V3{0, 0, -1.5};

    using C = SkaterArt;
    // Trousers end at the ankle; the shoe reaches out toward the toe edge.
    V3 toe = local(fg, 0, 3.2, 0, 0);
    toe.x -= fg.origin.x;
    toe.y -= fg.origin.y;
    for (auto [foot, kneeAt] : {std::pair{frontFoot, frontKnee}, std::pair{backFoot, backKnee}}) {
        V3 ankle = foot + V3{0, 0, 2.6};
        cv.capsule(ankle, kneeAt, 2.2, C::PANTS);
        cv.capsule(foot + V3{-toe.x * 0.3, -toe.y * 0.3, 0.9}, foot + V3{toe.x, toe.y, 0.9}, 2.0, C::SHOES);
    }
    cv.capsule(frontKnee, hip, 2.6, C::PANTS);
    cv.capsule(backKnee, hip, 2.6, C::PANTS);
    cv.capsule(hip + V3{0, 0, 1}, neck + V3{0, 0, -2}, 4.2, C::SHIRT);
    cv.capsule(sF, eF, 1.7, C::SHIRT);
    cv.capsule(sB, eB, 1.7, C::SHIRT);
    cv.capsule(eF, hF, 1.4, C::SKIN);
    cv.capsule(eB, hB, 1.4, C::SKIN);
    cv.capsule(hF, hF, 1.7, C::SKIN);
    cv.capsule(hB, hB, 1.7, C::SKIN);
    cv.capsule(neck, head, 1.5, C::SKIN);
    cv.capsule(head, head, 3.9, C::SKIN);
    // The hair is a slightly smaller ball set 1.6 higher. Its depth beats the head's on the upper
    // part and loses on the lower part, which leaves the face showing.
    cv.capsule(head + V3{0, 0, 1.6}, head + V3{0, 0, 1.6}, 3.7, C::HAIR);
}

// Ground prefix "trans_<dir>_": the board lies on a slope of one level per cell.
double downhillOf(const std::string& ground) {
    if (ground == "trans_down_") return PI / 2;
    if (ground == "trans_up_") return -PI / 2;
    if (ground == "trans_left_") return PI;
    if (ground == "trans_right_") return 0;
    // NaN stands for level ground, since 0 is a real direction here. Callers have to test with
    // std::isnan, as NaN compares unequal even to itself.
    return std::numeric_limits<double>::quiet_NaN();
}

// Called once, after all shapes are drawn, so the outline is made from the complete picture. The
// image is returned as a copy, because the canvas belongs to the caller and ends with it.
Image finish(Canvas& cv) {
    cv.image().outline(OUTLINE);
    return cv.image();
}

}  // namespace

// Draws one cell of a master sheet. direction counts steps of 11.25 degrees, starting along the
// map's +x axis, which points to the lower right on screen.
Image SkaterArt::frame(const std::string& row, int direction, bool switchStance) {
    static const char* const GROUNDS[] = {"flat_none_", "trans_down_", "trans_left_", "trans_right_", "trans_up_",
                                          "air_none_",  "air_board_",  "air_flip_",   "air_heel_"};
    std::string ground, rest = row;
    for (const char* g : GROUNDS)
        if (starts(row, g)) {
            // No prefix in the list begins another, so at most one matches. With none, the whole
            // row name is taken as the state and the ground counts as level.
            ground = g;
            rest = row.substr(ground.size());
        }
    std::string state;
    int f = trailingNumber(rest, state);
    bool air = starts(ground, "air_");
    Pose p = poseFor(state, f, air);
    // In these three groups the rider is drawn alone and his feet are measured from height 0
    // instead of the deck's top. "air_none_" rows keep the board under him.
    if (ground == "air_board_" || ground == "air_flip_" || ground == "air_heel_") p.board = false;

    Canvas cv(CELL, 36, 63, 1.0);
    Figure fg{{0, 0, 0}, direction * PI / 16, switchStance ? -1.0 : 1.0};
    double downhill = downhillOf(ground);
    if (!std::isnan(downhill)) {
        // Height along the map plane: falls half a pixel per pixel downhill.
        double dx = std::cos(downhill), dy = std::sin(downhill);
        // The function is stored inside fg and refers back to fg for its heading and side, so it
        // holds only while this very object is alive. A point 10 units downhill comes out at
        // height -5.
        fg.ground = [&fg, dx, dy](double u, double v) {
            V3 w = local(fg, u, v, 0);
            return -0.5 * (w.x * dx + w.y * dy);
        };
    }
    if (p.board) {
        BoardPose b;
        b.yaw = fg.heading + p.boardYaw;
        b.pitch = p.boardPitch;
        b.centre = {0, 0, 3.6};
        if (!std::isnan(downhill)) {
            double rel = downhill - b.yaw;
            // Tips the nose to follow the ground, added to whatever pitch the pose has. Heading
            // straight downhill gives -atan(0.5), about -0.46 radians; uphill gives the same
            // upwards, and across the slope it is 0.
            b.pitch += std::atan(0.5 * std::cos(rel)) * -1;
            b.roll = std::atan(0.5 * std::sin(rel));
        }
        // Raises a board tipped by the pose, leaving the slope's own tilt out. At pitch 0.28 an
        // end of the deck drops about 3.3 and the centre is lifted by half of that, about 1.66.
        if (p.boardPitch > 0) b.centre.z += 12 * std::sin(p.boardPitch) * 0.5;
        if (p.boardPitch < 0) b.centre.z += 12 * std::sin(-p.boardPitch) * 0.5;
        drawBoard(cv, b);
    }
    drawRider(cv, fg, p, p.board);
    return finish(cv);
}

// Canvas size, anchor and map scale grow by the same factor, so this is the regular-stance riding
// figure with finer pixels. scale must be above zero, as capsule() divides by it.
Image SkaterArt::portrait(int direction, int scale) {
    Canvas cv(CELL * scale, 36.0 * scale, 63.0 * scale, scale);
    Figure fg{{0, 0, 0}, direction * PI / 16, 1.0};
    BoardPose b;
    b.yaw = fg.heading;
    b.centre = {0, 0, 3.6};
    drawBoard(cv, b);
    Pose p;
    p.armsUp = 0.3;
    drawRider(cv, fg, p, true);
    return finish(cv);
}

namespace {

// The game draws a flipping board 1.3 times its cell size, with the cell's
// corner 11 pixels left of the rider's feet (8.5 cell pixels): drawn smaller
// and round that point, it matches the board he rides and flips under his feet.
Image boardCell(int roll, int pitchRow, int facing) {
    Canvas cv(BOARD_CELL, 8.5, 22, 1 / 1.3);
    BoardPose b;
    b.yaw = facing * PI / 16;
    // One full roll takes 20 steps of 18 degrees, so the step after 19 would be step 0 again and
    // the cells can loop.
    b.roll = roll * 2 * PI / 20;
    // Row 3 is level; row 0 has the nose up by 0.66 radians and row 6 has it down by as much.
    b.pitch = (3 - pitchRow) * 0.22;
    b.centre = {0, 0, 0};
    drawBoard(cv, b);
    return finish(cv);
}

// A grind: the board along or across the rail, tilted by the grind's name.
Image grindCell(const std::string& rowName, const std::string& column) {
    // rowName: "<reg|swi>_<fl|tu|td><back|down|front|up>_<bs|fs>_"
    bool swi = starts(rowName, "swi");
    // The fields are cut by position: "reg_flback_bs_" gives slope "fl" from characters 4 and 5,
    // and side "back" up to the next underscore. The name's layout, including the final underscore
    // that "_fs_" relies on, must match the one built in SkaterArt::write().
    std::string slope = rowName.substr(4, 2);
    std::string rest = rowName.substr(6);
    std::string side = rest.substr(0, rest.find('_'));
    bool fs = rowName.find("_fs_") != std::string::npos;
    // Drops the frame digit at the end of the column, so "fifty0" becomes "fifty". A name that
    // matches no test below keeps yaw and pitch at 0, with the board straight along the rail.
    std::string name = column.substr(0, column.size() - 1);

    // Rails across y are ridden along y; rails across x along x.
    double heading = (side == "front" || side == "back") ? PI / 2 : 0.0;
    // These two sides are travelled in the opposite direction, so the four headings are down 0,
    // front 90, up 180 and back 270 degrees.
    if (side == "back" || side == "up") heading += PI;
    double yaw = 0, pitch = 0;
    if (name == "board" || name == "lip" || name == "blunt" || name == "noseblunt") yaw = PI / 2 * (name == "lip" ? -1 : 1);
    if (name == "nose" || name == "tail") yaw = PI / 2;
    if (name == "blunt" || name == "tail") pitch = 0.3;
    if (name == "noseblunt" || name == "nose") pitch = -0.3;
    if (name == "fiveo") pitch = 0.25;
    if (name == "nosegrind") pitch = -0.25;
    if (name == "crook" || name == "overcrook") {
        yaw = 0.35;
        pitch = -0.22;
    }
    if (name == "salad" || name == "oversalad") {
        yaw = -0.35;
        pitch = 0.22;
    }
    if (name == "smith" || name == "feeble") {
        yaw = 0.3 * (name == "smith" ? 1 : -1);
        pitch = 0.3;
    }
    if (name == "willy" || name == "sucy") {
        yaw = 0.3 * (name == "willy" ? 1 : -1);
        pitch = -0.3;
    }
    // The rail's slope is added to the trick's own tilt: a smith on "tu" ends at 0.3 + 0.3 = 0.6.
    if (slope == "tu") pitch += 0.3;
    if (slope == "td") pitch -= 0.3;
    // Has to come after all the names have set yaw, as it mirrors the result. The pitch stays as
    // it is.
    if (fs) yaw = -yaw;

    Canvas cv(CELL, 36, 63, 1.0);
    Figure fg{{0, 0, 0}, heading, swi ? -1.0 : 1.0};
    BoardPose b;
    b.yaw = heading + yaw;
    b.pitch = pitch;
    b.centre = {0, 0, 3.6};
    drawBoard(cv, b);
    Pose p;
    p.crouch = 0.4;
    p.armsUp = 0.75;
    p.lean = fs ? 0.5 : -0.5;
    p.boardYaw = yaw;
    Figure body = fg;
    // The rider turns only half as far as the board: across the rail at 90 degrees, he stands
    // turned by 45.
    body.heading = heading + yaw * 0.5;
    drawRider(cv, body, p, true);
    return finish(cv);
}

// A bail: falling through the air, or lying and sliding after the touch-down.
Image bailCell(const std::string& row, int dir8) {
    std::string name;
    int f = trailingNumber(row, name);
    bool air = starts(row, "air_");
    bool front = row.find("_front_") != std::string::npos;
    double heading = dir8 * PI / 4;
    double fall = front ? 1 : -1;
    // The anchor is 5 pixels higher than in frame(), which leaves more room below it for a body
    // stretched out towards the viewer.
    Canvas cv(CELL, 36, 58, 1.0);
    Figure fg{{0, 0, 0}, heading, 1.0};
    auto at = [&](double u, double v, double z) { return local(fg, u, v, z); };
    BoardPose b;
    // The creator does not recolour the deck in bail frames: keep it off the palette.
    b.deck = 0xFFD5AD30;
    if (air) {
        // The board drifts back and upward as the fall goes on, rolling a quarter turn per frame.
        b.centre = at(-8 - 2 * f, -6, 6 + 2 * f);
        b.yaw = heading + f * 0.6;
        b.roll = f * PI / 2;
    } else {
        b.centre = at(-16 + std::min(f, 3) * 2, -9, 1.8);
        b.yaw = heading + 0.5;
        // Half a roll lays the board on its deck with the wheels up.
        b.roll = PI;
    }
    drawBoard(cv, b);
    using C = SkaterArt;
    // tilt trades height for length: as it goes from 0.5 at the first air frame to 1.0 at the
    // third, the terms in 1 - tilt vanish and head and feet spread to their full distance along v.
    // fall decides which side the head goes to, and the feet go to the other.
    double tilt = air ? 0.5 + 0.25 * f : 1.0;  // 1: lying flat
    double baseZ = air ? 10 - 2 * f : 2.2;
    // On the ground the body lies 9, 6, 3 and then 0 units ahead of the origin; the limit of 3
    // keeps later frames at rest.
    double slide = air ? 0 : (3 - std::min(f, 3)) * 3;
    V3 hip = at(slide, 0, baseZ + 12 * (1 - tilt));
    V3 neck = at(slide, fall * 14 * tilt, baseZ + 12 * (1 - tilt) + 14 * (1 - tilt) + 1);
    V3 head = at(slide, fall * 19 * tilt, neck.z + 4 * (1 - tilt) + 1.5);
    V3 footA = at(slide + 6, -fall * 14 * tilt, baseZ + 1 + (air ? 4 : 0));
    V3 footB = at(slide - 6, -fall * 12 * tilt, baseZ + 1 + (air ? 7 : 0));
    V3 handA = at(slide + 10, fall * 12 * tilt, neck.z + (air ? 5 : -0.5));
    V3 handB = at(slide - 10, fall * 10 * tilt, neck.z + (air ? 7 : -0.5));
    cv.capsule(footA, hip, 2.5, C::PANTS);
    cv.capsule(footB, hip, 2.5, C::PANTS);
    cv.capsule(footA, footA, 2.2, C::SHOES);
    cv.capsule(footB, footB, 2.2, C::SHOES);
    cv.capsule(hip, neck, 4.0, C::SHIRT);
    cv.capsule(neck, handA, 1.5, C::SHIRT);
    cv.capsule(neck, handB, 1.5, C::SHIRT);
    cv.capsule(handA, handA, 1.7, C::SKIN);
    cv.capsule(handB, handB, 1.7, C::SKIN);
    cv.capsule(head, head, 3.9, C::SKIN);
    cv.capsule(head + at(0, fall * 1.5, 0) + V3{0, 0, 1.2} + V3{-fg.origin.x, -fg.origin.y, 0}, head, 3.6, C::HAIR);
    cv.capsule(head, head, 3.3, C::SKIN);
    return finish(cv);
}

// Lists the ground rows in the order they appear in text file and sheet. poseFor() must know each
// state name, and the counts must fit its formulas. Level ground gives 89 rows and a slope 75,
// because ducking is shorter there and the steps off and on the board are left out.
std::vector<std::string> rowsFor(const std::string& ground, bool flat) {
    std::vector<std::string> rows;
    auto add = [&](const std::string& state, int n) {
        for (int f = 0; f < n; ++f) rows.push_back(ground + state + std::to_string(f));
    };
    add("pushhold", 4);
    add("push", 6);
    add("pushback", 2);
    add("pushend", 5);
    add("stance", 4);
    for (const char* s : {"bslow", "bslowcycle", "bslowend", "fslow", "fslowcycle", "fslowend"}) add(s, 3);
    for (const char* s : {"noseride", "nosemedleft", "nosemedright", "nosehighleft", "nosehighright", "tailride",
                          "tailmedleft", "tailmedright", "tailhighleft", "tailhighright"})
        add(s, 1);
    add("land", 3);
    add("landend", 3);
    for (const char* r : {"ride", "nolride"})
        for (const char* l : {"lowleft", "medleft", "highleft", "noriding", "lowright", "medright", "highright"})
            add(std::string(r) + l, 1);
    add("duck", flat ? 5 : 3);
    add("nolduck", flat ? 5 : 3);
    if (flat) {
        add("offdeck", 4);
        add("ondeck", 4);
        add("onspot", 1);
        add("ghost", 1);
    }
    return rows;
}

// Gives 14 rows, or 8 for a flip group, which has no falling rows.
std::vector<std::string> airRows(const std::string& ground, bool flip) {
    std::vector<std::string> rows;
    auto add = [&](const std::string& state, int n) {
        for (int f = 0; f < n; ++f) rows.push_back(ground + state + std::to_string(f));
    };
    add("jump", 2);
    add("hang", 2);
    if (!flip) add("fall", 3);
    add("noljump", 2);
    add("nolhang", 2);
    if (!flip) add("nolfall", 3);
    return rows;
}

std::vector<std::vector<std::string>> split(const std::vector<std::string>& rows, int parts) {
    std::vector<std::vector<std::string>> out;
    std::size_t n = rows.size(), start = 0;
    for (int i = 0; i < parts; ++i) {
        // Takes the rounded-up share of what is left, so sizes differ by one at most and no row is
        // lost: 89 rows in 3 parts give 30, 30 and 29. parts must be at least 1.
        std::size_t end = start + (n - start + (parts - i) - 1) / (parts - i);
        out.emplace_back(rows.begin() + static_cast<long>(start), rows.begin() + static_cast<long>(end));
        start = end;
    }
    return out;
}

// File names matched by index with the lists from SkaterArt::masterLists(): 3 flat, 2 for each of
// the four slopes and 2 for the air make 13. A change to order or number there has to be repeated
// here.
const char* const MASTER_NAMES[] = {"flat_1",  "flat_2",  "flat_3", "down_1", "down_2", "left_1", "left_2",
                                    "right_1", "right_2", "up_1",   "up_2",   "air_1",  "air_2"};

// Runs all jobs and returns when the last one is finished. Jobs run side by side in no fixed
// order, so none may depend on another, and none may let an exception out, since that would end
// the program from inside a std::thread.
void runAll(std::vector<std::function<void()>>& jobs) {
    // hardware_concurrency() may return 0 when the count is unknown; the outer max still gives one
    // thread.
    unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    std::size_t next = 0;
    std::mutex m;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back([&] {
            for (;;) {
                std::size_t i;
                {
                    // The lock covers only the taking of an index, so each job is handed out once
                    // and the drawing itself runs in parallel.
                    std::lock_guard<std::mutex> lock(m);
                    if (next >= jobs.size()) return;
                    i = next++;
                }
                jobs[i]();
            }
        });
    for (auto& th : pool) th.join();
}

}  // namespace

// The ground order used here, flat, down, left, right, up, then air, is the one MASTER_NAMES
// follows. The air rows of all four groups are joined before they are split, so one sheet can hold
// rows of different groups.
std::vector<std::vector<std::string>> SkaterArt::masterLists() {
    std::vector<std::vector<std::string>> lists;
    for (auto& part : split(rowsFor("flat_none_", true), 3)) lists.push_back(part);
    for (const char* g : {"trans_down_", "trans_left_", "trans_right_", "trans_up_"})
        for (auto& part : split(rowsFor(g, false), 2)) lists.push_back(part);
    std::vector<std::string> air;
    for (const char* g : {"air_none_", "air_board_"})
        for (auto& r : airRows(g, false)) air.push_back(r);
    for (const char* g : {"air_flip_", "air_heel_"})
        for (auto& r : airRows(g, true)) air.push_back(r);
    for (auto& part : split(air, 2)) lists.push_back(part);
    return lists;
}

void SkaterArt::write(DataWriter& out) {
    auto lists = masterLists();
    std::vector<std::string> master, reg, swi;
    std::vector<std::function<void()>> jobs;
    // The jobs hold this by reference, so it has to outlive them; runAll() at the end of this
    // function sees to that by joining its threads. It is called from several threads at once, so
    // out.png() has to allow that.
    auto save = [&out](const std::string& path, const Image& img) { out.png(path, img); };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::string name = MASTER_NAMES[i];
        master.push_back("animtext/" + name + ".txt");
        reg.push_back("anim/reg_" + name + ".png");
        swi.push_back("anim/swi_" + name + ".png");
        out.lines("assets/data/animtext/" + name + ".txt", lists[i]);
        for (bool sw : {false, true}) {
            // back() is the name pushed just above, so both stances have to be pushed before this
            // loop.
            std::string path = "assets/data/" + (sw ? swi : reg).back();
            const auto& rows = lists[i];
            // path, rows and sw are copied into the job because it runs long after this loop has
            // moved on.
            jobs.emplace_back([&save, path, rows, sw] {
                // One column for each of the 32 directions and one row for each name: a list of 30
                // rows makes a sheet of 2400 by 2250 pixels.
                Image sheet(32 * CELL, static_cast<int>(rows.size()) * CELL);
                for (std::size_t r = 0; r < rows.size(); ++r)
                    for (int d = 0; d < 32; ++d) sheet.blit(frame(rows[r], d, sw), d * CELL, static_cast<int>(r) * CELL, false);
                save(path, sheet);
            });
        }
    }
    out.lines("assets/data/animtext/master.txt", master);
    out.lines("assets/data/animtext/img_reg.txt", reg);
    out.lines("assets/data/animtext/img_swi.txt", swi);

    std::vector<std::string> nolland;
    for (const char* g : {"flat_none_", "trans_down_", "trans_left_", "trans_right_", "trans_up_"})
        for (const char* s : {"landnol", "landendnol"})
            for (int f = 0; f < 3; ++f) nolland.push_back(std::string(g) + s + std::to_string(f));
    out.lines("assets/data/animtext/anim_nolland.txt", nolland);
    // These nollie landings are drawn in switch stance only and have their own sheet; rowsFor()
    // does not list them.
    jobs.emplace_back([&save, nolland] {
        Image sheet(32 * CELL, static_cast<int>(nolland.size()) * CELL);
        for (std::size_t r = 0; r < nolland.size(); ++r)
            for (int d = 0; d < 32; ++d) sheet.blit(frame(nolland[r], d, true), d * CELL, static_cast<int>(r) * CELL, false);
        save("assets/data/anim/anim_nolland.png", sheet);
    });

    std::vector<std::string> grindRows, grindColumns = {"board0", "blunt0",  "nose0",      "lip0",  "tail0",  "noseblunt0",
                                                         "fifty0", "fiveo0",  "nosegrind0", "salad0", "oversalad0", "crook0",
                                                         "overcrook0", "smith0", "feeble0", "willy0", "sucy0"};
    // Gives 2 * 3 * 4 * 2 = 48 rows, against 17 columns of grind names. The nesting order fixes
    // the sheet's row order.
    for (const char* st : {"reg", "swi"})
        for (const char* sl : {"fl", "tu", "td"})
            for (const char* side : {"back", "down", "front", "up"})
                for (const char* bf : {"bs", "fs"})
                    grindRows.push_back(std::string(st) + "_" + sl + side + "_" + bf + "_");
    out.lines("assets/data/animtext/anim_grind_all.txt", grindRows);
    out.lines("assets/data/animtext/anim_grind1.txt", grindColumns);
    jobs.emplace_back([&save, grindRows, grindColumns] {
        Image sheet(static_cast<int>(grindColumns.size()) * CELL, static_cast<int>(grindRows.size()) * CELL);
        for (std::size_t r = 0; r < grindRows.size(); ++r)
            for (std::size_t c = 0; c < grindColumns.size(); ++c)
                sheet.blit(grindCell(grindRows[r], grindColumns[c]), static_cast<int>(c) * CELL, static_cast<int>(r) * CELL,
                           false);
        save("assets/data/anim/allgrind2.png", sheet);
    });

    std::vector<std::string> boards;
    for (int b = 0; b < 32; ++b) boards.push_back("board_d" + std::to_string(b));
    out.lines("assets/data/animtext/anim_board.txt", boards);
    for (int b = 0; b < 32; ++b)
        jobs.emplace_back([&save, b] {
            // One sheet for each facing: columns are the 20 roll steps and rows the 7 pitch steps,
            // 1000 by 350 pixels.
            Image sheet(20 * BOARD_CELL, 7 * BOARD_CELL);
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 20; ++c) sheet.blit(boardCell(c, r, b), c * BOARD_CELL, r * BOARD_CELL, false);
            save("assets/data/board/board_d" + std::to_string(b) + ".png", sheet);
        });

    std::vector<std::string> bails;
    for (const char* speed : {"air", "fast", "med", "slow", "stop"})
        for (const char* side : {"front", "back"})
            for (int f = 0; f < 4; ++f) bails.push_back(std::string(speed) + "_" + side + "_bail" + std::to_string(f));
    out.lines("assets/data/animtext/anim_bail.txt", bails);
    jobs.emplace_back([&save, bails] {
        // Bails have 8 directions instead of 32, and 5 * 2 * 4 = 40 rows.
        Image sheet(8 * CELL, static_cast<int>(bails.size()) * CELL);
        for (std::size_t r = 0; r < bails.size(); ++r)
            for (int d = 0; d < 8; ++d) sheet.blit(bailCell(bails[r], d), d * CELL, static_cast<int>(r) * CELL, false);
        save("assets/data/anim/bail_all.png", sheet);
    });

    // Up to here only text files have been written. The images are drawn and saved during this
    // call, so it must stay last and inside the lifetime of save and out.
    runAll(jobs);
}

}  // namespace sampledata
