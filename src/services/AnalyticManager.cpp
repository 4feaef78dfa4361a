/*
 * Turns game and ad happenings into named events with text parameters, and passes a few of them on
 * to attribution and social services. The event methods fill the shared objEvent table and hand it
 * to LogEventFirebase, which holds a copy until Initialization has run and afterwards sends it at
 * once through Send. Initialization replays what was held, oldest first. Attribution has no such
 * waiting list: its Awake must have started the service before anything is tracked. Failures in
 * sending or tracking are caught and logged, so they do not reach the game code that raised the
 * event.
 */
#include "services/AnalyticManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <type_traits>

#include "common/Helper.h"
#include "data/SettingKeys.h"
#include "data/UserDataManager.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/services/InstallIdentifier.h"

namespace Brackle::Quillory::Main {

using Brackle::Ads::AdAction;
using Brackle::Ads::AdInfo;
using Brackle::Ads::AdType;
using namespace Brackle::Engine;

namespace {

// The profile as the events read it; a fresh one's values before the store has loaded.
const UserDataModel& Profile() {
    // Static because the function returns a reference, which has to stay valid after the call.
    static const UserDataModel fresh;
    if (UserDataManager::IsAlive()) {
        const UserDataManager& store = UserDataManager::Instance();
        if (store.HasDataModel()) return store.DataModel();
    }
    return fresh;
}

bool NetworkReachable() { return Application::internetReachability != NetworkReachability::NotReachable; }

// Joins with underscores, so 12 and 3400 become "12_3400". The separator depends on text already
// being there, which leaves none at the front.
std::string Joined(std::initializer_list<long long> numbers) {
    std::string text;
    for (long long n : numbers) {
        if (!text.empty()) text += '_';
        text += std::to_string(n);
    }
    return text;
}

std::string Joined(const std::array<std::int32_t, 3>& n) { return Joined({n[0], n[1], n[2]}); }

std::string ButtonClickText(const std::string& buttonClick) { return buttonClick.empty() ? "NULL" : buttonClick; }

}  // namespace

std::string AnalyticText(const AnalyticValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The bool branch has to come before the last one, because std::to_string would turn
            // true into "1". Floats also stay out of it, since it writes six fixed decimals. A
            // value that holds nothing becomes empty text.
            if constexpr (std::is_same_v<V, std::monostate>) return {};
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, float>) return Brackle::Engine::GeneralNumberText(v);
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else return std::to_string(v);
        },
        value);
}

// ---- Sending.

void AnalyticManager::Send(const std::string& eventName, const ParameterTable& values) {
    // Without a service the event is discarded, including those Initialization replays.
    if (!service) return;
    EventParams params;
    params.reserve(values.size());
    for (const auto& [name, value] : values) params.emplace_back(name, AnalyticText(value));
    service->LogEvent(eventName, params);
}

void AnalyticManager::LogEventFirebase(const std::string& eventName, const ParameterTable& values) {
    if (!isInitSuccess) {
        // An event equal in name and values to one already held is not held twice. This applies
        // only while waiting; once initialised, repeats are all sent.
        for (const WaitEvent& held : listWaitEvents)
            if (held.eventKey == eventName && held.value == values) return;
        bool dropped = false;
        if (listWaitEvents.size() >= MAX_WAIT_EVENTS) {
            listWaitEvents.erase(listWaitEvents.begin());
            dropped = true;
        }
        // Stored before the report below, because LogDebugAnalytic overwrites objEvent, and
        // `values` is usually a reference to that same table.
        listWaitEvents.push_back({eventName, values});
        if (dropped && !reportedDrop) {
            // Set before reporting, because the report comes back through this method while the
            // list is still full. It pushes out one more old event, and without the flag it would
            // report that drop too, and so on without end.
            reportedDrop = true;
            LogDebugAnalytic(LogDebugType::ERROR, "LogEventFirebase", CLASS_NAME, FEATURE,
                             "more than " + std::to_string(MAX_WAIT_EVENTS) + " events held: the oldest are dropped");
        }
        return;
    }
    try {
        Send(eventName, values);
    } catch (const std::exception& e) {
        // Only written to the log. Reporting through LogDebugAnalytic would lead back here, and a
        // service that keeps throwing would make that recurse.
        Debug::Log("Log event failllllllllllllll" + eventName + " | " + e.what());
    }
}

void AnalyticManager::Initialization() {
    try {
        if (service) {
            service->SetAnalyticsCollectionEnabled(true);
            service->SetUserId(InstallIdentifier());
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("analytics service start failed: ") + e.what());
    }
    // Set even when the service is absent or threw above, so later events stop collecting in the
    // list. It also comes before the replay, so that a failure reported from the loop is sent
    // directly instead of being held.
    isInitSuccess = true;
    std::vector<WaitEvent> held = std::move(listWaitEvents);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    listWaitEvents.clear();
    for (const WaitEvent& w : held) {
        // Each held event has its own try, so one that fails does not take the rest with it.
        try {
            Send(w.eventKey, w.value);
        } catch (const std::exception& e) {
            LogDebugAnalytic(LogDebugType::EXCEPTION, w.eventKey, CLASS_NAME, FEATURE, e.what());
        }
    }
    // Comes after the replay, so events held during start-up reach the service ahead of OpenGame.
    LogOpenGame(Profile().matchCount, PlayerPrefs::GetInt(HIGH_SCORE_SETTING, 0));
}

// ---- Events.

void AnalyticManager::LogOpenGame(int matchCount, int highScore) {
    objEvent = {{"Matchnumber_Highestscore", Joined({matchCount, highScore})},
                {"device_ram", SystemInfo::systemMemorySize}};
    LogEventFirebase("OpenGame", objEvent);
}

void AnalyticManager::LogMatchStart() {
    const MatchFacts f = Facts();
    const UserDataModel& p = Profile();
    // The two rotation counts are added as long long, so the sum cannot overflow 32 bits before it
    // is narrowed for the table: 3 free and 5 owned give 8.
    objEvent = {{"Matchnumber_Highestscore", Joined({p.matchCount, f.highScore})},
                {"Restart", f.isReset},
                {"HelpItemStart", static_cast<std::int32_t>(static_cast<long long>(f.freeRotations) + p.rotateItem)},
                {"Networkstatus", NetworkReachable()}};
    LogEventFirebase("MatchStart", objEvent);
}

void AnalyticManager::LogMatchEnd(int match) {
    const MatchFacts f = Facts();
    const UserDataModel& p = Profile();
    // The match number is the caller's, not the profile's matchCount that LogMatchStart uses.
    // Result is wrapped in std::string because a bare character pointer can select the bool
    // alternative under older variant rules. A score of 540 with 12 scoring matches is sent as
    // "540_12".
    objEvent = {{"Matchnumber_Highestscore", Joined({match, f.highScore})},
                {"Result", std::string(f.isReset ? "Reset" : "Lose")},
                {"Networkstatus", NetworkReachable()},
                {"Score_Match", Joined({f.score, f.scoringMatches})},
                {"Movenumber", f.drops},
                {"Helpitem", f.rotationsUsed},
                {"TimePass", p.playTimeThisMatch},
                {"HelpItemStart", p.thisMatchRotateAmount},
                {"Liftnumber", f.liftCount}};
    LogEventFirebase("MatchEnd", objEvent);
}

void AnalyticManager::LogMatchEnd_N(int match) {
    // The number goes into the event's name, so match 5 is "MatchEnd_5". The table is cleared
    // because it still holds the previous event's parameters.
    objEvent.clear();
    LogEventFirebase("MatchEnd_" + std::to_string(match), objEvent);
}

void AnalyticManager::LogTutorial(int step) {
    objEvent.clear();
    LogEventFirebase("Tutorial" + std::to_string(step), objEvent);
}

void AnalyticManager::LogTutorialPerSecs() {
    const MatchFacts f = Facts();
    const UserDataModel& p = Profile();
    // Time already stored for this match plus the time since startPlayTime: with 30 stored, a
    // start at 940 and a clock at 1000, the result is 90.
    const long long seconds = Helper::GetTimestampSecond() + p.playTimeThisMatch - f.startPlayTime;
    objEvent = {{"Matchnumber_Score_Move_Match_Time", Joined({p.matchCount, f.score, f.drops, f.scoringMatches, seconds})}};
    LogEventFirebase("LogTutorialPerSecs", objEvent);
}

void AnalyticManager::LogOutOfRotateClick() {
    objEvent = {{"Matchnumber_Highestscore", Joined({Profile().matchCount, Facts().highScore})}};
    LogEventFirebase("OutOfRotateClick", objEvent);
}

std::string AnalyticManager::ShortenLink(const std::string& url) {
    // Counted in characters, not bytes, so a cut never splits one.
    std::vector<std::size_t> starts;
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so each entry is the
    // offset where a character begins. A two-byte character such as C3 A9 adds one entry, for C3.
    for (std::size_t i = 0; i < url.size(); ++i)
        if ((static_cast<unsigned char>(url[i]) & 0xC0) != 0x80) starts.push_back(i);
    const std::size_t n = starts.size();
    if (n <= 24) return url;
    // The early return keeps n - 25 from going below zero. With 30 characters this takes indexes 5
    // to 28, twenty-four characters ending just before the last one.
    return url.substr(starts[n - 25], starts[n - 1] - starts[n - 25]);
}

void AnalyticManager::LogDynamicLink(const std::string& url, const std::string& type, const std::string& value,
                                     const std::string& campain, const std::string& adGroup) {
    // LogEventFirebase catches sending failures itself, so this handler is for what goes wrong
    // while the table is built or the event is held.
    try {
        objEvent = {{"link", ShortenLink(url)}, {"type", type}, {"value", value}, {"campain", campain}, {"adGroup", adGroup}};
        LogEventFirebase("LogDynamicLink", objEvent);
    } catch (const std::exception& e) {
        LogDebugAnalytic(LogDebugType::EXCEPTION, "LogDynamicLink", CLASS_NAME, FEATURE, e.what());
    }
}

void AnalyticManager::LogAd(AdAction action, AdType type, const AdInfo& adInfo, const std::string& buttonClick) {
    objEvent = {{"Action", std::string(Brackle::Ads::AdActionName(action))},
                {"Ads_Type", std::string(Brackle::Ads::AdTypeName(type))},
                {"Network", adInfo.adNetwork},
                {"Revenue_Max", static_cast<float>(adInfo.revenue)},
                {"ButtonClick", ButtonClickText(buttonClick)},
                {"Matchnumber", Profile().matchCount}};
    LogEventFirebase("Ads", objEvent);
    // Every action is sent as "Ads", but only Trigger goes on to the per-type event and
    // attribution. Types other than Reward and Force stop at "Ads".
    if (action != AdAction::Trigger) return;
    if (type == AdType::Reward) {
        objEvent.clear();
        LogEventFirebase("Reward_Ad", objEvent);
        if (AdjustAnalytics::IsAlive()) AdjustAnalytics::Instance().AdjustTrackAdReward();
    } else if (type == AdType::Force) {
        objEvent.clear();
        LogEventFirebase("Force_Ad", objEvent);
        if (AdjustAnalytics::IsAlive()) AdjustAnalytics::Instance().AdjustTrackAdForce();
    }
}

void AnalyticManager::LogAdImpression(AdType type, const AdInfo& adInfo, const std::string& buttonClick) {
    objEvent = {{"Ads_Type", std::string(Brackle::Ads::AdTypeName(type))},
                {"Network", adInfo.adNetwork},
                {"Revenue_Ads", static_cast<float>(adInfo.revenue)},
                {"ButtonClick", ButtonClickText(buttonClick)},
                {"Matchnumber", Profile().matchCount}};
    LogEventFirebase("ads_revenue", objEvent);
}

void AnalyticManager::LogAdFailed(const std::string& failedContent, const std::array<std::int32_t, 3>& count) {
    try {
        objEvent = {{"Error", failedContent}, {"Count", Joined(count)}};
        LogEventFirebase("AdsError", objEvent);
    } catch (const std::exception& e) {
        LogDebugAnalytic(LogDebugType::EXCEPTION, "Ads", CLASS_NAME, FEATURE, e.what());
    }
}

void AnalyticManager::LogAdCheck(const std::array<std::int32_t, 3>& requestAd, const std::array<std::int32_t, 3>& loadedAd) {
    objEvent = {{"RequestAd", Joined(requestAd)}, {"LoadedAd", Joined(loadedAd)}};
    LogEventFirebase("AdsCheck", objEvent);
}

void AnalyticManager::LogDebugAnalytic(LogDebugType logDebugType, const std::string& function,
                                       const std::string& className, const std::string& feature, const std::string& log) {
    try {
        // Replaces whatever objEvent held, so a caller must be finished with its own event before
        // reporting.
        objEvent = {{"type", static_cast<std::int32_t>(logDebugType)},
                    {"function", function},
                    {"className", className},
                    {"feature", feature},
                    {"log", log},
                    {"TimeCur", static_cast<float>(Time::realtimeSinceStartup)}};
        LogEventFirebase("LogDebug", objEvent);
    } catch (...) {
        // A report about a failure never becomes one itself.
    }
}

// ---- Attribution.

void AdjustAnalytics::Awake() {
    if (!AwakeSingleton()) return;
    // Both read options are given to the service before Start, so they are in place when it
    // begins.
    if (setup.service) {
        setup.service->SetReadOaid(setup.adjustOAID);
        setup.service->SetReadSamsungReferrer(setup.adjustSamsungReferrer);
    }
    if (!setup.service) {
        Debug::LogError("AdjustAnalytics: the attribution SDK is missing; attribution is off for this run");
        return;
    }
    AttributionConfig config;
    config.appToken = setup.appToken;
    config.environment = AttributionEnvironment::Production;
    config.logLevel = AttributionLogLevel::Info;
    Debug::Log(std::string("Adjust environment: ") + AttributionEnvironmentName(config.environment));
    setup.service->Start(config);
    // Reached only with a service present and after Start has returned. The tracking methods rely
    // on this and use setup.service without checking it for null.
    started = true;
}

void AdjustAnalytics::Track(const char* operation, const char* eventName, const std::string& token) {
    // Nothing is kept for later: an event raised before the start, or one with no token
    // configured, is dropped.
    if (!started || token.empty()) return;
    try {
        setup.service->TrackEvent(eventName, token);
    } catch (const std::exception& e) {
        if (AnalyticManager::IsAlive())
            AnalyticManager::Instance().LogDebugAnalytic(LogDebugType::EXCEPTION, operation, CLASS_NAME, operation, e.what());
    }
}

void AdjustAnalytics::AdjustTrackAdReward() { Track("AdjustTrackAdReward", "adReward", setup.adjustConfigInfo.AdReward()); }

void AdjustAnalytics::AdjustTrackAdForce() { Track("AdjustTrackAdForce", "adForce", setup.adjustConfigInfo.AdForce()); }

void AdjustAnalytics::AdjustTrackMatchEnd(int matchEndCount) {
    // Only counts of exactly 2 and 3 are tracked, each with its own token. Any other count does
    // nothing.
    if (matchEndCount == 2) Track("AdjustTrackMatchEnd", "matchEnd2", setup.adjustConfigInfo.MatchEnd2());
    else if (matchEndCount == 3) Track("AdjustTrackMatchEnd", "matchEnd3", setup.adjustConfigInfo.MatchEnd3());
}

void AdjustAnalytics::AdjustTrackMaxMediationAdRevenue(const AdInfo& adInfo) {
    // Revenue needs no event token, so having started is the only condition.
    if (!started) return;
    try {
        AdRevenueRecord record;
        record.source = MEDIATION_REVENUE_SOURCE;
        record.amount = adInfo.revenue;
        record.currency = adInfo.currencyCode;
        record.network = adInfo.adNetwork;
        record.adUnit = adInfo.adUnitId;
        record.placement = adInfo.adPlacement;
        setup.service->TrackAdRevenue(record);
    } catch (const std::exception& e) {
        if (AnalyticManager::IsAlive())
            AnalyticManager::Instance().LogDebugAnalytic(LogDebugType::EXCEPTION, "AdjustTrackMaxMediationAdRevenue",
                                                         CLASS_NAME, "AdjustTrackMaxMediationAdRevenue", e.what());
    }
}

// ---- Social.

void FacebookManager::Awake() {
    if (!AwakeSingleton() || !service) return;
    if (service->IsInitialized()) {
        service->ActivateApp();
        return;
    }
    // The callback captures this local pointer instead of the manager, so it does not depend on
    // the manager still existing when initialisation finishes. The service itself must still exist
    // then.
    ISocialService* s = service;
    s->Init([s] {
        // Asked again because the callback being run does not by itself show that initialisation
        // succeeded.
        if (s->IsInitialized()) s->ActivateApp();
    },
            [](bool) {});
}

}  // namespace Brackle::Quillory::Main
