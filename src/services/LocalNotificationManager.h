#pragma once
// Local reminders when the player leaves: one five minutes later (on at most two departures a
// day) and one about half a day later at the hour the player most often leaves. Every return
// to the foreground removes them. The store of the reminder statistics ("userAdvInformation.dat")
// and a scene singleton of the long-lived managers' scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "data/BaseUserDataManager.h"
#include "data/LocalNotificationModel.h"
#include "platform/engine/Clock.h"
#include "platform/engine/LocalTimeZone.h"
#include "platform/services/INotificationService.h"

namespace Brackle::Quillory::Main {

enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class PrivacyMode { Secret = -1, Private = 0, Public = 1 };

struct GameNotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    bool ShowsBadge = true;
    bool ShowLights = false;
    bool Vibrates = true;
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Popup;
    PrivacyMode Privacy = PrivacyMode::Public;
    std::optional<std::vector<int>> VibrationPattern;

    GameNotificationChannel(std::string id, std::string name, std::string description)
        : Id(std::move(id)), Name(std::move(name)), Description(std::move(description)) {}
};

// What a schedule needs to know about the departure it reacts to.
struct Departure {
    const LocalNotificationModel& record;
    std::int64_t localNow;  // local wall seconds
    const Brackle::Engine::ILocalTimeZone& zone;
};

class BaseScheduleNotification {
public:
    explicit BaseScheduleNotification(Brackle::Engine::INotificationService* platform) : notificationPlatform(platform) {}
    virtual ~BaseScheduleNotification() = default;
    virtual void SetNotifyOfflineWhenExit(const Departure& departure) = 0;

    // A notification for the local wall time `deliveryTime`; the channel is `channelId`, or the
    // manager's ChannelId when empty. None without a service or a resolvable time.
    std::optional<Brackle::Engine::ScheduledNotification> CreateNotification(
        int id, std::int64_t deliveryTime, const std::string& body, const std::string& title, const std::string& group,
        const std::string& smallIcon, const std::string& largeIcon, const std::string& channelId,
        std::optional<int> badgeNumber, const Brackle::Engine::ILocalTimeZone& zone) const;

protected:
    Brackle::Engine::INotificationService* notificationPlatform;
};

class OfflineScheduleNotification final : public BaseScheduleNotification {
public:
    using BaseScheduleNotification::BaseScheduleNotification;

    static constexpr int MAX_5_MIN_NOTIFICAION = 2;
    static constexpr int FIVE_MINUTE_ID = 1;
    static constexpr int LONG_ID = 2;
    static constexpr const char* TITLE = "Quillory";

    std::vector<std::string> rnd_largeIkon{"large_icon01", "large_icon02", "large_icon03"};
    std::vector<std::string> allOfflineMessagesPool{
        "Time to enjoy some challenges!",
        "Train your mind - make the wise moves",
        "Can you resist the fun of catching glimmets?",
        "Collect 3 same tiles and get relaxed",
        "Start the relaxing brain workout",
        "Keep advancing your mind",
        "Continue your everyday joy",
    };
    std::int32_t firstTimeNotify = 300;
    std::int32_t secondTimeNotify = 43200;

    void SetNotifyOfflineWhenExit(const Departure& departure) override;

private:
    void ScheduleAt(int id, std::int64_t localTime, const Brackle::Engine::ILocalTimeZone& zone) const;
};

class LocalNotificationManager : public Brackle::Singleton::MonoSingleton<LocalNotificationManager>,
                                 public BaseUserDataManager<LocalNotificationManager, LocalNotificationModel> {
public:
    static constexpr const char* FILE_NAME = "userAdvInformation.dat";
    static inline const std::string ChannelId = "reminder_channel0";
    // Used when a channel has no pattern of its own, in milliseconds.
    static inline const std::vector<std::int64_t> DEFAULT_VIBRATION = {0, 500, 1000};

    // Handed in by the composition root; nullptr clock or zone: the process-wide ones.
    struct Services {
        Brackle::Engine::INotificationService* notifications = nullptr;
        const Brackle::Engine::IWallClock* clock = nullptr;
        const Brackle::Engine::ILocalTimeZone* zone = nullptr;
        std::string dataDir;
    };

    LocalNotificationManager() = default;
    explicit LocalNotificationManager(Services services);

    std::vector<std::unique_ptr<BaseScheduleNotification>> allScheduleNotifications;
    Brackle::Engine::INotificationService* Platform = nullptr;
    bool Initialized = false;

    void Awake() override;
    void Start() override { BaseUserDataManager::Start(); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void OnInitData() override;
    // Once; a second call does nothing.
    void InitNotifications();
    void OnForeground();
    void OnBackground();
    // The record's refresh for a departure now.
    void OnPauseApp(int unused);

    // Now in local wall seconds.
    std::int64_t LocalNow() const;

private:
    const Brackle::Engine::IWallClock& Clock() const;
    const Brackle::Engine::ILocalTimeZone& Zone() const;

    Services services;
    bool inBackground = false;
};

}  // namespace Brackle::Quillory::Main
