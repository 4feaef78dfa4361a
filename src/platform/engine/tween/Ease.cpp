#include "platform/engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Brackle::Engine {
namespace {

// Computed in double so the curves keep their exact end points and symmetry after rounding.
constexpr double PI = std::numbers::pi;

double OutBounce(double t) {
    constexpr double K = 7.5625;
    if (t < 1.0 / 2.75) return K * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return K * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return K * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return K * t * t + 0.984375;
}

double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }

// Amplitude equal to the change (1), so the phase shift is a quarter period.
double InElastic(double t, double period) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double s = period / 4.0;
    t -= 1.0;
    return -(std::pow(2.0, 10.0 * t) * std::sin((t - s) * (2.0 * PI) / period));
}

double OutElastic(double t, double period) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double s = period / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * PI) / period) + 1.0;
}

double InOutElastic(double t) {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    const double p = 0.3 * 1.5;
    const double s = p / 4.0;
    t = t * 2.0 - 1.0;
    if (t < 0.0) return -0.5 * (std::pow(2.0, 10.0 * t) * std::sin((t - s) * (2.0 * PI) / p));
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * PI) / p) * 0.5 + 1.0;
}

double Compute(Ease ease, double t) {
    const double s = BACK_OVERSHOOT;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * (PI / 2.0));
        case Ease::OutSine: return std::sin(t * (PI / 2.0));
        case Ease::InOutSine: return -0.5 * (std::cos(PI * t) - 1.0);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0);
        case Ease::InOutQuad:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t;
            t -= 1.0;
            return -0.5 * (t * (t - 2.0) - 1.0);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1.0; return t * t * t + 1.0;
        case Ease::InOutCubic:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t * t;
            t -= 2.0;
            return 0.5 * (t * t * t + 2.0);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: t -= 1.0; return -(t * t * t * t - 1.0);
        case Ease::InOutQuart:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t * t * t;
            t -= 2.0;
            return -0.5 * (t * t * t * t - 2.0);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1.0; return t * t * t * t * t + 1.0;
        case Ease::InOutQuint:
            t *= 2.0;
            if (t < 1.0) return 0.5 * t * t * t * t * t;
            t -= 2.0;
            return 0.5 * (t * t * t * t * t + 2.0);
        case Ease::InExpo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Ease::OutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            t *= 2.0;
            if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0));
            return 0.5 * (2.0 - std::pow(2.0, -10.0 * (t - 1.0)));
        case Ease::InCirc: return -(std::sqrt(1.0 - t * t) - 1.0);
        case Ease::OutCirc: t -= 1.0; return std::sqrt(1.0 - t * t);
        case Ease::InOutCirc:
            t *= 2.0;
            if (t < 1.0) return -0.5 * (std::sqrt(1.0 - t * t) - 1.0);
            t -= 2.0;
            return 0.5 * (std::sqrt(1.0 - t * t) + 1.0);
        case Ease::InElastic: return InElastic(t, 0.3);
        case Ease::OutElastic: return OutElastic(t, 0.3);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBack: return t * t * ((s + 1.0) * t - s);
        case Ease::OutBack: t -= 1.0; return t * t * ((s + 1.0) * t + s) + 1.0;
        case Ease::InOutBack: {
            const double s2 = s * BACK_IN_OUT_SCALE;
            t *= 2.0;
            if (t < 1.0) return 0.5 * (t * t * ((s2 + 1.0) * t - s2));
            t -= 2.0;
            return 0.5 * (t * t * ((s2 + 1.0) * t + s2) + 2.0);
        }
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5) return InBounce(t * 2.0) * 0.5;
            return OutBounce(t * 2.0 - 1.0) * 0.5 + 0.5;
    }
    return t;
}

constexpr std::array<std::string_view, 31> NAMES = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) t = 0.0f;  // also catches NaN
    if (t > 1.0f) t = 1.0f;
    // The end points are exact for every curve, so a finished tween lands on its end value.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return static_cast<float>(Compute(ease, static_cast<double>(t)));
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < NAMES.size() ? NAMES[i] : NAMES[0];
}

bool TryParseEase(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace Brackle::Engine
