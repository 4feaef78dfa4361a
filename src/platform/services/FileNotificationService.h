#pragma once
// The notification service of this machine: the pending schedule is kept in a JSON file in the
// data directory (FILE_NAME), rewritten crash-safely after every change, so the simulator and
// tests read what would be waiting on a phone. With a desktop hand-over, each scheduled reminder
// also becomes a timed desktop notification, withdrawn with the schedule, and the shown ones are
// withdrawn with DismissAllDisplayed; the desktop is reached off the caller's thread.
//
// The file: {"notifications":[{"id":1,"deliveryTime":<Unix seconds>,"title":...,"body":...,
// "smallIcon":...,"largeIcon":...,"channel":...},...]}
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/FileOps.h"
#include "platform/services/DesktopReminders.h"
#include "platform/services/INotificationService.h"

namespace Brackle::Engine {

class FileNotificationService final : public INotificationService {
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    // An unreadable schedule is kept beside it under its name and this suffix.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    // Reads the schedule a previous run left, so its reminders can still be withdrawn. Not owned:
    // `desktop` (nullptr: no hand-over) and `ops` (nullptr: the process-wide file operations).
    explicit FileNotificationService(std::string dataDir, DesktopReminders* desktop = nullptr, IFileOps* ops = nullptr);

    void RegisterChannel(const NotificationChannelInfo& channel) override;
    void SetDefaultChannel(const std::string& channelId) override { defaultChannel = channelId; }
    const std::string& DefaultChannel() const override { return defaultChannel; }
    void Schedule(const ScheduledNotification& notification) override;
    void CancelAllScheduled() override;
    void DismissAllDisplayed() override;
    void SetInForeground(bool foreground) override { inForeground = foreground; }
    void OnNotificationReceived(std::function<void(const ScheduledNotification&)> handler) override {
        onReceived = std::move(handler);
    }
    std::vector<ScheduledNotification> Pending() const override { return pending; }

    const std::vector<NotificationChannelInfo>& Channels() const { return channels; }
    bool InForeground() const { return inForeground; }
    const std::string& Path() const { return path; }

    static std::string ToJson(const std::vector<ScheduledNotification>& list);
    // Throws std::runtime_error on anything but the file's form.
    static std::vector<ScheduledNotification> FromJson(const std::string& text);

private:
    void Load();
    void Write();
    IFileOps& Ops() const { return ops ? *ops : FileOps::Get(); }

    std::string path;
    DesktopReminders* desktop;
    IFileOps* ops;
    std::vector<NotificationChannelInfo> channels;
    std::string defaultChannel;
    std::vector<ScheduledNotification> pending;
    bool inForeground = true;
    std::function<void(const ScheduledNotification&)> onReceived;
};

}  // namespace Brackle::Engine
