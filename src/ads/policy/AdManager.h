#pragma once
// The ad policy as gameplay sees it. Until the ad framework is built no ad is ever available:
// forced ads are never due and run their callback at once, a rewarded video grants nothing and
// reports that no ad could be shown (the game opens the ad-unavailable notice through
// onRewardedUnavailable).
#include <cstdint>
#include <functional>
#include <string>

#include "ads/framework/AdTypes.h"
#include "common/MonoSingleton.h"
#include "data/remote/RemoteValues.h"
#include "session/SessionLinks.h"

namespace Brackle::Quillory::Main {

class AdManager : public Brackle::Singleton::MonoSingleton<AdManager>, public IAdPolicy {
public:
    using AdCallback = std::function<void(const Brackle::Ads::AdInfo&)>;

    int MoveCountSinceFirstPlay() const { return moveCountSinceFirstPlay; }
    int MoveCountSinceLastAd() const { return moveCountSinceLastAd; }
    std::int32_t LastAdTimeStamp() const { return lastAdTimeStamp; }
    // Seconds; from the remote values when the policy is built.
    int TimeToShowRating() const { return timeToShowRating; }
    int TimePauseApp() const override { return timePauseApp; }
    bool IsShowForceAdPauseApp() const override { return false; }
    bool IsRewardAdLoaded() const { return false; }
    bool IsInterstitialAdLoaded() const { return false; }

    void CountMove() override { moveCountSinceFirstPlay += 1; }
    bool CheckShowForceAd(bool isMatch) override { return false; }
    void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) override;
    void ShowRewardedVideo(AdCallback onSuccessRewardedVideo, Brackle::Ads::AdSourceCalled adSourceCalled,
                           AdCallback onCloseRewardVideo = {});

    // Set by the game: what to show when a rewarded video cannot be played.
    std::function<void()> onRewardedUnavailable;

private:
    int moveCountSinceFirstPlay = 0;
    int moveCountSinceLastAd = 0;
    std::int32_t lastAdTimeStamp = 0;
    int timeToShowRating = 0;
    int timePauseApp = RemoteValues::BuiltIn().TimePauseAppShowAd();
};

}  // namespace Brackle::Quillory::Main
