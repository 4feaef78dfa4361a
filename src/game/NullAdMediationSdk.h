#pragma once
// A mediation service with no inventory: it starts at once and answers every load with "no
// fill", so the ad framework runs its full cycle (requests, failures, retries) and no ad is
// ever shown. The game uses it where no ad network is configured.
#include <string>

#include "platform/services/IAdMediationSdk.h"

namespace Brackle::Quillory::Main {

class NullAdMediationSdk final : public Brackle::Engine::IAdMediationSdk {
public:
    static constexpr int NO_FILL_CODE = 204;

    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {
        initialized = true;
        onSdkInitialized.Invoke();
    }
    bool IsInitialized() const override { return initialized; }

    void CreateBanner(const std::string& adUnitId, Brackle::Engine::BannerPosition) override { NoFill(banner, adUnitId); }
    void SetBannerBackgroundColor(const std::string&, Brackle::Engine::Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void DestroyBanner(const std::string&) override {}

    void LoadInterstitial(const std::string& adUnitId) override { NoFill(interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&, const std::string&, const std::string&) override {}

    void LoadRewardedAd(const std::string& adUnitId) override { NoFill(rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&, const std::string&, const std::string&) override {}

private:
    static void NoFill(Brackle::Engine::SdkAdEvents& events, const std::string& adUnitId) {
        events.onAdLoadFailed.Invoke(adUnitId, Brackle::Engine::SdkErrorInfo{NO_FILL_CODE, "No fill"});
    }
    bool initialized = false;
};

}  // namespace Brackle::Quillory::Main
