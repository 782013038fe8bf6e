/*
 * Computes easing curves as stateless functions from an elapsed fraction k to an eased fraction,
 * and finds them by name. The quad to quint families pass an exponent to three shared helpers,
 * while the other curves are written out in full. Each curve takes only k, so its address fits the
 * plain function pointer type that byName returns and a tween stores.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace platform::tween {

namespace {

constexpr double kPi = std::numbers::pi;
// Sets how far the back curves overshoot: backIn dips to about -0.1 near k = 0.42, a tenth of the
// whole distance.
constexpr double kBack = 1.70158;
// Elastic: amplitude 1 and period 0.3 (0.45 for in-out), the usual choices.
constexpr double kPeriod = 0.3;
constexpr double kPeriodInOut = 0.3 * 1.5;

double powIn(double k, int n) { return std::pow(k, n); }
// The in curve turned about its centre, 1 - powIn(1 - k, n): for n = 2, k = 0.5 gives 0.75 where
// powIn gives 0.25.
double powOut(double k, int n) { return 1 - std::pow(1 - k, n); }
double powInOut(double k, int n) {
    // The factor makes the halves meet at 0.5: for n = 3, k = 0.5, this side tends to 4 * 0.125 =
    // 0.5 and the other starts at 1 - 1 / 2.
    if (k < 0.5) return std::pow(2.0, n - 1) * std::pow(k, n);
    return 1 - std::pow(-2 * k + 2, n) / 2;
}

}  // namespace

double Easing::linear(double k) { return k; }

double Easing::quadIn(double k) { return powIn(k, 2); }
double Easing::quadOut(double k) { return powOut(k, 2); }
double Easing::quadInOut(double k) { return powInOut(k, 2); }
double Easing::cubicIn(double k) { return powIn(k, 3); }
double Easing::cubicOut(double k) { return powOut(k, 3); }
double Easing::cubicInOut(double k) { return powInOut(k, 3); }
double Easing::quartIn(double k) { return powIn(k, 4); }
double Easing::quartOut(double k) { return powOut(k, 4); }
double Easing::quartInOut(double k) { return powInOut(k, 4); }
double Easing::quintIn(double k) { return powIn(k, 5); }
double Easing::quintOut(double k) { return powOut(k, 5); }
double Easing::quintInOut(double k) { return powInOut(k, 5); }

double Easing::sineIn(double k) { return 1 - std::cos(k * kPi / 2); }
double Easing::sineOut(double k) { return std::sin(k * kPi / 2); }
double Easing::sineInOut(double k) { return -0.5 * (std::cos(kPi * k) - 1); }

// The exponential curves never reach 0 or 1 by themselves, so the ends are exact.
double Easing::expoIn(double k) { return k <= 0 ? 0 : std::pow(2.0, 10 * (k - 1)); }
// Without the test, k = 1 would give 1 - 2^-10, about 0.999.
double Easing::expoOut(double k) { return k >= 1 ? 1 : 1 - std::pow(2.0, -10 * k); }
double Easing::expoInOut(double k) {
    if (k <= 0) return 0;
    if (k >= 1) return 1;
    double t = k * 2;
    if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
    return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
}

double Easing::elasticIn(double k) {
    if (k <= 0) return 0;
    if (k >= 1) return 1;
    // A quarter-period shift puts the sine at -1 when t = 0, so the negated product approaches 1
    // as k nears 1.
    double s = kPeriod / 4;
    double t = k - 1;
    return -(std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * kPi / kPeriod));
}

double Easing::elasticOut(double k) {
    if (k <= 0) return 0;
    if (k >= 1) return 1;
    double s = kPeriod / 4;
    return std::pow(2.0, -10 * k) * std::sin((k - s) * 2 * kPi / kPeriod) + 1;
}

double Easing::elasticInOut(double k) {
    if (k <= 0) return 0;
    if (k >= 1) return 1;
    double s = kPeriodInOut / 4;
    // t runs from -1 to 1. At t = 0 the wave is -1, so both branches give 0.5 there.
    double t = k * 2 - 1;
    double wave = std::sin((t - s) * 2 * kPi / kPeriodInOut);
    if (t < 0) return -0.5 * std::pow(2.0, 10 * t) * wave;
    return 0.5 * std::pow(2.0, -10 * t) * wave + 1;
}

double Easing::backIn(double k) { return k * k * ((kBack + 1) * k - kBack); }

double Easing::backOut(double k) {
    double t = k - 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

double Easing::backInOut(double k) {
    // Each half is drawn at half height, so the overshoot is enlarged to make up for it: the dip
    // stays about -0.1, near k = 0.24.
    double s = kBack * 1.525;
    double t = k * 2;
    if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
    // Moves the second half to t from -1 to 0; at -1 it gives 0.5 * (-1 + 2) = 0.5, joining the
    // first.
    t -= 2;
    return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}

EasingFunction Easing::byName(std::string_view name) {
    static const std::pair<std::string_view, EasingFunction> table[] = {
        {"linear", linear},         {"quadIn", quadIn},         {"quadOut", quadOut},
        {"quadInOut", quadInOut},   {"cubicIn", cubicIn},       {"cubicOut", cubicOut},
        {"cubicInOut", cubicInOut}, {"quartIn", quartIn},       {"quartOut", quartOut},
        {"quartInOut", quartInOut}, {"quintIn", quintIn},       {"quintOut", quintOut},
        {"quintInOut", quintInOut}, {"sineIn", sineIn},         {"sineOut", sineOut},
        {"sineInOut", sineInOut},   {"expoIn", expoIn},         {"expoOut", expoOut},
        {"expoInOut", expoInOut},   {"elasticIn", elasticIn},   {"elasticOut", elasticOut},
        {"elasticInOut", elasticInOut}, {"backIn", backIn},     {"backOut", backOut},
        {"backInOut", backInOut},
    };
    for (const auto& [n, f] : table)
        if (n == name) return f;
    // A tween given this null as its ease runs linearly, since the Tween constructor replaces it.
    return nullptr;
}

}  // namespace platform::tween
