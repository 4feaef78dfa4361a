#pragma once
// The device's notification service as the game's reminders reach it: channels, timed
// notifications, cancelling and dismissing them, and whether the app is in the foreground.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brackle::Engine {

// Lock-screen visibility of a channel's notifications.
enum class NotificationVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannelInfo {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;
    bool showsBadge = false;
    bool lights = false;
    bool vibrates = false;
    bool bypassDoNotDisturb = false;
    NotificationVisibility visibility = NotificationVisibility::Public;
    std::vector<std::int64_t> vibrationPattern;  // milliseconds
};

struct ScheduledNotification {
    int id = 0;
    std::int64_t deliveryTime = 0;  // Unix seconds (UTC)
    std::string title;
    std::string body;
    std::string smallIcon;
    std::string largeIcon;
    std::string channel;
    std::optional<int> badgeNumber;

    bool operator==(const ScheduledNotification&) const = default;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const NotificationChannelInfo& channel) = 0;
    virtual void SetDefaultChannel(const std::string& channelId) = 0;
    virtual const std::string& DefaultChannel() const = 0;
    // A notification with the same id replaces the pending one.
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void DismissAllDisplayed() = 0;
    virtual void SetInForeground(bool foreground) = 0;
    // Called when a scheduled notification arrives while the app runs.
    virtual void OnNotificationReceived(std::function<void(const ScheduledNotification&)> handler) = 0;
    // The pending notifications, in scheduling order.
    virtual std::vector<ScheduledNotification> Pending() const = 0;
};

}  // namespace Brackle::Engine
