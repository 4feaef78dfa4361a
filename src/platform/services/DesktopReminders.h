#pragma once
// Hands a scheduled reminder to a Linux desktop as a timed notification: a transient timer of
// the user's service manager that runs notify-send at the delivery time, one unit per reminder
// id, stopped again when the reminder is withdrawn. Used only where the user's service manager
// answers and both programs are installed (checked once, at the first use).
//
// Every call to the desktop runs on a worker of its own, in the order asked, so a service
// manager that is slow or never answers costs the game no frame, departure, return or quit. At
// shutdown the queue gets QUIT_WAIT to finish; what is left is dropped (a program still running
// is stopped), and the next launch's clean-up withdraws what the schedule file still lists.
//
// With a folder for it, the id the notification service gave a shown reminder (notify-send
// --print-id, kept by the service manager in "<unit>.shown") lets DismissShown withdraw it
// through the freedesktop CloseNotification call (gdbus); where that cannot be done, the log
// says so once.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Threads.h"
#include "platform/services/CommandRunner.h"
#include "platform/services/INotificationService.h"

namespace Brackle::Engine {

class DesktopReminders {
public:
    static constexpr const char* UNIT_PREFIX = "quillory-reminder-";
    static constexpr const char* APP_NAME = "Quillory";
    static constexpr const char* SHOWN_SUFFIX = ".shown";
    static constexpr std::chrono::milliseconds QUIT_WAIT{1000};

    // `iconDir` holds "<large icon>.svg" for each icon name; not owned: `runner`. `isInstalled`
    // tells whether a program can be run (default: found on PATH). `shownDir` empty: shown
    // reminders are not withdrawn.
    DesktopReminders(ICommandRunner& runner, std::string iconDir,
                     std::function<bool(const std::string&)> isInstalled = IsOnPath, std::string shownDir = {});
    ~DesktopReminders();
    DesktopReminders(const DesktopReminders&) = delete;
    DesktopReminders& operator=(const DesktopReminders&) = delete;

    // "quillory-reminder-<id>"
    static std::string UnitName(int id);
    // The delivery time as the service manager's calendar reads it: "YYYY-MM-DD HH:MM:SS UTC".
    static std::string CalendarTime(std::int64_t unixSeconds);
    // systemd-run ... notify-send ... -- <title> <body>; with `shownFile` the notification's id
    // goes to that file.
    static std::vector<std::string> ScheduleCommand(const ScheduledNotification& n, const std::string& iconPath,
                                                    const std::string& shownFile = {});
    // systemctl --user stop <unit>.timer <unit>.service
    static std::vector<std::string> WithdrawCommand(int id);
    static std::vector<std::string> ProbeCommand();
    // gdbus call ... org.freedesktop.Notifications.CloseNotification "uint32 <id>"
    static std::vector<std::string> CloseCommand(std::uint32_t notificationId);

    // Queued for the worker: nothing here waits for the desktop.
    void HandOver(const ScheduledNotification& n);
    void Withdraw(int id);
    void DismissShown();
    // Until every queued call has run; false when the time ran out.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    bool Available();  // worker only
    std::string IconPath(const std::string& icon) const;
    std::string ShownFile(int id) const;
    void Queue(std::function<void()> job);
    void RunHandOver(const ScheduledNotification& n);
    void RunDismissShown();

    ICommandRunner& runner;
    std::string iconDir;
    std::function<bool(const std::string&)> isInstalled;
    std::string shownDir;
    // Worker only.
    std::optional<bool> available;
    bool shownOutputRefused = false, toldCannotClose = false;
    std::atomic<bool> abandoned{false};
    // Last, so it stops before what its jobs use goes.
    SerialWorker worker;
};

}  // namespace Brackle::Engine
