#pragma once

#include <array>

#include "runtime/Array.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace com::brevant::utils {

class ARGB;

// A 4x5 colour matrix: one row per output channel (red, green, blue, alpha),
// each the weights of the input red, green, blue and alpha and an offset in
// 0..255 units. Every adjustment combines a fixed matrix into this one and
// returns the matrix itself, so calls chain.
class ColorMatrix : public rt::Object {
public:
    using Ref = rt::Ref<ColorMatrix>;

    static double LUMA_R, LUMA_G, LUMA_B;
    static double LUMA_R2, LUMA_G2, LUMA_B2;
    static double INV3;
    // Degrees to radians, the stored constant the colour code always used.
    static constexpr double DEG_TO_RAD = 0.01745329251994278;

    ColorMatrix();

    Ref identity();
    Ref invert();
    Ref adjustSaturation(double s);
    Ref adjustBrightness(double v);
    Ref adjustBrightnessRGB(double r, double g, double b);
    Ref adjustContrast(double v);
    Ref adjustContrastRGB(double r, double g, double b);
    Ref adjustHue(double degrees);
    Ref luminance2Alpha();
    Ref adjustAlphaContrast(double v);
    Ref colorize(int rgb, double amount = 1);
    Ref rotateHue(double degrees);
    Ref setChannels(int r = 1, int g = 2, int b = 4, int a = 8);
    Ref average(double r = 0.33333333, double g = 0.33333333, double b = 0.33333333);
    Ref threshold(double t, double factor = 256);
    Ref desaturate();
    Ref setMultiplicators(double r = 1, double g = 1, double b = 1, double a = 1);
    Ref clearChannels(bool red = false, bool green = false, bool blue = false, bool alpha = false);
    Ref thresholdAlpha(double t, double factor = 256);
    Ref averageRGB2Alpha();
    Ref invertAlpha();
    Ref rgb2Alpha(double r, double g, double b);
    Ref setAlpha(double alpha);
    Ref rotateRed(double degrees);
    Ref rotateGreen(double degrees);
    Ref rotateBlue(double degrees);
    Ref shearRed(double green, double blue);
    Ref shearGreen(double red, double blue);
    Ref shearBlue(double red, double green);
    // An index outside the eight types leaves the matrix as it is.
    Ref applyColorDeficiency(const rt::Ref<rt::EnumValue>& type);

    // Channels on the 0..255 scale, rounded and clamped; color and out may be one object.
    rt::Ref<ARGB> applyMatrix(const rt::Ref<ARGB>& color, const rt::Ref<ARGB>& out) const;
    rt::Ref<rt::Array> transformVector(const rt::Ref<rt::Array>& values) const;
    void initHue();
    rt::Ref<rt::Array> toArray(const rt::Ref<rt::Array>& target) const;
    void set(const std::array<double, 20>& values);
    void mul(const std::array<double, 20>& n);

    static Ref mulMatrixMatrix(const Ref& a, const Ref& b, const Ref& out);
    static Ref blendMatrixMatrix(const Ref& a, const Ref& b, const Ref& out, double t);

    // The 20 numbers row by row, m11 .. m45.
    std::array<double, 20> values() const;

    double m11, m12, m13, m14, m15;
    double m21, m22, m23, m24, m25;
    double m31, m32, m33, m34, m35;
    double m41, m42, m43, m44, m45;
    rt::Ref<rt::Array> matrix;
    Ref preHue;
    Ref postHue;
    bool hueInitialized = false;

    static void describe(rt::ClassBuilder<ColorMatrix>& c);

private:
    Ref self() { return selfRef<ColorMatrix>(); }
    // This matrix becomes its product with n (offsets of this one do not enter).
    Ref concat(const std::array<double, 20>& n);
};

}  // namespace com::brevant::utils
