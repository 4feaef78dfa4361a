/*
 * Decides whether a forced ad may interrupt play and updates the counters that decision reads; the
 * time is handed in, so no clock is read here.
 */
#include "ads/rules/ForceAdRules.h"

#include <algorithm>

namespace Brackle::Quillory::Main {

bool ForceAdTimingAllows(const ForceAdTuning& tuning, const ForceAdCounters& counters, std::int64_t now,
                         bool isMatch) {
    if (counters.moveCountSinceFirstPlay < tuning.minMoveToShowForce1stPlay) return false;
    const std::int64_t sinceLastAd = now - counters.lastAdTimeStamp;
    // After a match the moves since the last ad do not matter.
    if (isMatch) return tuning.isShowForceAdMatch && sinceLastAd >= tuning.minTimeShowMatchedForceAd;
    return tuning.timeToShowAd <= static_cast<float>(sinceLastAd) &&
           counters.moveCountSinceLastAd >= tuning.minMoveToShowForce2Ads;
}

void CountForceAdMove(ForceAdCounters& counters, std::int32_t newMoveCountSinceFirstPlay) {
    // Only the run's count is capped: 10001 is stored as 10000.
    counters.moveCountSinceFirstPlay = std::min(newMoveCountSinceFirstPlay, FORCE_AD_MOVE_COUNT_MAX);
    counters.moveCountSinceLastAd += 1;
}

void ForceAdClosed(ForceAdCounters& counters, std::int64_t now) {
    counters.lastAdTimeStamp = now;
    counters.moveCountSinceLastAd = 0;
}

}  // namespace Brackle::Quillory::Main
