#pragma once
// Every remotely tuned value of the game with its built-in default. At start-up the defaults
// go to the remote configuration service, the service fetches and activates the current
// values, they are copied into the fields, and the manager reports done (IsDoneFetch). It
// reaches done exactly once per run; actions offered with OnRunWithRemoteConfig before then
// run when the values have been read.
//
// A scene component of the long-lived managers' scene, reached through Instance(). Nothing
// happens when it starts; everything begins with InitFirebase, called by SDK start-up.
// All state changes happen on the main loop: the service delivers its completions there.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/remote/AdsFlagsConfig.h"
#include "data/remote/AvailableVersionsData.h"
#include "data/remote/DifficultiesJSon.h"
#include "data/remote/RemoteValues.h"
#include "common/MonoSingleton.h"
#include "platform/services/IAnalyticsSink.h"
#include "platform/engine/Event.h"
#include "platform/services/IDynamicLinkService.h"
#include "platform/services/IRemoteConfigService.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::IAnalyticsSink;
using Brackle::Engine::NullAnalyticsSink;

class RemoteConfigManager : public Brackle::Singleton::MonoSingleton<RemoteConfigManager>, public RemoteValues {
public:
    // Key texts, as the service knows them.
    static constexpr std::string_view IS_SHOW_FORCE_MATCH = "isShowForceMatch";
    static constexpr std::string_view IS_SHOW_FORCE_PAUSE_APP = "isShowForcePauseApp";
    static constexpr std::string_view IS_SHOW_FORCE_START_GAME = "isShowForceStartGame";
    static constexpr std::string_view TIME_TO_SHOW_NEXT_FORCE_AD = "timeToShowNextForceAd";
    static constexpr std::string_view MIN_MOVE_SHOW_BANNER = "minMoveShowBanner";
    static constexpr std::string_view MIN_MOVE_TO_SHOW_FORCE_FIRST_PLAY = "minMoveToShowForceFirstPlay";
    static constexpr std::string_view MIN_MOVE_TO_SHOW_FORCE_NEXT_AD = "minMoveToShowForceNextAd";
    static constexpr std::string_view TIME_SHOW_RATING = "timeShowRating";
    static constexpr std::string_view TIME_PAUSE_APP_SHOW_AD = "timePauseAppShowAd";
    static constexpr std::string_view DIFFICULTIES_VER42 = "difficulties_ver42";
    static constexpr std::string_view EASY_DIFFICULTIES_VER42 = "easyDifficulties_ver42";
    static constexpr std::string_view HARD_DIFFICULTIES_VER42 = "hardDifficulties_ver42";
    static constexpr std::string_view FIRST_FIVE_MATCH_EASY = "First_5_match_easy";
    static constexpr std::string_view AUTO_LEVEL = "Auto_level";
    static constexpr std::string_view FORCE_NORMAL_DIFF_VER19 = "Force_Normal_Diff_Ver19";
    static constexpr std::string_view LEVEL_FROM_MATCH_NUMBER = "Level_From_Match_Number";
    static constexpr std::string_view MIN_TIME_SHOW_MATCHED_FORCE_AD = "minTimeShowMatchedForceAd";
    static constexpr std::string_view IS_GAME_TUNE_ON = "isGameTuneOn";
    static constexpr std::string_view MIN_TILES_TOTAL = "minTilesTotal";
    static constexpr std::string_view MAX_TILES_TOTAL = "maxTilesTotal";
    static constexpr std::string_view OBSTACLE_INTERVAL = "obstacleInterval";
    static constexpr std::string_view LIST_AVAILABLE_VERSION = "listAvailableVersion";
    static constexpr std::string_view FREE_ROTATE_PER_MATCH = "freeRotatePerMatch";
    static constexpr std::string_view FREE_ROTATE_OPEN_GAME = "freeRotateOpenGame";
    static constexpr std::string_view THEME_INDEX = "themeIndex";
    static constexpr std::string_view ADS_FLAGS_RAM_BELOW_1_5GB = "Ads_Flags_Ram_Below_1_5GB";
    static constexpr std::string_view ADS_FLAGS_RAM_ANDROID_NOT_HIGHER_6_0 = "Ads_Flags_Ram_Android_Not_Higher_6_0";
    // The service's key says 1_5GB; the field and property names say 2_0GB.
    static constexpr std::string_view ADS_FLAGS_RAM_BELOW_2_0GB_ANDROID_NOT_HIGHER_10_0 =
        "Ads_Flags_Ram_Below_1_5GB_Android_Not_Higher_10_0";

    // What one key holds, in registration order; a whole number outside [minimum, maximum]
    // is refused and the built-in value stays.
    enum class KeyKind { Bool, Int32, Difficulties, Versions, AdsFlags };
    struct KeyInfo {
        std::string_view key;
        KeyKind kind;
        int minimum = INT_MIN;
        int maximum = INT_MAX;
    };
    static const std::vector<KeyInfo>& KeyTable();
    // Reads every key `lookup` has a value for into `values`, by the rules above; a refused value
    // is told to `onRefused` with the key and why, and the value already there stays. The
    // manager reads its fetch with it; tools read a file of remote values with it.
    static void ReadInto(RemoteValues& values,
                         const std::function<Brackle::Engine::ConfigValue(std::string_view)>& lookup,
                         const std::function<void(std::string_view key, const char* why)>& onRefused);

    // The outside services it talks to; none is owned. Without a reachability probe the
    // engine's Application::internetReachability is asked.
    struct Services {
        Brackle::Engine::IRemoteConfigService* remoteConfig = nullptr;
        Brackle::Engine::IDynamicLinkService* dynamicLinks = nullptr;
        IAnalyticsSink* analytics = nullptr;
        std::function<bool()> isNetworkReachable;
    };

    RemoteConfigManager();
    ~RemoteConfigManager() override;
    RemoteConfigManager(const RemoteConfigManager&) = delete;
    RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

    void SetServices(Services services);

    // Start-up. Completes (`onStarted`) once the service has been started and the fetch
    // requested, or start-up failed; not when the fetch ends — wait for IsDoneFetch for that.
    void InitFirebase(std::function<void()> onStarted = {});
    void InitializeFirebase();
    void InitRemoteConfig();
    void InitDefaultConfig();
    void FetchingConfigFromRemoteConfig();

    // Runs `OnAction` now when done (no connection is handed back then), else when the fetch
    // completes with values, provided the returned connection is still held: a listener that
    // goes before the fetch ends takes its action with it.
    [[nodiscard]] Brackle::Engine::ScopedConnection OnRunWithRemoteConfig(std::function<void()> OnAction);

    void OnDynamicLink(const Brackle::Engine::ReceivedDynamicLink& link);
    void ProcessDynamicLink(std::string url);
    static std::string GetParamVal(std::string_view txt, std::string_view key);

    // Status.
    bool IsDoneFetch() const { return isDoneFetch; }
    bool IsFetching() const { return isFetching; }
    bool IsFetchSuccess() const { return isFetchSuccess; }
    const Brackle::Engine::RemoteDefaults& DefaultConfig() const { return defaultConfig; }
    std::size_t QueuedActionCount() const { return OnCallWhenFinishFetch.Count(); }



protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFetchCompleted();
    void ReadValues();
    IAnalyticsSink& Analytics() const;

    bool initStarted = false;
    bool isDoneFetch = false;
    bool isFetching = false;
    bool isFetchSuccess = false;
    Brackle::Engine::Signal<RemoteConfigManager> OnCallWhenFinishFetch;
    Brackle::Engine::RemoteDefaults defaultConfig;

    Services services;
    Brackle::Engine::ScopedConnection linkConnection;
    std::shared_ptr<int> alive;  // main-loop completions check it, so a destroyed manager is left alone
};

}  // namespace Brackle::Quillory::Main
