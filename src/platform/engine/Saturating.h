#pragma once
// Sums of counts that come from outside (remote values, stored records) and so may already be
// near the int limits: held at the limits instead of overflowing.
#include <algorithm>
#include <climits>

namespace Brackle::Engine {

constexpr int SaturatingAdd(int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

}  // namespace Brackle::Engine
