#pragma once
#include <string>

namespace Brackle::Ads {

// Where a rewarded video was asked for; member names go to analytics as text.
enum class AdSourceCalled : int { None = 0, NewBestPU = 1, StarBoxPU = 2, OutOfRotate = 3 };

// The description of one shown ad as the game's callbacks receive it.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

}  // namespace Brackle::Ads
