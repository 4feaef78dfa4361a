/*
 * Turns reminders into systemd-run and systemctl command lines and runs them through the injected
 * runner. No list of pending reminders is kept: the unit name made from the id is all that links a
 * HandOver to a later Withdraw. Both ask Available first, which probes once and stores its answer,
 * while the static builders only compose arguments.
 */
#include "platform/services/DesktopReminders.h"

#include <cstdio>
#include <ctime>

#include "platform/engine/Log.h"

namespace Brackle::Engine {

DesktopReminders::DesktopReminders(ICommandRunner& runner, std::string iconDir,
                                   std::function<bool(const std::string&)> isInstalled)
    : runner(runner), iconDir(std::move(iconDir)), isInstalled(std::move(isInstalled)) {}

std::string DesktopReminders::UnitName(int id) { return UNIT_PREFIX + std::to_string(id); }

// tm_year counts from 1900 and tm_mon from 0, hence the additions: 0 seconds gives "1970-01-01
// 00:00:00 UTC". A time whose year does not fit gives an empty string.
std::string DesktopReminders::CalendarTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return "";
    char buf[40];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

std::vector<std::string> DesktopReminders::ScheduleCommand(const ScheduledNotification& n, const std::string& iconPath) {
    // Order matters: options before notify-send belong to systemd-run, those after it to
    // notify-send. --collect unloads the unit even after a failure, which frees its name.
    std::vector<std::string> argv = {
        "systemd-run",
        "--user",
        "--quiet",
        "--collect",
        "--unit=" + UnitName(n.id),
        "--description=" + std::string(APP_NAME) + " reminder",
        "--on-calendar=" + CalendarTime(n.deliveryTime),
        "--timer-property=AccuracySec=1s",
        "notify-send",
        "--app-name=" + std::string(APP_NAME),
    };
    if (!iconPath.empty()) argv.push_back("--icon=" + iconPath);
    // Title and body are operands, whatever they start with.
    argv.push_back("--");
    argv.push_back(n.title);
    argv.push_back(n.body);
    return argv;
}

std::vector<std::string> DesktopReminders::WithdrawCommand(int id) {
    const std::string unit = UnitName(id);
    return {"systemctl", "--user", "stop", unit + ".timer", unit + ".service"};
}

std::vector<std::string> DesktopReminders::ProbeCommand() { return {"systemctl", "--user", "show-environment"}; }

bool DesktopReminders::Available() {
    if (!available) {
        // The && chain runs the probe only when all three programs are found. A false answer is
        // stored too, so it holds for this object's lifetime.
        available = isInstalled("systemd-run") && isInstalled("systemctl") && isInstalled("notify-send") &&
                    runner.Run(ProbeCommand()) == 0;
        if (!*available) Debug::Log("Desktop reminders are off: no user service manager or no notify-send");
    }
    return *available;
}

std::string DesktopReminders::IconPath(const std::string& icon) const {
    // A slash could lead out of iconDir. The empty result makes ScheduleCommand leave out --icon.
    if (icon.empty() || iconDir.empty() || icon.find('/') != std::string::npos) return "";
    return iconDir + "/" + icon + ".svg";
}

bool DesktopReminders::HandOver(const ScheduledNotification& n) {
    if (!Available()) return false;
    // A timer left under the same name would make the new one fail.
    runner.Run(WithdrawCommand(n.id));
    // Only this status counts; the withdrawal's is ignored, since stopping a unit that does not
    // exist fails.
    const int status = runner.Run(ScheduleCommand(n, IconPath(n.largeIcon)));
    if (status != 0) Debug::LogWarning("The desktop did not take reminder " + std::to_string(n.id));
    return status == 0;
}

void DesktopReminders::Withdraw(int id) {
    if (!Available()) return;
    runner.Run(WithdrawCommand(id));
}

}  // namespace Brackle::Engine
