#pragma once

#include "runtime/Object.h"

namespace com::brevant::utils {

// A colour with alpha as four channel intensities (nominally 0..1), and the
// packing of 0xAARRGGBB integers. The colour matrix also uses it as a holder
// of four values on the 0..255 scale.
class ARGB : public rt::Object {
public:
    static constexpr int BLACK = static_cast<int>(0xFF000000u);
    static constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);
    static constexpr int RED = static_cast<int>(0xFFFF0000u);
    static constexpr int GREEN = static_cast<int>(0xFF00FF00u);
    static constexpr int BLUE = static_cast<int>(0xFF0000FFu);
    static constexpr int CYAN = static_cast<int>(0xFF00FFFFu);
    static constexpr int MAGENTA = static_cast<int>(0xFFFF00FFu);
    static constexpr int YELLOW = static_cast<int>(0xFFFFFF00u);

    explicit ARGB(double a = 0, double r = 0, double g = 0, double b = 0) : a(a), r(r), g(g), b(b) {}

    virtual void set(double a, double r, double g, double b);
    // Note the order: t comes second here (the RGB one takes it last).
    virtual void lerp(const rt::Ref<ARGB>& target, double t, const rt::Ref<ARGB>& out);
    virtual int getA8() const;
    virtual int getR8() const;
    virtual int getG8() const;
    virtual int getB8() const;
    virtual int get24() const;
    virtual void set24(int r8, int g8, int b8);
    virtual int get32() const;
    virtual void set32(int a8, int r8, int g8, int b8);
    virtual rt::Ref<ARGB> copy(const rt::Ref<ARGB>& target) const;
    std::string toString() const override { return "ARGB"; }

    static int getA(int c) { return static_cast<int>(static_cast<unsigned>(c) >> 24); }
    static int getR(int c) { return (c >> 16) & 0xFF; }
    static int getG(int c) { return (c >> 8) & 0xFF; }
    static int getB(int c) { return c & 0xFF; }
    static double getAf(int c);
    static double getRf(int c);
    static double getGf(int c);
    static double getBf(int c);
    static int setA(int c, int v);
    static int setR(int c, int v);
    // setG, setB and setRGB do not mask their channel values: a value above
    // 255 spills into the channels above, as the colour code always did.
    static int setG(int c, int v);
    static int setB(int c, int v);
    static int setAf(int c, double f);
    static int setRf(int c, double f);
    static int setGf(int c, double f);
    static int setBf(int c, double f);
    static int setARGBi(int a, int r, int g, int b);
    static int setARGBf(double a, double r, double g, double b);
    static int getRGB(int c) { return c & 0xFFFFFF; }
    static int setRGB(int c, int r, int g, int b);
    static rt::Ref<ARGB> toARGB(int c);

    double a;
    double r;
    double g;
    double b;

    static void describe(rt::ClassBuilder<ARGB>& c);
};

}  // namespace com::brevant::utils
