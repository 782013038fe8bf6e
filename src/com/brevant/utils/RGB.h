#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace com::brevant::utils {

// A colour as three channel intensities (nominally 0..1), and the packing of
// 0xRRGGBB integers. Nothing is range-limited.
class RGB : public rt::Object {
public:
    static constexpr int BLACK = 0x000000;
    static constexpr int WHITE = 0xFFFFFF;
    static constexpr int RED = 0xFF0000;
    static constexpr int GREEN = 0x00FF00;
    static constexpr int BLUE = 0x0000FF;
    static constexpr int CYAN = 0x00FFFF;
    static constexpr int MAGENTA = 0xFF00FF;
    static constexpr int YELLOW = 0xFFFF00;
    // Division by 255, as the colour code has always multiplied.
    static constexpr double INV255 = 0.00392156862745098;

    explicit RGB(double r = 0, double g = 0, double b = 0) : r(r), g(g), b(b) {}

    virtual void set(double r, double g, double b);
    virtual void lerp(const rt::Ref<RGB>& target, const rt::Ref<RGB>& out, double t);
    virtual int getR8() const;
    virtual int getG8() const;
    virtual int getB8() const;
    virtual int get24() const;
    virtual void set24(int r8, int g8, int b8);
    virtual rt::Ref<RGB> copy(const rt::Ref<RGB>& target) const;
    std::string toString() const override { return "RGB"; }

    static int getR(int c) { return (c >> 16) & 0xFF; }
    static int getG(int c) { return (c >> 8) & 0xFF; }
    static int getB(int c) { return c & 0xFF; }
    static double getRf(int c) { return getR(c) * INV255; }
    static double getGf(int c) { return getG(c) * INV255; }
    static double getBf(int c) { return getB(c) * INV255; }
    static int setR(int c, int v);
    static int setG(int c, int v);
    static int setB(int c, int v);
    static int setRf(int c, double f);
    static int setGf(int c, double f);
    static int setBf(int c, double f);
    static int setRGBi(int r, int g, int b);
    static int setRGBf(double r, double g, double b);

    // The rounding of channel x 255, not clamped first.
    static int to8(double channel);
    // Clamped to 0..1, then rounded to 0..255.
    static int fromUnit(double f);

    double r;
    double g;
    double b;

    static void describe(rt::ClassBuilder<RGB>& c);
};

}  // namespace com::brevant::utils
