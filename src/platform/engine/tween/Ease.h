#pragma once
// Named easing curves: Penner's equations on a normalised time t in [0, 1], mapping 0 to 0 and
// 1 to 1 (back and elastic overshoot in between).
#include <string_view>

namespace Brackle::Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// The back curves' overshoot; the in-out form scales it by BACK_IN_OUT_SCALE.
inline constexpr float BACK_OVERSHOOT = 1.70158f;
inline constexpr float BACK_IN_OUT_SCALE = 1.525f;

// t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

// "InOutSine" and so on; nullptr-free: unknown values give "Linear".
std::string_view EaseName(Ease ease);
// Parses the names above (as written in authored data); false when unknown.
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace Brackle::Engine
