#pragma once
// The ad framework's shared value types. AdInfo is passed by copy; the enumerations' member
// names go to analytics as text (AdTypeName and friends).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brackle::Ads {

// Where a rewarded video was asked for.
enum class AdSourceCalled : int { None = 0, NewBestPU = 1, StarBoxPU = 2, OutOfRotate = 3 };
enum class AdType : int { Force = 0, Reward = 1, Banner = 2 };
enum class AdAction : int { Trigger = 0, Impression = 1, Claim = 2 };

// One count per ad kind, indexed by AdType: force, reward, banner.
using AdCounts = std::array<std::int32_t, 3>;

std::string_view AdSourceCalledName(AdSourceCalled source);
std::string_view AdTypeName(AdType type);
std::string_view AdActionName(AdAction action);

// The description of one ad. An all-empty record (no strings, revenue 0) means no information.
struct AdInfo {
    std::string adUnitId;
    std::string adPlacement;
    std::string adType;
    std::string adNetwork;
    double revenue = 0;
    std::string currencyCode;

    bool IsEmpty() const {
        return adUnitId.empty() && adPlacement.empty() && adType.empty() && adNetwork.empty() && revenue == 0 &&
               currencyCode.empty();
    }
    // "AdUnitId: {0}; AdPlacement: {1}; AdType: {2}; AdNetwork: {3}; Revenue: {4}; CurrencyCode: {5}"
    std::string ToString() const;
};

}  // namespace Brackle::Ads
