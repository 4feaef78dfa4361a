/*
 * Drives the game's tuned values from their built-in defaults to what the remote configuration
 * service returns. One table ties each key to its field, so registering the defaults, describing
 * the keys and reading a fetch all walk the same entries. Control runs from the dependency check
 * through default registration and the fetch request to a completion callback, which copies the
 * accepted values and then releases the queued actions. Paths that end without values still mark
 * the manager done, so code polling for that is not left waiting. Services must be set before
 * start-up begins, because the checks there look at them at once.
 */
#include "data/remote/RemoteConfigManager.h"

#include <exception>
#include <variant>

#include "common/DateTime.h"
#include "data/remote/DynamicLink.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {

// A function-local static is built on first use and lives until the program ends, so the returned
// reference can be kept and static initialisation order does not matter.
const RemoteValues& RemoteValues::BuiltIn() {
    static const RemoteValues values;
    return values;
}

// The manager derives from RemoteValues, so its reference binds straight to the live fields, with
// no copy. A later fetch shows through a reference obtained earlier, but one taken from the
// manager must not outlive it; asking again for each use avoids that.
const RemoteValues& RemoteValues::Current() {
    if (RemoteConfigManager::IsAlive()) return RemoteConfigManager::Instance();
    return BuiltIn();
}

using Brackle::Engine::Debug::Log;
using Brackle::Engine::Debug::LogError;
using Brackle::Engine::Debug::LogWarning;
using Brackle::Engine::FetchFailureReason;
using Brackle::Engine::LastFetchStatus;
using RCM = RemoteConfigManager;

namespace {

using RV = RemoteValues;
using FieldPtr = std::variant<bool RV::*, std::int32_t RV::*, std::vector<Difficulty> RV::*,
                              AvailableVersionsData RV::*, AdsFlagsConfig RV::*>;

// Ties a key to a member pointer, so one loop can handle fields of different types. The bounds are
// inclusive and are consulted only for whole-number fields. With inDefaults false the key is left
// out of the registered defaults but is still read from a fetch.
struct FieldRef {
    std::string_view key;
    FieldPtr field;
    int minimum = INT_MIN;
    int maximum = INT_MAX;
    bool inDefaults = true;
};

// Plausible ranges of the whole numbers. Below them a value makes no sense to its reader (a
// negative time, move count, obstacle spacing or rotation grant, a tile total that cannot fill
// a piece); above them it is a typing slip or a hostile answer, and the game's sums on it could
// overflow. A value outside is refused and the built-in value stays: a bound would be a number
// nobody chose, the built-in value is one the game is tested with.
constexpr int MIN_COUNT = 0;
constexpr int MIN_TILES = 1;
constexpr int MAX_SECONDS = 24 * 3600;  // ad and rating delays: a day is already far beyond use
constexpr int MAX_MOVES = 100'000;      // moves before an ad; also the obstacle spacing in pieces
constexpr int MAX_TILES = 100;          // tiles of one tray set; the tray clamps to its slots
// Rotations granted at once; far below the saved game's plausible balance, so a game that
// started with them still resumes.
constexpr int MAX_ROTATIONS = 10'000;
constexpr int MAX_THEME_INDEX = 99;  // the theme manager clamps to the themes it has

// The registration and reading order.
const std::vector<FieldRef>& Fields() {
    // The addresses are taken through RCM, but the members belong to RemoteValues, so the pointers
    // have the base type and work on any RemoteValues object, not just the manager. The ad flag
    // entries spell out the full integer range only to reach the last member, inDefaults.
    static const std::vector<FieldRef> fields = {
        {RCM::IS_SHOW_FORCE_MATCH, &RCM::isShowForceMatch},
        {RCM::IS_SHOW_FORCE_PAUSE_APP, &RCM::isShowForcePauseApp},
        {RCM::IS_SHOW_FORCE_START_GAME, &RCM::isShowForceStartGame},
        {RCM::TIME_TO_SHOW_NEXT_FORCE_AD, &RCM::timeToShowNextForceAd, MIN_COUNT, MAX_SECONDS},
        {RCM::MIN_MOVE_SHOW_BANNER, &RCM::minMoveShowBanner, MIN_COUNT, MAX_MOVES},
        {RCM::MIN_MOVE_TO_SHOW_FORCE_FIRST_PLAY, &RCM::minMoveToShowForceFirstPlay, MIN_COUNT, MAX_MOVES},
        {RCM::MIN_MOVE_TO_SHOW_FORCE_NEXT_AD, &RCM::minMoveToShowForceNextAd, MIN_COUNT, MAX_MOVES},
        {RCM::TIME_SHOW_RATING, &RCM::timeShowRating, MIN_COUNT, MAX_SECONDS},
        {RCM::TIME_PAUSE_APP_SHOW_AD, &RCM::timePauseAppShowAd, MIN_COUNT, MAX_SECONDS},
        {RCM::DIFFICULTIES_VER42, &RCM::difficulties_ver42},
        {RCM::EASY_DIFFICULTIES_VER42, &RCM::easyDifficulties_ver42},
        {RCM::HARD_DIFFICULTIES_VER42, &RCM::hardDifficulties_ver42},
        {RCM::FIRST_FIVE_MATCH_EASY, &RCM::firstFiveMatchEasy},
        {RCM::AUTO_LEVEL, &RCM::autoLevel},
        {RCM::FORCE_NORMAL_DIFF_VER19, &RCM::forceNormalDiffVer19},
        {RCM::LEVEL_FROM_MATCH_NUMBER, &RCM::levelFromMatchNumber},
        {RCM::MIN_TIME_SHOW_MATCHED_FORCE_AD, &RCM::minTimeShowMatchedForceAd, MIN_COUNT, MAX_SECONDS},
        {RCM::IS_GAME_TUNE_ON, &RCM::isGameTuneOn},
        {RCM::MIN_TILES_TOTAL, &RCM::minTilesTotal, MIN_TILES, MAX_TILES},
        {RCM::MAX_TILES_TOTAL, &RCM::maxTilesTotal, MIN_TILES, MAX_TILES},
        {RCM::OBSTACLE_INTERVAL, &RCM::obstacleInterval, MIN_COUNT, MAX_MOVES},
        {RCM::LIST_AVAILABLE_VERSION, &RCM::listAvailableVersion},
        {RCM::FREE_ROTATE_PER_MATCH, &RCM::freeRotatePerMatch, MIN_COUNT, MAX_ROTATIONS},
        {RCM::FREE_ROTATE_OPEN_GAME, &RCM::freeRotateOpenGame, MIN_COUNT, MAX_ROTATIONS},
        {RCM::THEME_INDEX, &RCM::themeIndex, 0, MAX_THEME_INDEX},
        {RCM::ADS_FLAGS_RAM_BELOW_1_5GB, &RCM::adsFlagRamBelow_1_5GB, INT_MIN, INT_MAX, false},
        {RCM::ADS_FLAGS_RAM_ANDROID_NOT_HIGHER_6_0, &RCM::adsFlagAndroidNotHigher_6_0, INT_MIN, INT_MAX, false},
        {RCM::ADS_FLAGS_RAM_BELOW_2_0GB_ANDROID_NOT_HIGHER_10_0, &RCM::adsFlagRamBelow_2_0GB_AndroidNotHigher_10_0,
         INT_MIN, INT_MAX, false},
    };
    return fields;
}

// The case numbers are the positions of the alternatives in FieldPtr, so reordering that variant
// changes the answers without a compile error. An added alternative is reported as AdsFlags until
// it gets a case of its own.
RCM::KeyKind KindOf(const FieldPtr& field) {
    switch (field.index()) {
        case 0: return RCM::KeyKind::Bool;
        case 1: return RCM::KeyKind::Int32;
        case 2: return RCM::KeyKind::Difficulties;
        case 3: return RCM::KeyKind::Versions;
        default: return RCM::KeyKind::AdsFlags;
    }
}

void LogRejected(std::string_view key, const char* why) {
    LogError("Remote config value of " + std::string(key) + " ignored (" + why + "); the built-in value stays");
}

// Integer division drops the milliseconds: 1999 becomes second 1, not 2.
std::string FetchTimeText(std::int64_t unixMs) {
    return DateTime::FromUnixUtc(unixMs / 1000).ToGeneralString();
}

}  // namespace

// Built once from the field table and in its order. The keys are views of the string constants in
// the class, so they stay valid for as long as the program runs.
const std::vector<RCM::KeyInfo>& RCM::KeyTable() {
    static const std::vector<KeyInfo> table = [] {
        std::vector<KeyInfo> t;
        for (const auto& f : Fields()) t.push_back(KeyInfo{f.key, KindOf(f.field), f.minimum, f.maximum});
        return t;
    }();
    return table;
}

// The number held by the token means nothing; its ownership does. The manager holds the only
// lasting strong reference, so when it is destroyed the weak copies in pending completions can no
// longer be locked.
RCM::RemoteConfigManager() : alive(std::make_shared<int>(0)) {}

RCM::~RemoteConfigManager() = default;

void RCM::Awake() {
    if (!AwakeSingleton()) return;  // a duplicate that has destroyed itself
}

// The link connection goes first, so no received link calls into this object while the base class
// takes the singleton down.
void RCM::OnDestroy() {
    linkConnection.Disconnect();
    MonoSingleton::OnDestroy();
}

// The pointers are kept without ownership, so the services must outlive their use here. Setting
// them late does not repeat a start-up that already ran without them.
void RCM::SetServices(Services newServices) { services = std::move(newServices); }

// Falls back to the shared null sink, so callers can report without checking whether analytics was
// supplied.
IAnalyticsSink& RCM::Analytics() const {
    return services.analytics ? *services.analytics : NullAnalyticsSink::Shared();
}

void RCM::InitFirebase(std::function<void()> onStarted) {
    // Done is reached once per run: a second start would fetch again and rerun the queue.
    if (initStarted) {
        if (onStarted) onStarted();
        return;
    }
    // Set before any service is called, so a call made from inside a completion already takes the
    // early return above.
    initStarted = true;
    // Ends start-up without a fetch: the defaults are still collected and done is set, but the
    // queue is not invoked. Actions offered afterwards run at once, with the values the fields
    // hold.
    auto unavailable = [this](Brackle::Engine::DependencyStatus status) {
        LogError(std::string("Could not resolve all remote config dependencies: ") +
                 Brackle::Engine::DependencyStatusName(status));
        InitDefaultConfig();
        isDoneFetch = true;
    };
    if (!services.remoteConfig) {
        unavailable(Brackle::Engine::DependencyStatus::UnavailableMissing);
        if (onStarted) onStarted();
        return;
    }
    std::weak_ptr<int> weak = alive;
    services.remoteConfig->CheckAndFixDependencies(
        [this, weak, unavailable, onStarted = std::move(onStarted)](Brackle::Engine::DependencyStatus status) {
            // The completion may arrive after the manager is gone, so the token is checked before
            // anything touches `this`. In that case onStarted is dropped too.
            if (!weak.lock()) return;
            if (status == Brackle::Engine::DependencyStatus::Available) InitializeFirebase();
            else unavailable(status);
            if (onStarted) onStarted();
        });
}

// A failure in the configuration part is caught here, so analytics and the link subscription still
// start. Done is set in the handler because no completion may follow to set it.
void RCM::InitializeFirebase() {
    try {
        InitRemoteConfig();
    } catch (const std::exception& e) {
        LogError(std::string("Remote config error ") + e.what());
        isDoneFetch = true;
    }
    Analytics().Initialization();
    if (services.dynamicLinks) {
        linkConnection = services.dynamicLinks->DynamicLinkReceived().Connect(
            [this](const Brackle::Engine::ReceivedDynamicLink& link) { OnDynamicLink(link); });
    }
}

void RCM::InitRemoteConfig() {
    Log("InitRemoteConfig");
    // Cleared before the request, so actions offered while the fetch runs are queued instead of
    // running on values about to be replaced.
    isDoneFetch = false;
    InitDefaultConfig();
    FetchingConfigFromRemoteConfig();
}

void RCM::InitDefaultConfig() {
    // Replaces the entry of a key already present, so running this again updates the list instead
    // of adding duplicates, and the order stays that of the first registration.
    auto put = [this](std::string_view key, Brackle::Engine::RemoteDefaultValue value) {
        for (auto& [k, v] : defaultConfig)
            if (k == key) {
                v = std::move(value);
                return;
            }
        defaultConfig.emplace_back(std::string(key), std::move(value));
    };
    for (const auto& f : Fields()) {
        if (!f.inDefaults) continue;
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(this->*member)>;
                // The value comes from the field as it stands now, so anything set on the manager
                // before this call becomes the registered default. Whole numbers are widened to 64
                // bits, while band and version lists travel as JSON text. Ad flags have no branch
                // here; their entries are skipped above.
                const T& value = this->*member;
                if constexpr (std::is_same_v<T, bool>) put(f.key, value);
                else if constexpr (std::is_same_v<T, std::int32_t>) put(f.key, static_cast<std::int64_t>(value));
                else if constexpr (std::is_same_v<T, std::vector<Difficulty>>) put(f.key, DifficultiesJSon{value}.ToJson());
                else if constexpr (std::is_same_v<T, AvailableVersionsData>) put(f.key, value.ToJson());
            },
            f.field);
    }
    // The list is filled even without a service, so DefaultConfig() has content in that case too.
    if (services.remoteConfig) services.remoteConfig->SetDefaults(defaultConfig);
}

void RCM::FetchingConfigFromRemoteConfig() {
    Log("start fetching remote config");
    isFetchSuccess = services.isNetworkReachable
                         ? services.isNetworkReachable()
                         : Brackle::Engine::Application::internetReachability !=
                               Brackle::Engine::NetworkReachability::NotReachable;
    try {
        // Thrown so that a missing service and a request that throws share one handler, which
        // marks the manager done.
        if (!services.remoteConfig) throw std::runtime_error("no remote config service");
        std::weak_ptr<int> weak = alive;
        services.remoteConfig->FetchAndActivate([this, weak](const Brackle::Engine::FetchResult&) {
            if (!weak.lock()) return;
            OnFetchCompleted();
        });
        isFetching = true;
    } catch (const std::exception& e) {
        isDoneFetch = true;
        LogError(std::string("something i dont know what to do In remoteConfig") + e.what());
    }
}

// The outcome is taken from the service's Info(), not from the result passed to the callback. Only
// Failure leaves early; the other cases go on to the reading below.
void RCM::OnFetchCompleted() {
    isFetching = false;
    const Brackle::Engine::ConfigInfo info = services.remoteConfig->Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            Log("remoteconfig pending....");
            isDoneFetch = true;
            break;
        case LastFetchStatus::Failure:
            // No fetch (offline, throttled) is no fault: the built-in values serve.
            LogWarning(std::string("Failure") + Brackle::Engine::FetchFailureReasonName(info.lastFetchFailureReason));
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                LogWarning("Fetch throttled until " + FetchTimeText(info.throttledEndTimeUnixMs));
            // The service has named a specific error already; this says the reason only when none was.
            else if (info.lastFetchFailureReason == FetchFailureReason::Error && info.lastFetchError.empty())
                LogWarning("Fetch failed for unknown reason");
            isDoneFetch = true;
            return;  // the built-in values stay and the queued actions do not run
        case LastFetchStatus::Success:
            Log("Remote data loaded and ready (last fetch time " + FetchTimeText(info.fetchTimeUnixMs) + ").");
            break;
    }
    isFetchSuccess = true;
    // The order matters: values first, then done, then the queue. Queued actions therefore see the
    // new values, and one that calls OnRunWithRemoteConfig itself is run at once instead of being
    // added to the signal during its own invocation.
    ReadValues();
    isDoneFetch = true;
    Log("remoteconfig succes");
    OnCallWhenFinishFetch.Invoke();
}

// Needs the service to be set. The lambda may capture by reference because ReadInto uses it only
// before returning.
void RCM::ReadValues() {
    const auto& service = *services.remoteConfig;
    ReadInto(
        *this, [&](std::string_view key) { return service.GetValue(std::string(key)); }, LogRejected);
}

// Each key is judged alone, so one refused value does not hold back the others. For
// timeToShowNextForceAd, with bounds 0 to 86400 and a default of 180, a remote 90 is stored, while
// 90000 is refused and 180 stays.
void RCM::ReadInto(RemoteValues& values, const std::function<Brackle::Engine::ConfigValue(std::string_view)>& lookup,
                   const std::function<void(std::string_view, const char*)>& onRefused) {
    for (const auto& f : Fields()) {
        const Brackle::Engine::ConfigValue value = lookup(f.key);
        // A key without a value is not a refusal: the field keeps its content and nothing is
        // reported.
        if (!value.HasValue()) continue;
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(values.*member)>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (auto b = value.BooleanValue()) values.*member = *b;
                    else onRefused(f.key, "not a boolean");
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    // Read as 64 bits, so a value outside 32 bits is refused rather than cut down.
                    auto v = value.LongValue();
                    // The bounds are compared before narrowing, and both fit an int, so the cast
                    // cannot lose anything. Cut down first, 4294967297 would turn into 1 and pass
                    // a range starting at 0.
                    if (!v) onRefused(f.key, "not a whole number");
                    else if (*v < f.minimum || *v > f.maximum)
                        onRefused(f.key, "out of range");
                    else values.*member = static_cast<std::int32_t>(*v);
                } else {
                    const std::string& text = value.StringValue();
                    // Leaves only the visitor, so the loop goes on with the next key. Empty text
                    // counts as no value and is not reported.
                    if (text.empty()) return;
                    if constexpr (std::is_same_v<T, std::vector<Difficulty>>) {
                        // Parsed into a separate object and moved in only on success, so the field
                        // holds either the whole new list or the old one, never a mixture.
                        if (auto d = DifficultiesJSon::FromJson(text)) values.*member = std::move(d->difficultiesData);
                        else onRefused(f.key, "not a band list");
                    } else if constexpr (std::is_same_v<T, AvailableVersionsData>) {
                        if (auto d = AvailableVersionsData::FromJson(text)) values.*member = std::move(*d);
                        else onRefused(f.key, "not a version list");
                    } else {
                        if (auto d = AdsFlagsConfig::FromJson(text)) values.*member = *d;
                        else onRefused(f.key, "not an ad flag set");
                    }
                }
            },
            f.field);
    }
}

// An empty function is turned away first, so the queue never holds one. An action still queued
// when a fetch fails is not run by that failure, while one offered after it runs immediately,
// because done is set either way.
Brackle::Engine::ScopedConnection RCM::OnRunWithRemoteConfig(std::function<void()> OnAction) {
    if (!OnAction) return {};
    if (isDoneFetch) {
        OnAction();
        return {};
    }
    return OnCallWhenFinishFetch.Connect(std::move(OnAction));
}

void RCM::OnDynamicLink(const Brackle::Engine::ReceivedDynamicLink& link) { ProcessDynamicLink(link.url); }

// Works before the services are set as well, since Analytics() then supplies the null sink.
void RCM::ProcessDynamicLink(std::string url) { DynamicLink::ProcessDynamicLink(std::move(url), Analytics()); }

std::string RCM::GetParamVal(std::string_view txt, std::string_view key) { return DynamicLink::GetParamVal(txt, key); }

}  // namespace Brackle::Quillory::Main
