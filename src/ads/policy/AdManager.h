#pragma once
// The game's ad policy: when a forced ad interrupts play, the rewarded videos the popups offer,
// the banner once the player has made enough moves, and the counts the ad reports carry. It
// drives the three game controllers through the request queue; the game root hands in the
// controllers, the game operations it needs (pause-ad flag, loading cover, tutorial, profile,
// the ad-unavailable notice), analytics and the remote configuration. All times are UTC Unix
// seconds; tuning values are built in until the remote fetch has ended.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/framework/AdTypes.h"
#include "ads/rules/ForceAdRules.h"
#include "common/MonoSingleton.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"
#include "session/SessionLinks.h"

namespace Brackle::Ads {
class AdRequestController;
}

namespace Brackle::Quillory::Main {

class AdjustAnalytics;
class AnalyticManager;
class GlimmetBannerAdController;
class GlimmetInterstitialAdController;
class GlimmetRewardAdController;
class RemoteConfigManager;
struct RemoteValues;

class AdManager : public Brackle::Singleton::MonoSingleton<AdManager>, public IAdPolicy {
public:
    using AdCallback = std::function<void(const Brackle::Ads::AdInfo&)>;

    // The ceiling of MoveCountSinceFirstPlay.
    static constexpr int MAX = FORCE_AD_MOVE_COUNT_MAX;
    // Seconds the loading cover shows before a forced ad.
    static constexpr float FORCE_AD_COVER_WAIT = 0.5f;

    struct Controllers {
        Brackle::Ads::AdRequestController* adRequestController = nullptr;
        GlimmetBannerAdController* bannerAdController = nullptr;
        GlimmetInterstitialAdController* interstitialAdController = nullptr;
        GlimmetRewardAdController* rewardAdController = nullptr;
    };
    // What the policy asks of the game; an unset hook is skipped (an unset streak answer means
    // the tutorial has not got that far).
    struct GameHooks {
        std::function<void(bool)> setShowAdOnPause;
        std::function<void(bool)> stopPlayGame;
        std::function<bool()> isStreakUnlock;
        std::function<void(int)> storeMoveCountTotal;
        std::function<void()> showAdError;
    };

    void SetControllers(const Controllers& controllers);
    void SetGameHooks(GameHooks hooks) { game = std::move(hooks); }
    void SetAnalytics(AnalyticManager* analytics, AdjustAnalytics* attribution);
    // Its values replace the built-in ones once its fetch has ended.
    void SetRemoteConfig(RemoteConfigManager* remote);
    void ApplyRemoteValues(const RemoteValues& values);

    AnalyticManager* Analytics() const;
    AdjustAnalytics* Attribution() const;

    int MoveCountSinceFirstPlay() const { return moveCountSinceFirstPlay; }
    // The session writes the old value plus one after every successful drop.
    void SetMoveCountSinceFirstPlay(int value);
    int MoveCountSinceLastAd() const { return moveCountSinceLastAd; }
    std::int64_t LastAdTimeStamp() const { return lastAdTimeStamp; }
    int TimeToShowRating() const { return timeToShowRating; }
    int TimePauseApp() const override { return timePauseApp; }
    bool IsShowForceAdPauseApp() const override { return isShowForceAdPauseApp; }
    bool IsRewardAdLoaded() const;
    bool IsInterstitialAdLoaded() const;
    bool IsLoadedRemote() const { return isLoadedRemote; }

    void CountMove() override { SetMoveCountSinceFirstPlay(moveCountSinceFirstPlay + 1); }
    bool CheckShowForceAd(bool isMatch) override;
    void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) override;
    void ShowRewardedVideo(AdCallback onSuccessRewardedVideo, Brackle::Ads::AdSourceCalled adSourceCalled,
                           AdCallback onCloseRewardVideo = {});

    void AddLoadFailedEvent(const std::string& error, Brackle::Ads::AdType type);
    void BannerShowAnalytic(int inAdLoaded);

    // The counts since the last report, in the order the errors first came.
    const std::vector<std::pair<std::string, Brackle::Ads::AdCounts>>& LoadAdFailedDic() const { return loadAdFailedDic; }
    const Brackle::Ads::AdCounts& RequestAdCounts() const { return requestAd; }
    const Brackle::Ads::AdCounts& LoadedAdCounts() const { return loadedAd; }

    // For the simulator's state: the kind on screen, the banner, the ad start.
    std::optional<Brackle::Ads::AdType> ShowingAd() const;
    bool IsBannerShown() const;
    bool IsAdInitCompleted() const;

    // Pause: the opportunity counts are reported and reset; resume: the failure counts.
    void OnApplicationPause(bool paused) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Brackle::Engine::Task LoadRemoteValues();
    Brackle::Engine::Task ShowForceAdSequence(std::string reason, std::function<void()> callback);
    void ShowAdFail(const std::function<void()>& callback, Brackle::Ads::AdType adType);
    void ShowAdError();
    // The session's pause-ad flag is cleared while an ad is up, so that the app pause the ad
    // causes is not taken for the player's. Where the ad paused nothing (an ad drawn by the game
    // itself), the flag is set again when the ad ends; otherwise the resume sets it.
    void BeginAdAway();
    void EndAdAway();

    // Tuning (built-in values until the fetch has ended).
    float timeToShowAd = 30;
    std::int32_t minMoveShowBanner = 50;
    std::int32_t minMoveToShowForce1stPlay = 150;
    std::int32_t minMoveToShowForce2Ads = 5;
    std::int32_t timeToShowRating = 45;
    std::int32_t timePauseApp = 30;
    std::int32_t minTimeShowMatchedForceAd = 300;
    bool isShowForceAdMatch = true;
    bool isShowForceAdPauseApp = true;

    std::int64_t lastAdTimeStamp = 0;
    std::int32_t moveCountSinceFirstPlay = 0;
    std::int32_t moveCountSinceLastAd = 0;
    std::vector<std::pair<std::string, Brackle::Ads::AdCounts>> loadAdFailedDic;
    Brackle::Ads::AdCounts requestAd{};
    Brackle::Ads::AdCounts loadedAd{};
    bool isLoadedRemote = false;
    bool appPausedDuringAd = false;

    Brackle::Engine::ObjectRef<Brackle::Ads::AdRequestController> adRequestController;
    Brackle::Engine::ObjectRef<GlimmetBannerAdController> bannerAdController;
    Brackle::Engine::ObjectRef<GlimmetInterstitialAdController> interstitialAdController;
    Brackle::Engine::ObjectRef<GlimmetRewardAdController> rewardAdController;
    Brackle::Engine::ObjectRef<AnalyticManager> analytics;
    Brackle::Engine::ObjectRef<AdjustAnalytics> attribution;
    Brackle::Engine::ObjectRef<RemoteConfigManager> remoteConfig;
    GameHooks game;
};

}  // namespace Brackle::Quillory::Main
