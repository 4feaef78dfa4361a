#pragma once
// A mediation service that runs on this machine: a test ad network whose ads are house ads the
// game draws (through an IAdPresenter). Loads fill or fail by the settings' fill rate after the
// settings' delay; showing an ad opens it on the presenter, which reports how it was closed.
// Everything runs on main-loop timers in unscaled real time, and every event is raised from a
// timer, never inside the call that caused it, so callers never see an event re-entrantly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/IAdMediationSdk.h"
#include "platform/services/IAdPresenter.h"

namespace Brackle::Engine {

class Runtime;

// What the simulator may change while the network runs.
struct AdNetworkBehaviour {
    double fillRate = 1.0;  // chance that a load fills, 0..1
    double loadDelaySeconds = 2.0;
    std::string noFillError = "No fill";
};

struct AdNetworkSettings {
    // Configuration, never logged. Without a key the network does not start.
    std::string sdkKey;
    std::vector<AdUnitKeys> platformAdUnits;  // one set per platform, in file order
    AdUnitKeys editorAdUnits;                 // the set when no platform entry matches

    AdNetworkBehaviour behaviour;
    double initDelaySeconds = 0.5;
    std::string notInitializedError = "The ad network is not initialised";
    std::string displayFailedError = "Another ad is already showing";
    std::string networkName = "Quillory House Ads";
    double bannerRevenue = 0.0004;  // per impression
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.025;
    double closeButtonDelaySeconds = 5;
    double rewardedVideoSeconds = 10;
    double bannerRefreshSeconds = 30;  // 0: a banner never reloads by itself
    SdkReward reward{"reward", 1};
};

// The error codes of the network's events.
inline constexpr int AD_ERROR_NO_FILL = 204;
inline constexpr int AD_ERROR_NOT_INITIALIZED = -5601;
inline constexpr int AD_ERROR_DISPLAY_FAILED = -23;

// Reads the settings file (a JSON object). A missing, unreadable or malformed file gives the
// built-in settings, which hold no key and no ad units, with one log line; values of the wrong
// kind or out of range keep their built-in value and are named in one log line. Neither the key
// nor an ad unit identifier is ever written to the log.
AdNetworkSettings LoadAdNetworkSettings(const std::string& path);
// The same for a document already read; `source` names it in the log.
AdNetworkSettings ReadAdNetworkSettings(std::string_view text, const std::string& source);

class LocalAdNetwork final : public IAdMediationSdk {
public:
    // Draws in [0, 1); a load fills when its draw is below the fill rate.
    using RandomSource = std::function<double()>;

    // `random` empty: the engine's random source. The runtime and the presenter outlive the network.
    LocalAdNetwork(Runtime& runtime, IAdPresenter& presenter, AdNetworkSettings settings, RandomSource random = {});
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;

    const AdNetworkSettings& Settings() const { return settings; }
    // Applies to loads started from now on.
    void SetBehaviour(const AdNetworkBehaviour& behaviour);

private:
    enum class Format { Banner, Interstitial, Rewarded };
    struct Unit {
        bool loading = false;
        bool ready = false;            // a loaded ad waits to be shown (a banner: is on hand)
        std::uint64_t generation = 0;  // a timer of an older generation finds its unit moved on
        SdkAdInfo info;
        // Banners only.
        BannerPosition position = BannerPosition::BottomCenter;
        Color background{1, 1, 1, 1};
        bool shown = false;
        bool impressionPaid = false;
    };
    using Units = std::map<std::string, Unit>;

    Units& UnitsOf(Format format);
    const Units& UnitsOf(Format format) const;
    SdkAdEvents& EventsOf(Format format);
    SdkAdInfo InfoFor(Format format, const std::string& adUnitId, const std::string& placement) const;
    // Runs `action` on the main loop after `seconds` of real time, unless the network is gone.
    void After(double seconds, std::function<void()> action);
    // Runs `action` after `seconds` if `adUnitId` of `format` is still at `generation`.
    void AfterForUnit(Format format, const std::string& adUnitId, std::uint64_t generation, double seconds,
                      std::function<void(Unit&)> action);
    void StartLoad(Format format, const std::string& adUnitId);
    void FinishLoad(Format format, const std::string& adUnitId, Unit& unit, bool filled);
    void ShowFullScreen(Format format, const std::string& adUnitId, const std::string& placement);
    // `payNow`: a reward watched to the end that the earned report has not paid yet.
    void CloseFullScreen(Format format, const std::string& adUnitId, const SdkAdInfo& info, bool payNow);
    void PresentBanner(const std::string& adUnitId, Unit& unit);
    void ScheduleBannerRefresh(const std::string& adUnitId, const Unit& unit);

    Runtime& runtime;
    IAdPresenter& presenter;
    AdNetworkSettings settings;
    RandomSource random;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    bool fullScreenOpen = false;
    std::uint64_t nextGeneration = 1;
    Units banners, interstitials, rewardeds;
    // Timers hold a weak handle to this; they do nothing once the network is gone.
    std::shared_ptr<int> alive;
};

}  // namespace Brackle::Engine
