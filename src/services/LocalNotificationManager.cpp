/*
 * Turns the player's leaving and returning into reminders. Leaving, by pause or quit, leads to
 * OnBackground, which updates the departure record, saves it and then lets each schedule place its
 * notifications; returning leads to OnForeground, which withdraws them. Awake has to run first,
 * because InitNotifications picks up the service, registers the channel and creates the schedule.
 * Times are local wall seconds until CreateNotification turns them into UTC for the service. The
 * inBackground flag keeps one absence from being counted twice.
 */
#include "services/LocalNotificationManager.h"

#include "platform/engine/Log.h"
#include "services/ReminderRules.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

std::optional<ScheduledNotification> BaseScheduleNotification::CreateNotification(
    int id, std::int64_t deliveryTime, const std::string& body, const std::string& title, const std::string& group,
    const std::string& smallIcon, const std::string& largeIcon, const std::string& channelId,
    std::optional<int> badgeNumber, const ILocalTimeZone& zone) const {
    (void)group;  // the desktop and the schedule file have no groups
    if (!notificationPlatform) return std::nullopt;
    // A local time that the zone cannot resolve gives no notification rather than one at a guessed
    // moment.
    const std::optional<std::int64_t> at = zone.ToUtc(deliveryTime);
    if (!at) return std::nullopt;
    ScheduledNotification n;
    n.title = title;
    n.body = body;
    n.channel = channelId.empty() ? LocalNotificationManager::ChannelId : channelId;
    n.deliveryTime = *at;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    n.id = id;
    if (badgeNumber) n.badgeNumber = badgeNumber;
    return n;
}

// Both draws are made before CreateNotification can decline, so a call uses up two random numbers
// whatever its result. The drawn index is not checked, so neither pool may be empty.
void OfflineScheduleNotification::ScheduleAt(int id, std::int64_t localTime, const ILocalTimeZone& zone) const {
    // Body first, then icon: the order of the draws is part of a seeded run.
    const std::string& body = allOfflineMessagesPool[static_cast<std::size_t>(
        Random::Range(0, static_cast<int>(allOfflineMessagesPool.size())))];
    const std::string& icon = rnd_largeIkon[static_cast<std::size_t>(Random::Range(0, static_cast<int>(rnd_largeIkon.size())))];
    if (auto n = CreateNotification(id, localTime, body, TITLE, "", "", icon, "", std::nullopt, zone))
        notificationPlatform->Schedule(*n);
}

// The record already includes this departure. With departures ten minutes apart on one day, the
// first sees a count of 0 and the second 1, so both get the short reminder; the third sees 2 and
// gets the long one alone.
void OfflineScheduleNotification::SetNotifyOfflineWhenExit(const Departure& d) {
    if (!notificationPlatform) return;
    if (d.record.fiveMinuteNotifyInDay < MAX_5_MIN_NOTIFICAION)
        ScheduleAt(FIVE_MINUTE_ID, d.localNow + firstTimeNotify, d.zone);
    const std::int64_t at =
        ReminderRules::LongReminderTime(d.localNow, secondTimeNotify, ReminderRules::FindHourToNotify(d.record.hourOffCount));
    ScheduleAt(LONG_ID, at, d.zone);
}

LocalNotificationManager::LocalNotificationManager(Services s) : services(std::move(s)) {
    // Reads the member, because the parameter has been moved from by now.
    SetPersistentDataPath(services.dataDir);
}

const IWallClock& LocalNotificationManager::Clock() const { return services.clock ? *services.clock : WallClock::Get(); }
const ILocalTimeZone& LocalNotificationManager::Zone() const {
    return services.zone ? *services.zone : LocalTimeZone::Get();
}

std::int64_t LocalNotificationManager::LocalNow() const { return Zone().ToLocal(Clock().NowUnixSeconds()); }

void LocalNotificationManager::OnInitData() {
    dataModel = LocalNotificationModel();
    linkData = FILE_NAME;
}

void LocalNotificationManager::Awake() {
    // A manager without a game object skips the singleton check and still initialises; a duplicate
    // in the scene stops here before it touches the service or the file.
    if (gameObject() && !AwakeSingleton()) return;
    BaseUserDataManager::Awake();
    InitNotifications();
    Load();
}

void LocalNotificationManager::InitNotifications() {
    if (Initialized) return;
    // Set before the service check, so that without a service OnBackground still records and saves
    // departures; the list of schedules is then empty.
    Initialized = true;
    Platform = services.notifications;
    if (!Platform) {
        Debug::LogWarning("No notification service: reminders are off");
        return;
    }
    const std::vector<GameNotificationChannel> channels = {
        GameNotificationChannel(ChannelId, "Default Game Channel", "Generic notifications")};
    for (const auto& c : channels) {
        NotificationChannelInfo info;
        info.id = c.Id;
        info.name = c.Name;
        info.description = c.Description;
        info.importance = static_cast<int>(c.Style);
        info.showsBadge = c.ShowsBadge;
        info.lights = c.ShowLights;
        info.vibrates = c.Vibrates;
        info.bypassDoNotDisturb = c.HighPriority;
        // The cast goes by number, so PrivacyMode and NotificationVisibility must keep equal
        // values for equal meanings.
        info.visibility = static_cast<NotificationVisibility>(static_cast<int>(c.Privacy));
        if (c.VibrationPattern) info.vibrationPattern.assign(c.VibrationPattern->begin(), c.VibrationPattern->end());
        else info.vibrationPattern = DEFAULT_VIBRATION;
        Platform->RegisterChannel(info);
    }
    Platform->SetDefaultChannel(channels.front().Id);
    Platform->OnNotificationReceived([](const ScheduledNotification&) {});
    allScheduleNotifications.push_back(std::make_unique<OfflineScheduleNotification>(Platform));
    // Starting counts as a return to the foreground: reminders still pending from an earlier run
    // are withdrawn.
    OnForeground();
}

void LocalNotificationManager::OnForeground() {
    // Cleared before the service check; otherwise a game without a service would record its first
    // departure and no later one.
    inBackground = false;
    if (!Platform) return;
    Platform->SetInForeground(true);
    Platform->CancelAllScheduled();
    Platform->DismissAllDisplayed();
}

void LocalNotificationManager::OnPauseApp(int) {
    if (!dataModel) OnInitData();
    ReminderRules::RecordDeparture(*dataModel, LocalNow());
}

void LocalNotificationManager::OnBackground() {
    if (!Initialized || inBackground) return;
    inBackground = true;
    OnPauseApp(0);
    Save();
    // lastTimeOff is the moment OnPauseApp has just stored, so the reminders are reckoned from the
    // same second as the statistics, without a second reading of the clock.
    const Departure departure{*dataModel, dataModel->lastTimeOff, Zone()};
    for (auto& s : allScheduleNotifications) s->SetNotifyOfflineWhenExit(departure);
    if (Platform) Platform->SetInForeground(false);
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
    if (paused) OnBackground();
    else OnForeground();
}

void LocalNotificationManager::OnApplicationQuit() {
    // Closing the game on a desktop is leaving it too; a quit from the background has already
    // been counted.
    OnBackground();
    MonoSingleton::OnApplicationQuit();
}

}  // namespace Brackle::Quillory::Main
