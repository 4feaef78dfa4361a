/*
 * Hands timed reminders to the user's systemd as transient timers that run notify-send. Requests
 * to hand over, withdraw or dismiss are queued on a worker, so callers do not wait for the outside
 * commands. Each of these jobs first needs the desktop probe to have succeeded. The id that
 * notify-send prints goes into one file per reminder, and dismissing reads those files back to
 * close what is on screen.
 */
#include "platform/services/DesktopReminders.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {

// The notification id notify-send printed: digits only, within 32 bits and not 0.
std::optional<std::uint32_t> NotificationId(const std::vector<std::uint8_t>& bytes) {
    // The range check after each digit keeps the 64-bit sum from overflowing: "42\n" gives 42,
    // while "4294967296" is refused at its last digit.
    std::uint64_t id = 0;
    bool digits = false;
    for (std::uint8_t b : bytes) {
        if (b == '\n' || b == '\r' || b == ' ') continue;
        if (b < '0' || b > '9') return std::nullopt;
        id = id * 10 + (b - '0');
        if (id > 0xFFFFFFFFu) return std::nullopt;
        digits = true;
    }
    if (!digits || id == 0) return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

}  // namespace

DesktopReminders::DesktopReminders(ICommandRunner& runner, std::string iconDir,
                                   std::function<bool(const std::string&)> isInstalled, std::string dir)
    : runner(runner), iconDir(std::move(iconDir)), isInstalled(std::move(isInstalled)) {
    // The service manager takes only an absolute output path.
    if (!dir.empty()) {
        // When the path cannot be made absolute, shownDir is not set here, and an empty one means
        // reminders go out without their ids being kept.
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(dir, ec);
        if (!ec) shownDir = absolute.lexically_normal().string();
    }
}

DesktopReminders::~DesktopReminders() {
    // Queued jobs get up to QUIT_WAIT to finish. After that the flag is set before the runner is
    // stopped, so a job whose command was just cut short already sees it and does not try again.
    if (worker.WaitIdle(QUIT_WAIT)) return;
    // The desktop is not answering: no more waiting on the way out.
    abandoned = true;
    runner.Abandon();
}

// The name depends on the id alone, so scheduling, withdrawing and the id file all agree without
// any stored table.
std::string DesktopReminders::UnitName(int id) { return UNIT_PREFIX + std::to_string(id); }

// Written in UTC and labelled so, which keeps the moment fixed if the local time zone changes: 0
// gives "1970-01-01 00:00:00 UTC". A time gmtime_r cannot convert gives an empty string.
std::string DesktopReminders::CalendarTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return "";
    char buf[40];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

std::vector<std::string> DesktopReminders::ScheduleCommand(const ScheduledNotification& n, const std::string& iconPath,
                                                           const std::string& shownFile) {
    // Order matters: everything before "notify-send" is read by systemd-run, everything after it
    // by notify-send. --collect unloads the unit even after a failure, so its name becomes free
    // again, and AccuracySec narrows the timer's default window of a minute.
    std::vector<std::string> argv = {
        "systemd-run",
        "--user",
        "--quiet",
        "--collect",
        "--unit=" + UnitName(n.id),
        "--description=" + std::string(APP_NAME) + " reminder",
        "--on-calendar=" + CalendarTime(n.deliveryTime),
        "--timer-property=AccuracySec=1s",
    };
    // This and --print-id work as a pair: one sends the service's output to the file, the other
    // makes notify-send write its id there.
    if (!shownFile.empty()) argv.push_back("--property=StandardOutput=truncate:" + shownFile);
    argv.push_back("notify-send");
    if (!shownFile.empty()) argv.push_back("--print-id");
    argv.push_back("--app-name=" + std::string(APP_NAME));
    if (!iconPath.empty()) argv.push_back("--icon=" + iconPath);
    // Title and body are operands, whatever they start with.
    argv.push_back("--");
    argv.push_back(n.title);
    argv.push_back(n.body);
    return argv;
}

std::vector<std::string> DesktopReminders::WithdrawCommand(int id) {
    const std::string unit = UnitName(id);
    // Both units are named because the timer may already have fired and started the service.
    return {"systemctl", "--user", "stop", unit + ".timer", unit + ".service"};
}

std::vector<std::string> DesktopReminders::ProbeCommand() { return {"systemctl", "--user", "show-environment"}; }

std::vector<std::string> DesktopReminders::CloseCommand(std::uint32_t notificationId) {
    // gdbus reads the argument as GVariant text; the "uint32" prefix gives it the type
    // CloseNotification expects.
    return {"gdbus",
            "call",
            "--session",
            "--dest=org.freedesktop.Notifications",
            "--object-path=/org/freedesktop/Notifications",
            "--method=org.freedesktop.Notifications.CloseNotification",
            "uint32 " + std::to_string(notificationId)};
}

bool DesktopReminders::Available() {
    // Worked out on first use and then kept, so a desktop that becomes ready later is not noticed.
    // The probe runs only when all three programs are installed.
    if (!available) {
        available = isInstalled("systemd-run") && isInstalled("systemctl") && isInstalled("notify-send") &&
                    runner.Run(ProbeCommand()) == 0;
        if (!*available) Debug::Log("Desktop reminders are off: no user service manager or no notify-send");
    }
    return *available;
}

std::string DesktopReminders::IconPath(const std::string& icon) const {
    // Only a bare icon name is accepted; otherwise the empty result makes ScheduleCommand leave
    // out --icon.
    if (icon.empty() || iconDir.empty() || icon.find('/') != std::string::npos) return "";
    return iconDir + "/" + icon + ".svg";
}

std::string DesktopReminders::ShownFile(int id) const {
    return shownDir.empty() || shownOutputRefused ? std::string() : JoinPath(shownDir, UnitName(id) + SHOWN_SUFFIX);
}

void DesktopReminders::Queue(std::function<void()> job) {
    // The flag is tested when the job runs, not when it is posted, so jobs already waiting at
    // shutdown do nothing.
    worker.Post([this, job = std::move(job)] {
        if (!abandoned) job();
    });
}

void DesktopReminders::HandOver(const ScheduledNotification& n) {
    // The reminder is captured by copy, since the job can run after the caller's object is gone.
    Queue([this, n] { RunHandOver(n); });
}

void DesktopReminders::Withdraw(int id) {
    Queue([this, id] {
        if (Available()) runner.Run(WithdrawCommand(id));
    });
}

void DesktopReminders::DismissShown() {
    Queue([this] { RunDismissShown(); });
}

bool DesktopReminders::WaitIdle(std::chrono::milliseconds timeout) { return worker.WaitIdle(timeout); }

void DesktopReminders::RunHandOver(const ScheduledNotification& n) {
    if (!Available()) return;
    // A timer left under the same name would make the new one fail.
    runner.Run(WithdrawCommand(n.id));
    const std::string shown = ShownFile(n.id);
    int status = runner.Run(ScheduleCommand(n, IconPath(n.largeIcon), shown));
    // A failure caused by shutting down says nothing about the output options, so it is not
    // retried.
    if (status != 0 && !shown.empty() && !abandoned) {
        // An older service manager or notify-send may refuse the output file or --print-id.
        status = runner.Run(ScheduleCommand(n, IconPath(n.largeIcon)));
        // Only a success without the options shows that they were the cause. From then on
        // ShownFile returns an empty path and later reminders skip the first attempt; if both
        // attempts fail, the flag stays as it was.
        if (status == 0) {
            shownOutputRefused = true;
            Debug::Log("Shown reminders cannot be withdrawn: the desktop does not report a notification's id");
        }
    }
    if (status != 0) Debug::LogWarning("The desktop did not take reminder " + std::to_string(n.id));
}

void DesktopReminders::RunDismissShown() {
    if (shownDir.empty() || !Available()) return;
    std::error_code ec;
    // Paths are gathered before anything is deleted, so the folder does not change under the
    // iterator. A folder that cannot be opened sets ec and yields no entries.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shownDir, ec)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first so that the subtraction in the suffix comparison cannot wrap
        // below zero.
        if (name.rfind(UNIT_PREFIX, 0) == 0 && name.size() > std::string(SHOWN_SUFFIX).size() &&
            name.compare(name.size() - std::string(SHOWN_SUFFIX).size(), std::string::npos, SHOWN_SUFFIX) == 0)
            files.push_back(entry.path().string());
    }
    for (const std::string& file : files) {
        // Stopping here leaves the remaining files in place for a later dismissal.
        if (abandoned) return;
        const FileRead read = ReadRegularFile(file, 64);
        const auto id = read.status == ReadStatus::Ok ? NotificationId(read.bytes) : std::nullopt;
        // An empty file: the reminder went out but the desktop gave no id for it.
        if (id && isInstalled("gdbus")) {
            if (runner.Run(CloseCommand(*id)) != 0 && !toldCannotClose) {
                Debug::Log("A shown reminder could not be withdrawn: the notification service refused it");
                toldCannotClose = true;
            }
        } else if (!toldCannotClose) {
            Debug::Log(id ? "Shown reminders cannot be withdrawn: gdbus is not installed"
                          : "A shown reminder cannot be withdrawn: the desktop gave no notification id");
            toldCannotClose = true;
        }
        // Removed whether or not the close worked, so a stale id is not tried again at the next
        // dismissal.
        std::filesystem::remove(file, ec);
    }
}

}  // namespace Brackle::Engine
