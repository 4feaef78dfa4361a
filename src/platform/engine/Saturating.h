#pragma once
// Sums of counts that come from outside (remote values, stored records) and so may already be
// near the int limits: held at the limits instead of overflowing.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace Brackle::Engine {

// A 64-bit value (a time, a duration) as a 32-bit stored field holds it: at the nearer limit.
constexpr std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

constexpr int SaturatingAdd(int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

}  // namespace Brackle::Engine
