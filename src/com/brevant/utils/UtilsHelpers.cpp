/*
 * Holds the shared static values and the helpers for geometry, colours, arrays, maps, display
 * trees, sound and time. resetStatics has to run before the statics are used, as their definitions
 * leave numbers at zero and references null. The position helpers read x and y by name, compute in
 * doubles and write both back through setXY; anchorTo and stepTowards use the shared point on the
 * way. Array searches compare through same, and the map helpers walk their argument through
 * eachValue. describeHelpers publishes the statics and methods under their script names.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "com/brevant/models/actor/Collision.h"
#include "platform/geom/GeomValues.h"
#include "com/brevant/utils/Utils.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/system/FrameClock.h"
#include "runtime/TextError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"

namespace com::brevant::utils {

using platform::display::DisplayObjectContainer;

// Pi to thirteen decimals, as the factors were always taken.
const int Utils::INTEGER_MAX = 100000000;
// Slightly below the largest double, so it is not equal to the limit the standard library gives.
const double Utils::NUMBER_MAX_VALUE = 1.79769313486231e+308;
// The value needs the top bit, so as an int it is -16777216: opaque black sorts below 0.
const int Utils::blackColor = static_cast<int>(0xFF000000u);
// Multiply radians by DEG to get degrees, and degrees by RAD to get radians.
const double Utils::DEG = 180 / 3.1415926535897;
const double Utils::RAD = 3.1415926535897 / 180;
double Utils::rate;
platform::geom::Point Utils::camera;
double Utils::volume;
double Utils::pan;
platform::media::SoundTransform Utils::soundTransform;
double Utils::time;
int Utils::seed;
rt::Ref<rt::StringMap> Utils::bitmap;
platform::geom::Point Utils::point;
platform::geom::Point Utils::point2;
platform::geom::Point Utils::zero;
platform::geom::Rectangle Utils::rect;
platform::geom::Matrix Utils::matrix;
std::shared_ptr<platform::display::Sprite> Utils::sprite;
rt::Ref<models::actor::Collision> Utils::collision;
int Utils::width;
int Utils::height;
double Utils::elapsed;
rt::Dynamic Utils::bounds;
rt::Dynamic Utils::stage;
double Utils::updateTime;
double Utils::renderTime;
double Utils::gameTime;
double Utils::flashTime;
int Utils::getSeed;

// The one place that says where every changeable static starts; the engine's reset
// (also run at start-up among the static initialisers) calls it.
void Utils::resetStatics() {
    rate = 1;
    camera = platform::geom::Point(0, 0);
    volume = 1;
    pan = 0;
    soundTransform = platform::media::SoundTransform(1, 0);
    time = 0;
    seed = 0;
    // A new map rather than an emptied one: code that kept the earlier reference goes on seeing
    // the old entries. The same holds for sprite and collision below.
    bitmap = rt::StringMap::make();
    // Points are values, so the three get equal coordinates but stay independent of one another.
    point = point2 = zero = platform::geom::Point(0, 0);
    rect = platform::geom::Rectangle();
    matrix = platform::geom::Matrix();
    sprite = std::make_shared<platform::display::Sprite>();
    collision = std::make_shared<models::actor::Collision>();
    width = height = getSeed = 0;
    elapsed = updateTime = renderTime = gameTime = flashTime = 0;
    bounds = stage = rt::Dynamic();
}

namespace {

double getX(const rt::Dynamic& o) { return rt::getProperty(o, "x").toNumber(); }
double getY(const rt::Dynamic& o) { return rt::getProperty(o, "y").toNumber(); }
void setXY(const rt::Dynamic& o, double x, double y) {
    rt::setProperty(o, "x", x);
    rt::setProperty(o, "y", y);
}

bool same(const rt::Dynamic& a, const rt::Dynamic& b) { return a == b; }

// Calls f(key, value) for each entry of a string, integer or object map, with the key wrapped as a
// dynamic value. A value of none of these kinds gets no calls, which is why the helpers built on
// this answer false, 0 or an empty collection for it. There is no way to stop early.
template <class F>
void eachValue(const rt::Dynamic& map, F&& f) {
    if (auto m = map.stringMap()) {
        for (const auto& [k, v] : m->entries()) f(rt::Dynamic(k), v);
    } else if (auto m = map.intMap()) {
        for (const auto& [k, v] : m->entries()) f(rt::Dynamic(k), v);
    } else if (auto m = map.objectMap()) {
        for (const auto& e : m->entries()) f(e.first, e.second);
    }
}

}  // namespace

// --- numbers and angles ---

int Utils::sign(double value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Stops at the target instead of passing it: from 8 towards 10 by 5 gives 10, and so does 12
// towards 10 by 5. amount should not be negative, since that moves the value away.
double Utils::approach(double value, double target, double amount) {
    return value < target ? std::min(value + amount, target) : std::max(value - amount, target);
}

// t is not limited, so values outside 0..1 run past a or b: lerp(10, 20, 1.5) is 25.
double Utils::lerp(double a, double b, double t) { return a + (b - a) * t; }

// The bounds may come in either order. With min = 10 and max = 0 the second return applies, and 12
// becomes 10 while 5 stays. scaleClamp relies on this for falling target ranges.
double Utils::clamp(double value, double min, double max) {
    if (max > min) return value < min ? min : value > max ? max : value;
    return value < max ? max : value > min ? min : value;
}

// Maps min..max onto min2..max2 in a straight line: scale(5, 0, 10, 100, 200) is 150. min and max
// must differ, because their difference is the divisor.
double Utils::scale(double value, double min, double max, double min2, double max2) {
    return min2 + (value - min) / (max - min) * (max2 - min2);
}

// The limits are those of the target range, which may fall: for 15 in 0..10 mapped onto 100..0,
// scale gives -50 and clamp raises it to 0.
double Utils::scaleClamp(double value, double min, double max, double min2, double max2) {
    return clamp(scale(value, min, max, min2, max2), min2, max2);
}

double Utils::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt(distanceSquared(x1, y1, x2, y2));
}

// Spares the square root when distances are only compared; the limit then has to be squared too,
// 25 for a reach of 5.
double Utils::distanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// Gives the shortest gap between two rectangles, 0 when they overlap. If they share a span on one
// axis, the gap is measured along the other; otherwise it runs between the nearest corners. For a
// 10 by 10 rectangle at (0, 0) and another at (13, 14), that is from (10, 10) to (13, 14), so 5.
double Utils::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    // Strict comparisons: rectangles that merely touch do not overlap, but the subtractions below
    // still give them a gap of 0.
    bool xOverlap = x1 < x2 + w2 && x2 < x1 + w1;
    bool yOverlap = y1 < y2 + h2 && y2 < y1 + h1;
    if (xOverlap) {
        if (yOverlap) return 0;
        return y1 > y2 ? y1 - (y2 + h2) : y2 - (y1 + h1);
    }
    if (yOverlap) return x1 > x2 ? x1 - (x2 + w2) : x2 - (x1 + w1);
    // Neither axis overlaps, so the order of the left and top edges decides which pair of corners
    // faces each other.
    if (x1 > x2) return y1 > y2 ? distance(x1, y1, x2 + w2, y2 + h2) : distance(x1, y1 + h1, x2 + w2, y2);
    return y1 > y2 ? distance(x1 + w1, y1, x2, y2 + h2) : distance(x1 + w1, y1 + h1, x2, y2);
}

// Works as distanceRects does, with a point in place of the first rectangle. Here the edges count
// as inside. For a 10 by 10 rectangle at (0, 0), the point (5, 12) lies within the x span and
// gives 12 - 10 = 2, while (13, 14) is measured from the corner (10, 10) and gives 5.
double Utils::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
    bool inX = rx <= px && px <= rx + rw;
    bool inY = ry <= py && py <= ry + rh;
    if (inX) {
        if (inY) return 0;
        return py > ry ? py - (ry + rh) : ry - py;
    }
    if (inY) return px > rx ? px - (rx + rw) : rx - px;
    if (px > rx) return py > ry ? distance(px, py, rx + rw, ry + rh) : distance(px, py, rx + rw, ry);
    return py > ry ? distance(px, py, rx, ry + rh) : distance(px, py, rx, ry);
}

// Direction from the first point to the second in degrees. atan2 answers between -180 and 180, so
// negative results are moved up by a full turn: from (0, 0) to (0, -1) it is about 270. Two equal
// points give 0.
double Utils::angle(double x1, double y1, double x2, double y2) {
    double a = std::atan2(y2 - y1, x2 - x1) * DEG;
    return a < 0 ? a + 360 : a;
}

// The counterpart of angle: puts the object length away from (x, y) in the given direction. With
// 90 degrees, length 10 and the centre (5, 5), it lands at about (5, 15).
void Utils::angleXY(const rt::Dynamic& object, double angleDeg, double length, double x, double y) {
    setXY(object, std::cos(angleDeg * RAD) * length + x, std::sin(angleDeg * RAD) * length + y);
}

// Keeps the object's distance from the anchor and changes only its direction. When relative, the
// angle is added to the present one; otherwise it replaces it. With the anchor at (0, 0) and the
// object at (0, 10), 90 relative degrees lead to about (-10, 0), and 90 absolute degrees leave it
// in place.
void Utils::rotateAround(const rt::Dynamic& object, const rt::Dynamic& anchor, double angleDeg, bool relative) {
    double ax = getX(anchor), ay = getY(anchor), ox = getX(object), oy = getY(object);
    if (relative) angleDeg += angle(ax, ay, ox, oy);
    double d = distance(ax, ay, ox, oy);
    setXY(object, ax + std::cos(angleDeg * RAD) * d, ay + std::sin(angleDeg * RAD) * d);
}

// Acts as a leash: an object farther than dist is pulled in along the line to the anchor, and a
// nearer one keeps its place. With the anchor at (0, 0), an object at (6, 8) and dist 5, the
// length 10 halves the offset to (3, 4). Overwrites the shared point.
void Utils::anchorTo(const rt::Dynamic& object, const rt::Dynamic& anchor, double dist) {
    point.x = getX(object) - getX(anchor);
    point.y = getY(object) - getY(anchor);
    double len = std::sqrt(point.x * point.x + point.y * point.y);
    // The second test prevents a division by zero when both positions coincide and dist is
    // negative.
    if (len > dist && len > 0) {
        point.x *= dist / len;
        point.y *= dist / len;
    }
    setXY(object, getX(anchor) + point.x, getY(anchor) + point.y);
}

// Moves the object at most dist along the straight line to (x, y): from (0, 0) towards (30, 40) by
// 5 it reaches (3, 4). Overwrites the shared point.
void Utils::stepTowards(const rt::Dynamic& object, double x, double y, double dist) {
    double ox = getX(object), oy = getY(object);
    point.x = x - ox;
    point.y = y - oy;
    double len = std::sqrt(point.x * point.x + point.y * point.y);
    // Lands exactly on the target when it is within reach, so there is no overshoot. For dist of 0
    // or more this also keeps a zero length away from the division below.
    if (len <= dist) {
        setXY(object, x, y);
        return;
    }
    setXY(object, ox + point.x * dist / len, oy + point.y * dist / len);
}

// The margin narrows the rectangle on every side. One larger than half the width or height makes
// the bounds cross, which clamp accepts: width 10 and margin 8 keep x between 2 and 8 from the
// left edge.
void Utils::clampInRect(const rt::Dynamic& object, double x, double y, double width, double height, double margin) {
    setXY(object, clamp(getX(object), x + margin, x + width - margin),
          clamp(getY(object), y + margin, y + height - margin));
}

// --- colours ---

int Utils::getColorRGB(int r, int g, int b) { return r << 16 | g << 8 | b; }

int Utils::getRed(int color) { return (color >> 16) & 0xFF; }

int Utils::getGreen(int color) { return (color >> 8) & 0xFF; }

int Utils::getBlue(int color) { return color & 0xFF; }

int Utils::colorLerp(int from, int to, const rt::Dynamic& tValue) {
    if (tValue.isNull()) return to;
    double t = tValue.toNumber();
    // A fraction that is no number counts as 0.
    if (std::isnan(t) || t <= 0) return from;
    if (t >= 1) return to;
    // Unsigned copies let the top byte be shifted down like the other three.
    auto f = static_cast<std::uint32_t>(from), g = static_cast<std::uint32_t>(to);
    std::uint32_t out = 0;
    // Blends the four bytes separately, the top one included, so that no channel borrows from its
    // neighbour. The change is cut towards zero: halfway from 0xFF0000 to 0x0000FF, red is 255 -
    // 127 = 128 and blue is 127, giving 0x80007F.
    for (int shift = 0; shift <= 24; shift += 8) {
        int a = static_cast<int>((f >> shift) & 0xFF), b = static_cast<int>((g >> shift) & 0xFF);
        auto channel = static_cast<std::uint32_t>(a + static_cast<int>(std::trunc(t * (b - a))));
        out |= (channel & 0xFF) << shift;
    }
    return static_cast<int>(out);
}

// --- collections ---

bool Utils::toBoolean(const std::string& text) { return text == "true"; }

void Utils::clear(const rt::Ref<rt::Array>& array) {
    if (array) array->clear();
}

void Utils::removeValueFromArray(const rt::Ref<rt::Array>& array, const rt::Dynamic& value) {
    if (!array) return;
    // Removes every match. Going backwards means a removal shifts only elements that were already
    // checked.
    for (int i = array->length() - 1; i >= 0; --i)
        if (same(array->get(i), value)) array->removeAt(i);
}

bool Utils::contains(const rt::Ref<rt::Array>& array, const rt::Dynamic& value) {
    if (!array) return false;
    for (int i = array->length() - 1; i >= 0; --i)
        if (same(array->get(i), value)) return true;
    return false;
}

// Gives the first match, or -1 for a missing array or value; next and prev feed that -1 into their
// arithmetic.
int Utils::indexOf(const rt::Ref<rt::Array>& array, const rt::Dynamic& value) {
    if (!array) return -1;
    for (int i = 0; i < array->length(); ++i)
        if (same(array->get(i), value)) return i;
    return -1;
}

// A current value that is not among the options has index -1, so the answer is the first option
// whether looping or not. At the end, looping returns to the first and otherwise the last is
// repeated.
rt::Dynamic Utils::next(const rt::Dynamic& current, const rt::Ref<rt::Array>& options, bool loop) {
    if (!options || options->length() == 0) return rt::Dynamic();
    int n = options->length(), i = indexOf(options, current);
    return options->get(loop ? (i + 1) % n : std::min(i + 1, n - 1));
}

// Adding n - 1 steps back by one without going negative for a value that was found: with three
// options, index 0 leads to index 2. Without looping, the first option is repeated.
rt::Dynamic Utils::prev(const rt::Dynamic& current, const rt::Ref<rt::Array>& options, bool loop) {
    if (!options || options->length() == 0) return rt::Dynamic();
    int n = options->length(), i = indexOf(options, current);
    return options->get(loop ? ((i + n - 1) % n + n) % n : std::max(i - 1, 0));
}

// Toggles between two values. Anything other than a, not just b, turns into a.
rt::Dynamic Utils::swap(const rt::Dynamic& current, const rt::Dynamic& a, const rt::Dynamic& b) {
    return same(current, a) ? b : a;
}

// Lists the frame numbers from one end to the other, up or down, leaving out skip numbers between
// entries. frames(0, 5, 1) gives 0, 2, 4 and frames(5, 0, 1) gives 5, 3, 1. The far end appears
// only if a step lands on it; equal ends give a single entry.
rt::Ref<rt::Array> Utils::frames(int from, int to, int skip) {
    // Counted in 64 bits: the ends of the integer range neither wrap nor ask for billions of frames.
    constexpr long long MOST_FRAMES = 1 << 24;
    // A negative skip counts as none, so the step is at least 1 and the loops below come to an
    // end.
    const long long step = std::max<long long>(static_cast<long long>(skip) + 1, 1);
    const long long span = from < to ? static_cast<long long>(to) - from : static_cast<long long>(from) - to;
    // span / step + 1 is the exact length of the result, so an excessive request is refused before
    // anything is allocated.
    if (span / step + 1 > MOST_FRAMES)
        throw rt::TextError("Utils.frames: more than " + std::to_string(MOST_FRAMES) + " frames asked for");
    auto out = rt::Array::make();
    if (from < to) {
        for (long long v = from; v <= to; v += step) out->push(static_cast<int>(v));
    } else {
        for (long long v = from; v >= to; v -= step) out->push(static_cast<int>(v));
    }
    return out;
}

bool Utils::mapContainsValue(const rt::Dynamic& map, const rt::Dynamic& value) {
    bool found = false;
    // The walk goes on after a hit, but found being set first skips the remaining comparisons.
    eachValue(map, [&](const rt::Dynamic&, const rt::Dynamic& v) { found = found || same(v, value); });
    return found;
}

int Utils::mapCount(const rt::Dynamic& map) {
    int n = 0;
    eachValue(map, [&n](const rt::Dynamic&, const rt::Dynamic&) { ++n; });
    return n;
}

// Only the exact word "keys" selects the keys; other text gives the values. Keys are turned into
// text even for integer maps, so 7 is listed as "7".
rt::Ref<rt::Array> Utils::mapToList(const rt::Dynamic& map, const std::string& which) {
    auto out = rt::Array::make();
    bool keys = which == "keys";
    eachValue(map, [&](const rt::Dynamic& k, const rt::Dynamic& v) { out->push(keys ? rt::Dynamic(rt::toText(k)) : v); });
    return out;
}

// The copy has text keys whatever kind of map came in. Keys with the same text fall together, and
// the one visited last wins.
rt::Ref<rt::StringMap> Utils::copyMap(const rt::Dynamic& map) {
    auto out = rt::StringMap::make();
    eachValue(map, [&out](const rt::Dynamic& k, const rt::Dynamic& v) { out->set(rt::toText(k), v); });
    return out;
}

// --- display objects ---

void Utils::removeAllChildren(DisplayObjectContainer* container) {
    if (!container) return;
    // Depth first, each container emptied before it leaves its parent, with a
    // stack of held containers (the removals' listeners may let go of them):
    // any depth fits.
    const auto root = container->sharedDisplay();
    std::vector<std::shared_ptr<DisplayObjectContainer>> inner;
    auto top = [&]() -> DisplayObjectContainer* { return inner.empty() ? container : inner.back().get(); };
    while (true) {
        DisplayObjectContainer* c = top();
        if (c->numChildren() > 0) {
            auto child = c->getChildAt(0);
            if (auto nested = std::dynamic_pointer_cast<DisplayObjectContainer>(child)) {
                // The nested container stays in its parent for now; it is removed at the end of a
                // later round, once it is empty.
                inner.push_back(std::move(nested));
            } else {
                c->removeChildAt(0);
            }
            continue;
        }
        if (inner.empty()) return;
        inner.pop_back();
        // After the pop, top() is the container one level up. Its count is checked again because
        // listeners may have taken children out meanwhile.
        DisplayObjectContainer* parent = top();
        if (parent->numChildren() > 0) parent->removeChildAt(0);
    }
}

void Utils::demouse(DisplayObjectContainer* container) {
    if (!container) return;
    // A stack of its own: any depth fits. Nothing here runs a listener.
    std::vector<DisplayObjectContainer*> stack{container};
    while (!stack.empty()) {
        DisplayObjectContainer* c = stack.back();
        stack.pop_back();
        for (int i = c->numChildren() - 1; i >= 0; --i)
            if (auto nested = std::dynamic_pointer_cast<DisplayObjectContainer>(c->getChildAt(i)))
                stack.push_back(nested.get());
        c->mouseChildren = false;
        c->mouseEnabled = false;
    }
}

// --- camera, sound and time ---

void Utils::setCamera(double x, double y) { camera = platform::geom::Point(x, y); }

void Utils::resetCamera() { camera = platform::geom::Point(0, 0); }

double Utils::get_volume() { return volume; }

// Negative volumes become 0. The transform is written only when the value changes, so one replaced
// through "_soundTransform" keeps its own volume until a different volume is set.
double Utils::set_volume(double v) {
    v = std::max(v, 0.0);
    if (v != volume) volume = soundTransform.volume = v;
    return volume;
}

double Utils::get_pan() { return pan; }

// Limits pan to -1..1, then updates the transform only on a change, as set_volume does.
double Utils::set_pan(double v) {
    v = std::clamp(v, -1.0, 1.0);
    if (v != pan) pan = soundTransform.pan = v;
    return pan;
}

// Gives the seconds since the previous call or since the time last set, and starts a new interval.
// Callers share one reference time, so each call shortens what the next caller measures. After a
// reset the reference is 0, and the first answer is the full clock reading.
double Utils::timeFlag() {
    double now = platform::system::FrameClock::milliseconds() / 1000;
    double passed = now - time;
    time = now;
    return passed;
}

double Utils::set_time(double v) {
    time = v;
    return v;
}

namespace {

// Gives null when the first argument is no display container, which both callers then ignore. The
// pointer is borrowed from the argument, not owned.
DisplayObjectContainer* containerOf(const rt::Args& a) {
    rt::Dynamic v = rt::detail::argAt(a, 0);
    return v.isObject() ? dynamic_cast<DisplayObjectContainer*>(v.object().get()) : nullptr;
}

}  // namespace

// A braced list lines up with a method's last parameters: {1.0, 0.0, 0.0} on angleXY stands for
// length, x and y. If a signature changes, its list has to follow.
void Utils::describeHelpers(rt::ClassBuilder<Utils>& c) {
    const rt::Dynamic none;
    c.staticField("INTEGER_MAX", &Utils::INTEGER_MAX)
        .staticField("NUMBER_MAX_VALUE", &Utils::NUMBER_MAX_VALUE)
        .staticField("blackColor", &Utils::blackColor)
        .staticField("DEG", &Utils::DEG)
        .staticField("RAD", &Utils::RAD)
        .staticField("rate", &Utils::rate)
        .staticField("_volume", &Utils::volume)
        .staticField("_pan", &Utils::pan)
        .staticProperty(
            "_soundTransform",
            [] {
                // Reading builds a separate object with the two numbers, so changing its fields
                // does not alter the transform; it has to be assigned back.
                const auto& t = soundTransform;
                return rt::Dynamic(rt::AnonObject::make({{"volume", t.volume}, {"pan", t.pan}}));
            },
            [](const rt::Dynamic& v) {
                // Replaces the transform alone: the volume and pan statics keep their values.
                soundTransform = platform::media::SoundTransform(rt::detail::fieldOr(v, "volume", 1),
                                                                 rt::detail::fieldOr(v, "pan", 0));
            })
        .staticField("_time", &Utils::time)
        .staticField("_seed", &Utils::seed)
        .staticField("_bitmap", &Utils::bitmap)
        .staticField("collision", &Utils::collision)
        .staticField("camera", &Utils::camera)
        .staticField("point", &Utils::point)
        .staticField("point2", &Utils::point2)
        .staticField("zero", &Utils::zero)
        .staticField("rect", &Utils::rect)
        .staticField("matrix", &Utils::matrix)
        // Read-only by name: the engine draws through the sprite it made.
        .staticProperty("sprite", [] { return rt::toDynamic(rt::Ref<rt::Object>(Utils::sprite)); })
        .staticField("width", &Utils::width)
        .staticField("height", &Utils::height)
        .staticField("elapsed", &Utils::elapsed)
        // Writing "time" goes through set_time into "_time"; its own storage never changes.
        .staticProperty(
            "time", [] { return rt::Dynamic(0.0); }, [](const rt::Dynamic& v) { set_time(v.toNumber()); })
        .staticField("bounds", &Utils::bounds)
        .staticField("stage", &Utils::stage)
        .staticField("_updateTime", &Utils::updateTime)
        .staticField("_renderTime", &Utils::renderTime)
        .staticField("_gameTime", &Utils::gameTime)
        .staticField("_flashTime", &Utils::flashTime)
        .staticField("_getSeed", &Utils::getSeed)
        .staticMethod("sign", &Utils::sign)
        .staticMethod("approach", &Utils::approach)
        .staticMethod("lerp", &Utils::lerp, {1.0})
        .staticMethod("clamp", &Utils::clamp)
        .staticMethod("scale", &Utils::scale)
        .staticMethod("scaleClamp", &Utils::scaleClamp)
        .staticMethod("distance", &Utils::distance)
        .staticMethod("distanceSquared", &Utils::distanceSquared)
        .staticMethod("distanceRects", &Utils::distanceRects)
        .staticMethod("distanceRectPoint", &Utils::distanceRectPoint)
        .staticMethod("angle", &Utils::angle)
        .staticMethod("angleXY", &Utils::angleXY, {1.0, 0.0, 0.0})
        .staticMethod("rotateAround", &Utils::rotateAround, {0.0, true})
        .staticMethod("anchorTo", &Utils::anchorTo, {0.0})
        .staticMethod("stepTowards", &Utils::stepTowards, {1.0})
        .staticMethod("clampInRect", &Utils::clampInRect, {0.0})
        .staticMethod("getColorRGB", &Utils::getColorRGB)
        .staticMethod("getRed", &Utils::getRed)
        .staticMethod("getGreen", &Utils::getGreen)
        .staticMethod("getBlue", &Utils::getBlue)
        .staticMethod("colorLerp", &Utils::colorLerp)
        .staticMethod("toBoolean", &Utils::toBoolean)
        .staticMethod("clear", &Utils::clear)
        .staticMethod("removeValueFromArray", &Utils::removeValueFromArray)
        .staticMethod("contains", &Utils::contains)
        .staticMethod("indexOf", &Utils::indexOf)
        .staticMethod("next", &Utils::next, {true})
        .staticMethod("prev", &Utils::prev, {true})
        .staticMethod("swap", &Utils::swap)
        .staticMethod("frames", &Utils::frames, {0})
        .staticMethod("mapContainsValue", &Utils::mapContainsValue)
        .staticMethod("mapCount", &Utils::mapCount)
        .staticMethod("mapToList", &Utils::mapToList)
        .staticMethod("copyMap", &Utils::copyMap)
        .rawStaticMethod("removeAllChildren",
                         [](const rt::Args& a) {
                             // Registered raw because the method takes a plain pointer, which
                             // containerOf digs out of the arguments.
                             removeAllChildren(containerOf(a));
                             return rt::Dynamic();
                         })
        .rawStaticMethod("demouse",
                         [](const rt::Args& a) {
                             demouse(containerOf(a));
                             return rt::Dynamic();
                         })
        .staticMethod("setCamera", &Utils::setCamera)
        .staticMethod("resetCamera", &Utils::resetCamera)
        .staticMethod("get_volume", &Utils::get_volume)
        .staticMethod("set_volume", &Utils::set_volume)
        .staticMethod("get_pan", &Utils::get_pan)
        .staticMethod("set_pan", &Utils::set_pan)
        .staticMethod("timeFlag", &Utils::timeFlag)
        .staticMethod("set_time", &Utils::set_time);
    (void)none;
}

}  // namespace com::brevant::utils
