#pragma once
// Hands a scheduled reminder to a Linux desktop as a timed notification: a transient timer of
// the user's service manager that runs notify-send at the delivery time, one unit per reminder
// id, stopped again when the reminder is withdrawn. Used only where the user's service manager
// answers and both programs are installed (checked once, at the first use).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/CommandRunner.h"
#include "platform/services/INotificationService.h"

namespace Brackle::Engine {

class DesktopReminders {
public:
    static constexpr const char* UNIT_PREFIX = "quillory-reminder-";
    static constexpr const char* APP_NAME = "Quillory";

    // `iconDir` holds "<large icon>.svg" for each icon name; not owned: `runner`. `isInstalled`
    // tells whether a program can be run (default: found on PATH).
    DesktopReminders(ICommandRunner& runner, std::string iconDir,
                     std::function<bool(const std::string&)> isInstalled = IsOnPath);

    // "quillory-reminder-<id>"
    static std::string UnitName(int id);
    // The delivery time as the service manager's calendar reads it: "YYYY-MM-DD HH:MM:SS UTC".
    static std::string CalendarTime(std::int64_t unixSeconds);
    // systemd-run ... notify-send ... -- <title> <body>
    static std::vector<std::string> ScheduleCommand(const ScheduledNotification& n, const std::string& iconPath);
    // systemctl --user stop <unit>.timer <unit>.service
    static std::vector<std::string> WithdrawCommand(int id);
    static std::vector<std::string> ProbeCommand();

    bool Available();
    // False when the desktop is not available or the service manager refused the timer.
    bool HandOver(const ScheduledNotification& n);
    void Withdraw(int id);

private:
    std::string IconPath(const std::string& icon) const;

    ICommandRunner& runner;
    std::string iconDir;
    std::function<bool(const std::string&)> isInstalled;
    std::optional<bool> available;
};

}  // namespace Brackle::Engine
