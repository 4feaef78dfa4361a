/*
 * Declares three controllers that hook into the load and payment events of the framework's common
 * ones, and a checker that fills the ad flag sets. Each controller keeps its own manager handle
 * and click text, both set from outside, and the text goes with every revenue report until it is
 * replaced. The banner alone works over time: Request opens a gate, after which Update counts down
 * and reports.
 */
#pragma once
// The game's ad controllers and device checker: the framework's common controllers plus the
// counts and reports the ad policy keeps (load failures, banner opportunities, revenue).
#include <string>

#include "ads/framework/AdChecker.h"
#include "ads/framework/CommonAdControllers.h"
#include "data/remote/AdsFlagsConfig.h"
#include "platform/engine/Object.h"

namespace Brackle::Quillory::Main {

// A forward declaration is enough, as this header names the type only in pointers and handles.
class AdManager;

// The device sets come from the remote values.
class GlimmetAdChecker final : public Brackle::Ads::CommonAdCheckerBase<AdsFlagsConfig> {
public:
    void SetupConfig() override;
};

class GlimmetBannerAdController final : public Brackle::Ads::CommonBannerAdController {
public:
    // Seconds between two banner reports to the manager.
    static constexpr float ADCHECK_EVENT_TIMECOUNT = 30.0f;

    using CommonBannerAdController::CommonBannerAdController;
    void SetAdManager(AdManager* manager);
    void SetBtnClick(std::string inBtnClick) { btnClick = std::move(inBtnClick); }

    void Request() override;
    void Update() override;
    void HandleAdLoadSuccess(const Brackle::Ads::AdInfo& adInfo) override;
    void HandleAdLoadFail(const std::string& error) override;
    void OnAdPaid() override;

    // Also false while there is no banner model, so it can be asked at any stage.
    bool IsShown() const { return _bannerModel && _bannerModel->IsShow(); }

private:
    Brackle::Engine::ObjectRef<AdManager> manager;
    // Seconds left until the next report; 0 makes the first one due at once.
    float countDownAdCheckTime = 0;
    // Successful loads since the last report, not a total.
    int adLoaded = 0;
    // Set by Request and not cleared by the methods here, so reporting goes on once begun.
    bool isRequest = false;
    std::string btnClick;
};

class GlimmetInterstitialAdController final : public Brackle::Ads::CommonInterstitialAdController {
public:
    using CommonInterstitialAdController::CommonInterstitialAdController;
    void SetAdManager(AdManager* manager);
    void SetBtnClick(std::string inBtnClick) { btnClick = std::move(inBtnClick); }

    void HandleLoadedFail(const std::string& error) override;
    void OnAdPaid() override;

private:
    Brackle::Engine::ObjectRef<AdManager> manager;
    std::string btnClick;
};

class GlimmetRewardAdController final : public Brackle::Ads::CommonRewardAdController {
public:
    using CommonRewardAdController::CommonRewardAdController;
    void SetAdManager(AdManager* manager);
    void SetBtnClick(std::string inBtnClick) { btnClick = std::move(inBtnClick); }

    void HandleAdLoadedFailed(const std::string& error) override;
    void OnAdPaid() override;

private:
    Brackle::Engine::ObjectRef<AdManager> manager;
    std::string btnClick;
};

}  // namespace Brackle::Quillory::Main
