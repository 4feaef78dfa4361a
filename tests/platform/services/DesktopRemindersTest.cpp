// The desktop hand-over of reminders: the argument vectors given to the user's service manager,
// when they are given, and that a program gets its arguments without a shell in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/services/CommandRunner.h"
#include "platform/services/DesktopReminders.h"
#include "platform/services/FileNotificationService.h"

namespace Brackle::Engine {
namespace {

using Argv = std::vector<std::string>;

// The delivery time is fixed, so the calendar text in the expected command does not depend on when
// or where the test runs.
ScheduledNotification Reminder(int id, std::string title, std::string body) {
    ScheduledNotification n;
    n.id = id;
    n.deliveryTime = 1'773'152'400;  // 2026-03-10 14:20:00 UTC
    n.title = std::move(title);
    n.body = std::move(body);
    n.largeIcon = "large_icon02";
    n.channel = "reminder_channel0";
    return n;
}

TEST(DesktopReminders, ScheduleAndWithdrawCommandsAreArgumentVectors) {
    // Texts a shell would act on reach notify-send as two plain operands.
    const std::string title = "-Quillory; rm -rf ~";
    const std::string body = "$(touch /tmp/x) `id` \"quoted\" 'single'";
    const Argv argv = DesktopReminders::ScheduleCommand(Reminder(2, title, body), "/icons/large_icon02.svg");
    // The title starts with a dash, so the "--" before it matters: without it notify-send would
    // read the text as options. The id 2 ends the unit name, and a withdrawal has to build the
    // same name to find the unit.
    const Argv expected = {"systemd-run",
                           "--user",
                           "--quiet",
                           "--collect",
                           "--unit=quillory-reminder-2",
                           "--description=Quillory reminder",
                           "--on-calendar=2026-03-10 14:20:00 UTC",
                           "--timer-property=AccuracySec=1s",
                           "notify-send",
                           "--app-name=Quillory",
                           "--icon=/icons/large_icon02.svg",
                           "--",
                           title,
                           body};
    EXPECT_EQ(argv, expected);
    // systemd-run with a calendar time makes a timer and a service of the same name, so a
    // withdrawal names both: the timer that is still waiting and the service it may already have
    // started.
    EXPECT_EQ(DesktopReminders::WithdrawCommand(1),
              (Argv{"systemctl", "--user", "stop", "quillory-reminder-1.timer", "quillory-reminder-1.service"}));
}

TEST(DesktopReminders, HandedOverOnlyWhereTheDesktopHasThem) {
    LogCapture quiet;
    const std::string dir = std::filesystem::temp_directory_path() / ("quillory-desktop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        bool installed;
        int probeStatus;
        std::vector<std::string> programs;  // argv[0] of every call, in order
    };
    const std::vector<Case> cases = {
        {"available: probe, clear the old unit, schedule; withdraw on cancel", true, 0,
         {"systemctl", "systemctl", "systemd-run", "systemctl"}},
        {"no notify-send: nothing runs", false, 0, {}},
        {"the service manager does not answer: only the probe", true, 1, {"systemctl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory and the service keeps its schedule in a file there, so the
        // file goes first and no case starts with reminders of the one before.
        std::filesystem::remove(std::filesystem::path(dir) / FileNotificationService::FILE_NAME);
        struct ProbeRunner final : ICommandRunner {
            int probeStatus = 0;
            std::vector<Argv> calls;
            int Run(const Argv& argv) override {
                calls.push_back(argv);
                // The status under test is returned for the probe alone; other commands report
                // success, so the probe's answer decides how far a case gets.
                return argv == DesktopReminders::ProbeCommand() ? probeStatus : 0;
            }
        } runner;
        runner.probeStatus = c.probeStatus;
        DesktopReminders desktop(runner, "/icons", [&](const std::string& program) {
            return c.installed || program != "notify-send";
        });
        // The service is built on desktop, and desktop on the runner, so the three are declared in
        // this order and destroyed in reverse.
        FileNotificationService service(dir, &desktop);
        service.Schedule(Reminder(1, "Quillory", "Keep advancing your mind"));
        service.CancelAllScheduled();
        std::vector<std::string> programs;
        for (const Argv& a : runner.calls) programs.push_back(a.at(0));
        EXPECT_EQ(programs, c.programs);
        // The schedule file is kept whatever the desktop does.
        EXPECT_TRUE(service.Pending().empty());
    }
    std::filesystem::remove_all(dir);
}

// The program true ignores its operands and exits with 0, so the first call would succeed with or
// without a shell; the missing marker is what tells the two apart.
TEST(SpawnCommandRunner, ArgumentsReachTheProgramAsTheyAre) {
    const auto marker = std::filesystem::temp_directory_path() / ("quillory-no-shell-" + std::to_string(::getpid()));
    std::filesystem::remove(marker);
    SpawnCommandRunner runner;
    // Through a shell this would create the marker file.
    EXPECT_EQ(runner.Run({"true", "; touch " + marker.string(), "$(touch " + marker.string() + ")"}), 0);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // A program's own exit status comes back as it is, while -1 stands for a command that could
    // not be run: an unknown program or an empty vector, which has no program name.
    EXPECT_EQ(runner.Run({"false"}), 1);
    EXPECT_EQ(runner.Run({"quillory-no-such-program"}), -1);
    EXPECT_EQ(runner.Run({}), -1);
}

}  // namespace
}  // namespace Brackle::Engine
