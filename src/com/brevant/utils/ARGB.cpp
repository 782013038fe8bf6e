/*
 * Converts between colours held as four fractional channels and colours packed into one integer.
 * Instance methods read or fill the four fields, while the static ones work directly on packed
 * integers and keep no state. Scaling from fractions to bytes is left to RGB, and scaling back
 * multiplies by its INV255. Shifts are done on unsigned values and cast back at the end, so a
 * packed colour with a high alpha is a negative int.
 */
#include "com/brevant/utils/ARGB.h"

#include "com/brevant/ByName.h"
#include "com/brevant/utils/RGB.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::utils {

namespace {

// Alpha of 128 or more sets the sign bit: 0xFF000000 comes back as -16777216. Compare such colours
// for equality, not by size.
int bits(uint32_t v) { return static_cast<int>(v); }
uint32_t u(int v) { return static_cast<uint32_t>(v); }
constexpr double INV255 = RGB::INV255;

}  // namespace

void ARGB::set(double a_, double r_, double g_, double b_) {
    a = a_;
    r = r_;
    g = g_;
    b = b_;
}

void ARGB::lerp(const rt::Ref<ARGB>& target, double t, const rt::Ref<ARGB>& out) {
    // Both objects are checked before the first write; the numbers are argument positions, and t
    // is the second.
    byname::need(target, "ARGB.lerp", 1);
    byname::need(out, "ARGB.lerp", 3);
    // Runs from this colour at t = 0 to the target at t = 1, so 0.2 toward 0.6 at 0.5 gives 0.4. t
    // is not clamped, and values outside 0..1 extrapolate. Since each channel is read before it is
    // written, out may be this object or the target.
    out->a = a + (target->a - a) * t;
    out->r = r + (target->r - r) * t;
    out->g = g + (target->g - g) * t;
    out->b = b + (target->b - b) * t;
}

int ARGB::getA8() const { return RGB::to8(a); }
int ARGB::getR8() const { return RGB::to8(r); }
int ARGB::getG8() const { return RGB::to8(g); }
int ARGB::getB8() const { return RGB::to8(b); }

// Alpha is left out. The channels are not masked here, so the packing depends on to8 staying
// within 0..255.
int ARGB::get24() const { return bits((u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8())); }

void ARGB::set24(int r8, int g8, int b8) {
    // Only the low eight bits count: 256 becomes 0 and -1 becomes 255. Alpha keeps its value.
    r = (r8 & 0xFF) * INV255;
    g = (g8 & 0xFF) * INV255;
    b = (b8 & 0xFF) * INV255;
}

int ARGB::get32() const { return bits((u(getA8()) << 24) | (u(getR8()) << 16) | (u(getG8()) << 8) | u(getB8())); }

void ARGB::set32(int a8, int r8, int g8, int b8) {
    a = (a8 & 0xFF) * INV255;
    set24(r8, g8, b8);
}

// Writes into the caller's object and returns that same reference; nothing is allocated.
rt::Ref<ARGB> ARGB::copy(const rt::Ref<ARGB>& target) const {
    byname::need(target, "ARGB.copy", 1);
    target->a = a;
    target->r = r;
    target->g = g;
    target->b = b;
    return target;
}

double ARGB::getAf(int c) { return getA(c) * INV255; }
double ARGB::getRf(int c) { return getR(c) * INV255; }
double ARGB::getGf(int c) { return getG(c) * INV255; }
double ARGB::getBf(int c) { return getB(c) * INV255; }

// Clears the old byte before inserting the new one; without that the two would merge bit by bit.
// For red, setR(0xFF102030, 0x40) gives 0xFF402030.
int ARGB::setA(int c, int v) { return bits((u(c) & 0xFFFFFFu) | ((u(v) & 0xFF) << 24)); }
int ARGB::setR(int c, int v) { return bits((u(c) & ~0xFF0000u) | ((u(v) & 0xFF) << 16)); }
// Callers must keep v within 0..255: setG(0xFF000000, 0x1FF) gives 0xFF01FF00, which changes red
// as well.
int ARGB::setG(int c, int v) { return bits((u(c) & 0xFFFF00FFu) | (u(v) << 8)); }
int ARGB::setB(int c, int v) { return bits((u(c) & 0xFFFFFF00u) | u(v)); }
int ARGB::setAf(int c, double f) { return setA(c, RGB::fromUnit(f)); }
int ARGB::setRf(int c, double f) { return setR(c, RGB::fromUnit(f)); }
int ARGB::setGf(int c, double f) { return setG(c, RGB::fromUnit(f)); }
int ARGB::setBf(int c, double f) { return setB(c, RGB::fromUnit(f)); }

int ARGB::setARGBi(int a, int r, int g, int b) {
    // Each channel is masked, so an oversized value wraps within its own byte: 256 gives 0.
    return bits(((u(a) & 0xFF) << 24) | ((u(r) & 0xFF) << 16) | ((u(g) & 0xFF) << 8) | (u(b) & 0xFF));
}

int ARGB::setARGBf(double a, double r, double g, double b) {
    return setARGBi(RGB::fromUnit(a), RGB::fromUnit(r), RGB::fromUnit(g), RGB::fromUnit(b));
}

// The alpha byte of c survives and its three colour bytes are replaced.
int ARGB::setRGB(int c, int r, int g, int b) { return bits((u(c) & 0xFF000000u) | (u(r) << 16) | (u(g) << 8) | u(b)); }

// Allocates a new object with each byte scaled to a fraction, so 0xFF becomes about 1.
rt::Ref<ARGB> ARGB::toARGB(int c) { return std::make_shared<ARGB>(getAf(c), getRf(c), getGf(c), getBf(c)); }

void ARGB::describe(rt::ClassBuilder<ARGB>& c) {
    c.name("com.brevant.utils.ARGB")
        .factory([](const rt::Args& args) {
            // Missing arguments read as 0, matching the constructor's defaults, so a call with
            // none gives fully transparent black.
            auto at = [&](size_t i) { return i < args.size() ? args[i].toNumber() : 0.0; };
            return std::make_shared<ARGB>(at(0), at(1), at(2), at(3));
        })
        .field("a", &ARGB::a)
        .field("r", &ARGB::r)
        .field("g", &ARGB::g)
        .field("b", &ARGB::b)
        .method("set", &ARGB::set)
        .method("lerp", &ARGB::lerp)
        .method("getA8", &ARGB::getA8)
        .method("getR8", &ARGB::getR8)
        .method("getG8", &ARGB::getG8)
        .method("getB8", &ARGB::getB8)
        .method("get24", &ARGB::get24)
        .method("set24", &ARGB::set24)
        .method("get32", &ARGB::get32)
        .method("set32", &ARGB::set32)
        .method("copy", &ARGB::copy)
        .staticMethod("getA", &ARGB::getA)
        .staticMethod("getR", &ARGB::getR)
        .staticMethod("getG", &ARGB::getG)
        .staticMethod("getB", &ARGB::getB)
        .staticMethod("getAf", &ARGB::getAf)
        .staticMethod("getRf", &ARGB::getRf)
        .staticMethod("getGf", &ARGB::getGf)
        .staticMethod("getBf", &ARGB::getBf)
        .staticMethod("setA", &ARGB::setA)
        .staticMethod("setR", &ARGB::setR)
        .staticMethod("setG", &ARGB::setG)
        .staticMethod("setB", &ARGB::setB)
        .staticMethod("setAf", &ARGB::setAf)
        .staticMethod("setRf", &ARGB::setRf)
        .staticMethod("setGf", &ARGB::setGf)
        .staticMethod("setBf", &ARGB::setBf)
        .staticMethod("setARGBi", &ARGB::setARGBi)
        .staticMethod("setARGBf", &ARGB::setARGBf)
        .staticMethod("getRGB", &ARGB::getRGB)
        .staticMethod("setRGB", &ARGB::setRGB)
        .staticMethod("toARGB", &ARGB::toARGB);
}

}  // namespace com::brevant::utils
