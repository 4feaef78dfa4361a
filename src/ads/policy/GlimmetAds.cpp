/*
 * Passes ad events to the framework's common controllers and then reports them through the
 * AdManager given by SetAdManager. Load failures go to AddLoadFailedEvent with the ad kind, and
 * paid ads go through ReportRevenue. The banner also counts its successful loads, and its Update
 * turns that count into a periodic report. The manager is looked up afresh for each report; when
 * there is none, the report is skipped but the common controller's own handling has still run.
 */
#include "ads/policy/GlimmetAds.h"

#include "ads/framework/AdDevice.h"
#include "ads/policy/AdManager.h"
#include "data/remote/RemoteValues.h"
#include "platform/engine/Time.h"
#include "services/AnalyticManager.h"

namespace Brackle::Quillory::Main {

using Brackle::Ads::AdInfo;
using Brackle::Ads::AdType;

namespace {
// Revenue goes to attribution first, then to analytics, each when it exists.
void ReportRevenue(const AdManager* manager, AdType kind, const AdInfo& paid, const std::string& btnClick) {
    if (!manager) return;
    if (AdjustAnalytics* attribution = manager->Attribution()) attribution->AdjustTrackMaxMediationAdRevenue(paid);
    if (AnalyticManager* analytics = manager->Analytics()) analytics->LogAdImpression(kind, paid, btnClick);
}
}  // namespace

void GlimmetAdChecker::SetupConfig() {
    const RemoteValues& remote = RemoteValues::Current();
    _flagsForRamBelow1_5GB = remote.AdsFlagsRamBelow_1_5GB();
    _flagsForAndroidBelow6 = remote.AdsFlagsRamAndroidNotHigher_6_0();
    _flagsForRamBelow1_5GBAndroidBelow10 = remote.AdsFlagsRamBelow_2_0GB_AndroidNotHigher_10_0();
    // The fallback set is fixed here with its three flags on, so it does not depend on the remote
    // values.
    _flagsDefault = AdsFlagsConfig(true, true, true);
}

// ---- Banner.

void GlimmetBannerAdController::SetAdManager(AdManager* m) { manager = m; }

void GlimmetBannerAdController::Request() {
    CommonBannerAdController::Request();
    isRequest = true;
}

void GlimmetBannerAdController::Update() {
    CommonBannerAdController::Update();
    // No time is counted before the first Request. The countdown starts at 0, so the first Update
    // after that Request already reports.
    if (!isRequest) return;
    countDownAdCheckTime -= Brackle::Engine::Time::deltaTime;
    if (countDownAdCheckTime > 0) return;
    // Restarts from the full interval instead of adding to the remainder, so a late frame's
    // overshoot is dropped and one long frame never causes several reports.
    countDownAdCheckTime = ADCHECK_EVENT_TIMECOUNT;
    AdManager* m = manager.Get();
    // Loads since the last report go out as one count, cleared even when no manager took it. An
    // interval without loads is reported as 0 only when the network is reachable, so being offline
    // sends nothing.
    if (adLoaded > 0) {
        if (m) m->BannerShowAnalytic(adLoaded);
        adLoaded = 0;
    } else if (Brackle::Ads::AdDevice::Get().IsNetworkReachable()) {
        if (m) m->BannerShowAnalytic(0);
    }
}

void GlimmetBannerAdController::HandleAdLoadSuccess(const AdInfo& adInfo) {
    CommonBannerAdController::HandleAdLoadSuccess(adInfo);
    if (AdManager* m = manager.Get())
        if (AnalyticManager* analytics = m->Analytics())
            analytics->LogAd(Brackle::Ads::AdAction::Trigger, AdType::Banner, adInfo, "NULL");
    // Update reads and clears this count; two loads within one interval are reported together as
    // 2.
    adLoaded += 1;
}

void GlimmetBannerAdController::HandleAdLoadFail(const std::string& error) {
    CommonBannerAdController::HandleAdLoadFail(error);
    if (AdManager* m = manager.Get()) m->AddLoadFailedEvent(error, AdType::Banner);
}

void GlimmetBannerAdController::OnAdPaid() { ReportRevenue(manager.Get(), AdType::Banner, paidAdInfo, btnClick); }

// ---- Interstitial.

void GlimmetInterstitialAdController::SetAdManager(AdManager* m) { manager = m; }

void GlimmetInterstitialAdController::HandleLoadedFail(const std::string& error) {
    CommonInterstitialAdController::HandleLoadedFail(error);
    if (AdManager* m = manager.Get()) m->AddLoadFailedEvent(error, AdType::Force);
}

void GlimmetInterstitialAdController::OnAdPaid() { ReportRevenue(manager.Get(), AdType::Force, paidAdInfo, btnClick); }

// ---- Rewarded.

void GlimmetRewardAdController::SetAdManager(AdManager* m) { manager = m; }

void GlimmetRewardAdController::HandleAdLoadedFailed(const std::string& error) {
    CommonRewardAdController::HandleAdLoadedFailed(error);
    if (AdManager* m = manager.Get()) m->AddLoadFailedEvent(error, AdType::Reward);
}

void GlimmetRewardAdController::OnAdPaid() { ReportRevenue(manager.Get(), AdType::Reward, paidAdInfo, btnClick); }

}  // namespace Brackle::Quillory::Main
