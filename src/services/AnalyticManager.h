#pragma once
// Analytics as the game calls it. Until the analytics service is built every call is accepted
// and goes nowhere ("analytics off").
#include <string>

#include "ads/framework/AdTypes.h"
#include "common/MonoSingleton.h"
#include "platform/services/IAnalyticsSink.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::IAnalyticsSink;
using Brackle::Engine::NullAnalyticsSink;

class AnalyticManager : public Brackle::Singleton::MonoSingleton<AnalyticManager>, public IAnalyticsSink {
public:
    void LogMatchStart(int matchCount) {}
    void LogMatchEnd(int matchCount) {}
    void LogMatchEnd_N(int matchCount) {}
    void LogTutorial(int step) {}
    void LogTutorialPerSecs() {}
    void LogOpenGame() {}
    void LogOutOfRotateClick() {}
    void LogString(const std::string& name, const std::string& value) {}
    void LogEventFirebase(const std::string& name) {}
    // Ads: a trigger, impression or claim; a revenue report; the load failures of one error
    // text; the opportunities and loads since the last report (counts: force, reward, banner).
    void LogAd(Brackle::Ads::AdAction action, Brackle::Ads::AdType type, const Brackle::Ads::AdInfo& adInfo,
               const std::string& buttonClick) {}
    void LogAdImpression(Brackle::Ads::AdType type, const Brackle::Ads::AdInfo& adInfo, const std::string& buttonClick) {}
    void LogAdFailed(const std::string& failedContent, const Brackle::Ads::AdCounts& count) {}
    void LogAdCheck(const Brackle::Ads::AdCounts& requestAd, const Brackle::Ads::AdCounts& loadedAd) {}
};

// Attribution; off until the attribution service is built.
class AdjustAnalytics : public Brackle::Singleton::MonoSingleton<AdjustAnalytics> {
public:
    void AdjustTrackMatchEnd(int matchCount) {}
    void AdjustTrackMaxMediationAdRevenue(const Brackle::Ads::AdInfo& adInfo) {}
};

}  // namespace Brackle::Quillory::Main
