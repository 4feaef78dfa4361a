#pragma once
// When the ad policy may interrupt play with a forced ad, as plain rules on plain numbers: the
// policy component asks them on the live clock, tools that count ads over many bot games ask
// them on a simulated one, and both answer alike.
#include <cstdint>

namespace Brackle::Quillory::Main {

// The ceiling of the moves counted since the app started.
inline constexpr std::int32_t FORCE_AD_MOVE_COUNT_MAX = 10000;

// The tuned gaps, as the policy holds them once the remote values are in.
struct ForceAdTuning {
    float timeToShowAd = 0;                      // seconds since the last ad, asked without a match
    std::int32_t minMoveToShowForce1stPlay = 0;  // moves in the run before the first forced ad
    std::int32_t minMoveToShowForce2Ads = 0;     // moves since the last forced ad, asked without a match
    std::int32_t minTimeShowMatchedForceAd = 0;  // seconds since the last ad, asked after a match
    bool isShowForceAdMatch = false;
};

struct ForceAdCounters {
    std::int32_t moveCountSinceFirstPlay = 0;
    std::int32_t moveCountSinceLastAd = 0;
    std::int64_t lastAdTimeStamp = 0;  // Unix seconds of the last ad seen
};

// CheckShowForceAd: whether the timing rules allow a forced ad at `now`.
bool ForceAdTimingAllows(const ForceAdTuning& tuning, const ForceAdCounters& counters, std::int64_t now,
                         bool isMatch);
// One successful drop: the run's count (capped) and the count since the last forced ad.
void CountForceAdMove(ForceAdCounters& counters, std::int32_t newMoveCountSinceFirstPlay);
// A forced ad closed at `now`.
void ForceAdClosed(ForceAdCounters& counters, std::int64_t now);

}  // namespace Brackle::Quillory::Main
