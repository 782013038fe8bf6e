/*
 * Keeps a colour as three doubles and converts between those and packed 0xRRGGBB integers.
 * Instance methods work on the doubles and leave them unlimited, while the static setters edit a
 * packed integer and return the result. Unit values for the static setters pass through fromUnit,
 * which clamps; the instance getters go through to8, which does not. describe publishes the fields
 * and methods by name.
 */
#include "com/brevant/utils/RGB.h"

#include "com/brevant/ByName.h"
#include "com/brevant/utils/Mathematics.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::utils {

namespace {

// Bit operations on 32-bit colours wrap as the integers of the game's scripts do.
int rgbBits(uint32_t v) { return static_cast<int>(v); }
// Shifts and masks run on unsigned values, so a negative int or a set top bit has no sign to get
// in the way.
uint32_t rgbU(int v) { return static_cast<uint32_t>(v); }

}  // namespace

int RGB::to8(double channel) { return Mathematics::round(channel * 255); }

// The negated test also catches NaN, which compares false with everything and so becomes 0. Thus
// -0.2 gives 0 and 1.7 gives 255.
int RGB::fromUnit(double f) {
    if (!(f > 0)) f = 0;
    if (f > 1) f = 1;
    return Mathematics::round(f * 255);
}

void RGB::set(double r_, double g_, double b_) {
    r = r_;
    g = g_;
    b = b_;
}

// t is not clamped: from r = 0.2 towards 0.6, t = 2 gives 1.0. Each channel is read before it is
// written and depends on no other channel, so out may be this colour or target itself.
void RGB::lerp(const rt::Ref<RGB>& target, const rt::Ref<RGB>& out, double t) {
    byname::need(target, "RGB.lerp", 1);
    byname::need(out, "RGB.lerp", 2);
    out->r = r + (target->r - r) * t;
    out->g = g + (target->g - g) * t;
    out->b = b + (target->b - b) * t;
}

int RGB::getR8() const { return to8(r); }
int RGB::getG8() const { return to8(g); }
int RGB::getB8() const { return to8(b); }

// No masks here, so channels have to lie in 0..1: g = 1.2 becomes 306 (0x132), whose ninth bit
// lands in red.
int RGB::get24() const { return rgbBits((rgbU(to8(r)) << 16) | (rgbU(to8(g)) << 8) | rgbU(to8(b))); }

// Takes three separate bytes, not a packed integer. Only the low 8 bits count, so 256 reads as 0.
void RGB::set24(int r8, int g8, int b8) {
    r = (r8 & 0xFF) * INV255;
    g = (g8 & 0xFF) * INV255;
    b = (b8 & 0xFF) * INV255;
}

// Overwrites the caller's object and hands it back for chaining; no new colour is made.
rt::Ref<RGB> RGB::copy(const rt::Ref<RGB>& target) const {
    byname::need(target, "RGB.copy", 1);
    target->r = r;
    target->g = g;
    target->b = b;
    return target;
}

// Clears one byte, then fills it with the low 8 bits of v: setR(0x112233, 0x1FF) gives 0xFF2233. A
// top byte in c survives.
int RGB::setR(int c, int v) { return rgbBits((rgbU(c) & ~0xFF0000u) | ((rgbU(v) & 0xFF) << 16)); }
int RGB::setG(int c, int v) { return rgbBits((rgbU(c) & ~0xFF00u) | ((rgbU(v) & 0xFF) << 8)); }
int RGB::setB(int c, int v) { return rgbBits((rgbU(c) & ~0xFFu) | (rgbU(v) & 0xFF)); }
int RGB::setRf(int c, double f) { return setR(c, fromUnit(f)); }
int RGB::setGf(int c, double f) { return setG(c, fromUnit(f)); }
int RGB::setBf(int c, double f) { return setB(c, fromUnit(f)); }

int RGB::setRGBi(int r, int g, int b) { return rgbBits(((rgbU(r) & 0xFF) << 16) | ((rgbU(g) & 0xFF) << 8) | (rgbU(b) & 0xFF)); }

int RGB::setRGBf(double r, double g, double b) { return setRGBi(fromUnit(r), fromUnit(g), fromUnit(b)); }

void RGB::describe(rt::ClassBuilder<RGB>& c) {
    c.name("com.brevant.utils.RGB")
        .factory([](const rt::Args& a) {
            // Arguments left out count as 0, so a colour made without any is black.
            auto at = [&](size_t i) { return i < a.size() ? a[i].toNumber() : 0.0; };
            return std::make_shared<RGB>(at(0), at(1), at(2));
        })
        .field("r", &RGB::r)
        .field("g", &RGB::g)
        .field("b", &RGB::b)
        .method("set", &RGB::set)
        .method("lerp", &RGB::lerp)
        .method("getR8", &RGB::getR8)
        .method("getG8", &RGB::getG8)
        .method("getB8", &RGB::getB8)
        .method("get24", &RGB::get24)
        .method("set24", &RGB::set24)
        .method("copy", &RGB::copy)
        .staticMethod("getR", &RGB::getR)
        .staticMethod("getG", &RGB::getG)
        .staticMethod("getB", &RGB::getB)
        .staticMethod("getRf", &RGB::getRf)
        .staticMethod("getGf", &RGB::getGf)
        .staticMethod("getBf", &RGB::getBf)
        .staticMethod("setR", &RGB::setR)
        .staticMethod("setG", &RGB::setG)
        .staticMethod("setB", &RGB::setB)
        .staticMethod("setRf", &RGB::setRf)
        .staticMethod("setGf", &RGB::setGf)
        .staticMethod("setBf", &RGB::setBf)
        .staticMethod("setRGBi", &RGB::setRGBi)
        .staticMethod("setRGBf", &RGB::setRGBf);
}

}  // namespace com::brevant::utils
