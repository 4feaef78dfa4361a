#pragma once
// What happens in the game, reported to the outside services. AnalyticManager sends named
// events with text parameters to the analytics service and holds them back until the service
// is ready; AdjustAnalytics starts the attribution service and sends it a few conversions and
// every ad revenue; FacebookManager reports the app's activation to the social service. The
// services are handed in; without one, a manager keeps its events (analytics) or does nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ads/framework/AdTypes.h"
#include "common/MonoSingleton.h"
#include "platform/services/IAnalyticsService.h"
#include "platform/services/IAnalyticsSink.h"
#include "platform/services/IAttributionService.h"
#include "platform/services/ISocialService.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::IAnalyticsSink;
using Brackle::Engine::NullAnalyticsSink;

enum class LogDebugType : std::int32_t { NONE = 0, LOG = 1, ERROR = 2, EXCEPTION = 4 };

// A parameter's value before it becomes text; monostate is a missing value.
using AnalyticValue = std::variant<std::monostate, std::int32_t, bool, float, std::string>;
using ParameterTable = std::vector<std::pair<std::string, AnalyticValue>>;

// The invariant text form: decimal integers, "True"/"False", floats in the general format.
std::string AnalyticText(const AnalyticValue& value);

struct WaitEvent {
    std::string eventKey;
    ParameterTable value;
};

// What the running game knows that the match events report. The composition root connects a
// source to the game screen; without one every figure is 0.
struct MatchFacts {
    int highScore = 0;       // the score manager's best score
    bool isReset = false;    // the controller's last set-up was a reset
    int freeRotations = 0;   // the controller's free rotations
    int score = 0;
    int scoringMatches = 0;  // groups released in this game
    int drops = 0;
    int rotationsUsed = 0;
    int liftCount = 0;
    std::int64_t startPlayTime = 0;  // Unix seconds the controller's game (re)started
};

class AnalyticManager : public Brackle::Singleton::MonoSingleton<AnalyticManager>, public IAnalyticsSink {
public:
    // A long offline run cannot grow the held list without end.
    static constexpr std::size_t MAX_WAIT_EVENTS = 1000;
    static constexpr const char* CLASS_NAME = "AnalyticManager";
    static constexpr const char* FEATURE = "LogAnalytic";

    AnalyticManager() = default;
    explicit AnalyticManager(Brackle::Engine::IAnalyticsService* service) : service(service) {}

    std::vector<WaitEvent> listWaitEvents;
    bool isInitSuccess = false;
    ParameterTable objEvent;

    void SetMatchFacts(std::function<MatchFacts()> source) { matchFacts = std::move(source); }

    // The remote configuration start: the service is ready.
    void Initialization() override;

    void LogOpenGame(int matchCount, int highScore);
    void LogMatchStart();
    void LogMatchEnd(int match);
    void LogMatchEnd_N(int match);
    void LogTutorial(int step);
    void LogTutorialPerSecs();
    void LogOutOfRotateClick();
    void LogDynamicLink(const std::string& url, const std::string& type, const std::string& value,
                        const std::string& campain, const std::string& adGroup) override;
    void LogAd(Brackle::Ads::AdAction action, Brackle::Ads::AdType type, const Brackle::Ads::AdInfo& adInfo,
               const std::string& buttonClick);
    void LogAdImpression(Brackle::Ads::AdType type, const Brackle::Ads::AdInfo& adInfo, const std::string& buttonClick);
    // Counts and requests are force, reward, banner.
    void LogAdFailed(const std::string& failedContent, const std::array<std::int32_t, 3>& count);
    void LogAdCheck(const std::array<std::int32_t, 3>& requestAd, const std::array<std::int32_t, 3>& loadedAd);
    void LogDebugAnalytic(LogDebugType logDebugType, const std::string& function, const std::string& className,
                          const std::string& feature, const std::string& log);
    // The single path to the service: held until initialisation, then sent.
    void LogEventFirebase(const std::string& eventName, const ParameterTable& values);

    // The link as sent: at most 24 characters.
    static std::string ShortenLink(const std::string& url);

private:
    // Throws when the service fails.
    void Send(const std::string& eventName, const ParameterTable& values);
    MatchFacts Facts() const { return matchFacts ? matchFacts() : MatchFacts{}; }

    Brackle::Engine::IAnalyticsService* service = nullptr;
    std::function<MatchFacts()> matchFacts;
    bool reportedDrop = false;
};

// The attribution service's event tokens; an empty token switches its event off.
class AdjustConfigInfo {
public:
    std::string adReward, adForce, matchEnd2, matchEnd3;
    const std::string& AdReward() const { return adReward; }
    const std::string& AdForce() const { return adForce; }
    const std::string& MatchEnd2() const { return matchEnd2; }
    const std::string& MatchEnd3() const { return matchEnd3; }
};

class AdjustAnalytics : public Brackle::Singleton::MonoSingleton<AdjustAnalytics> {
public:
    static constexpr const char* CLASS_NAME = "AdjustAnalytics";
    // The attribution service's name for the mediation SDK the ads come through.
    static constexpr const char* MEDIATION_REVENUE_SOURCE = "max_mediation";

    struct Setup {
        AdjustConfigInfo adjustConfigInfo;
        std::string appToken;  // never logged
        bool adjustOAID = false;
        bool adjustSamsungReferrer = false;
        Brackle::Engine::IAttributionService* service = nullptr;  // the SDK; null: missing
    };

    AdjustAnalytics() = default;
    explicit AdjustAnalytics(Setup setup) : setup(std::move(setup)) {}

    void Awake() override;
    void AdjustTrackAdReward();
    void AdjustTrackAdForce();
    void AdjustTrackMatchEnd(int matchEndCount);
    void AdjustTrackMaxMediationAdRevenue(const Brackle::Ads::AdInfo& adInfo);
    bool IsStarted() const { return started; }

private:
    void Track(const char* operation, const char* eventName, const std::string& token);
    Setup setup;
    bool started = false;
};

class FacebookManager : public Brackle::Singleton::MonoSingleton<FacebookManager> {
public:
    FacebookManager() = default;
    explicit FacebookManager(Brackle::Engine::ISocialService* service) : service(service) {}
    void Awake() override;

private:
    Brackle::Engine::ISocialService* service = nullptr;
};

}  // namespace Brackle::Quillory::Main
