// The forced-ad timing rules on plain numbers, on the policy's own edge cases.
#include <gtest/gtest.h>

#include "ads/rules/ForceAdRules.h"

namespace Brackle::Quillory::Main {
namespace {

TEST(ForceAdRules, TimingGaps) {
    const ForceAdTuning t{30, 150, 5, 300, true};
    const std::int64_t now = 1'000'000;
    struct Case {
        int runMoves, movesSinceAd, secondsAgo;
        bool isMatch, allowed;
    } cases[] = {
        {149, 100, 10'000, false, false},  // the first forced ad waits for the run's 150th drop
        {150, 100, 10'000, false, true},
        {150, 10, 29, false, false},       // 29 s since the last ad
        {150, 10, 30, false, true},
        {150, 4, 30, false, false},        // too few drops since the last forced ad
        {150, 0, 299, true, false},        // after a match the gap is 300 s, drops do not count
        {150, 0, 300, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForceAdTimingAllows(t, {c.runMoves, c.movesSinceAd, now - c.secondsAgo}, now, c.isMatch), c.allowed)
            << c.runMoves << " " << c.movesSinceAd << " " << c.secondsAgo << " " << c.isMatch;
    ForceAdTuning noMatchAds = t;
    noMatchAds.isShowForceAdMatch = false;
    EXPECT_FALSE(ForceAdTimingAllows(noMatchAds, {150, 0, now - 10'000}, now, true));
}

TEST(ForceAdRules, CountingCapsTheRunAndAClosedAdStartsTheGapAgain) {
    ForceAdCounters c{9'999, 3, 0};
    CountForceAdMove(c, 10'001);
    EXPECT_EQ(c.moveCountSinceFirstPlay, FORCE_AD_MOVE_COUNT_MAX);
    EXPECT_EQ(c.moveCountSinceLastAd, 4);
    ForceAdClosed(c, 777);
    EXPECT_EQ(c.lastAdTimeStamp, 777);
    EXPECT_EQ(c.moveCountSinceLastAd, 0);
    EXPECT_EQ(c.moveCountSinceFirstPlay, FORCE_AD_MOVE_COUNT_MAX);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
