// The desktop hand-over of reminders: the argument vectors given to the user's service manager,
// when they are given, that no call waits for the desktop, that shown reminders are withdrawn by
// the id the desktop gave them, and that a program gets its arguments without a shell in between.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/services/CommandRunner.h"
#include "platform/services/DesktopReminders.h"
#include "platform/services/FileNotificationService.h"

namespace Brackle::Engine {
namespace {

using Argv = std::vector<std::string>;

// The fixed delivery time is what the first test expects back as the calendar text "2026-03-10
// 14:20:00 UTC", so changing one means changing the other. Only id, title and body vary between
// tests.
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
    // The "--" ends notify-send's options. Without it the title, which starts with a dash, would
    // be read as an option instead of being shown.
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
    // With a file for the shown notification's id.
    Argv withId = expected;
    // Index 8 is where notify-send stands, so the property lands in front of it and is an option
    // of systemd-run. That pushes notify-send to index 9, and the next insert at 10 puts
    // --print-id right behind it, as its own option. The order of the two inserts matters, since
    // the second index counts on the first having been made.
    withId.insert(withId.begin() + 8, "--property=StandardOutput=truncate:/data/quillory-reminder-2.shown");
    withId.insert(withId.begin() + 10, "--print-id");
    EXPECT_EQ(DesktopReminders::ScheduleCommand(Reminder(2, title, body), "/icons/large_icon02.svg",
                                                "/data/quillory-reminder-2.shown"),
              withId);
    // The id travels as a single argument with its type in front, so 42 becomes "uint32 42". The
    // dismissal test further down reads the closed ids back in this form.
    EXPECT_EQ(DesktopReminders::CloseCommand(42),
              (Argv{"gdbus", "call", "--session", "--dest=org.freedesktop.Notifications",
                    "--object-path=/org/freedesktop/Notifications",
                    "--method=org.freedesktop.Notifications.CloseNotification", "uint32 42"}));
    // Both units are named because a calendar run has two: the timer that is still waiting and the
    // service that it starts.
    EXPECT_EQ(DesktopReminders::WithdrawCommand(1),
              (Argv{"systemctl", "--user", "stop", "quillory-reminder-1.timer", "quillory-reminder-1.service"}));
}

TEST(DesktopReminders, HandedOverOnlyWhereTheDesktopHasThem) {
    LogCapture quiet;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directories.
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
        // All cases share the directory, so the schedule file of the case before is removed.
        // Otherwise a new service could start with reminders left from an earlier case.
        std::filesystem::remove(std::filesystem::path(dir) / FileNotificationService::FILE_NAME);
        struct ProbeRunner final : ICommandRunner {
            int probeStatus = 0;
            std::vector<Argv> calls;
            int Run(const Argv& argv) override {
                calls.push_back(argv);
                // Only the probe gets the status under test, recognised by its whole argument
                // vector. Every other command succeeds, so the list of calls depends on the probe
                // alone.
                return argv == DesktopReminders::ProbeCommand() ? probeStatus : 0;
            }
        } runner;
        runner.probeStatus = c.probeStatus;
        // Stands in for the lookup of installed programs: only notify-send can be reported as
        // absent.
        DesktopReminders desktop(runner, "/icons", [&](const std::string& program) {
            return c.installed || program != "notify-send";
        });
        FileNotificationService service(dir, &desktop);
        service.Schedule(Reminder(1, "Quillory", "Keep advancing your mind"));
        service.CancelAllScheduled();
        // The commands run apart from the calls that ask for them, and this runner's list has no
        // lock. The assertion leaves the test if the work isn't finished, so the loop below reads
        // the list only once nothing is adding to it.
        ASSERT_TRUE(desktop.WaitIdle(std::chrono::seconds(5)));
        std::vector<std::string> programs;
        for (const Argv& a : runner.calls) programs.push_back(a.at(0));
        EXPECT_EQ(programs, c.programs);
        // The schedule file is kept whatever the desktop does.
        EXPECT_TRUE(service.Pending().empty());
    }
    std::filesystem::remove_all(dir);
}

// A service manager that answers only when the test says so (or when abandoned).
struct HangingRunner final : ICommandRunner {
    // Guards the two flags and the list, which are touched both by the test and by the thread that
    // runs the commands.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false, abandoned = false;
    std::vector<Argv> calls;
    // The call is recorded before the wait, so Calls() already counts a program that still hangs.
    // The wait gives up the mutex, which lets Release(), Abandon() and Calls() in meanwhile.
    int Run(const Argv& argv) override {
        std::unique_lock lock(mutex);
        calls.push_back(argv);
        // The flags are tested before sleeping, so a Release() made before the first call isn't
        // lost. The 30 seconds are only a limit that keeps a failing test from blocking forever.
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return released || abandoned; });
        // Abandoning wins over releasing, and both flags stay set, so later calls return at once
        // with the same result.
        return abandoned ? -1 : 0;
    }
    void Abandon() override {
        std::lock_guard lock(mutex);
        abandoned = true;
        changed.notify_all();
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    std::size_t Calls() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

TEST(DesktopReminders, NoCallWaitsForTheDesktopAndAQuitLeavesWhatItCannotFinish) {
    LogCapture quiet;
    const std::string dir = std::filesystem::temp_directory_path() / ("quillory-hang-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Declared outside the block because the desktop holds on to it until its destructor is done,
    // and because its calls are examined afterwards.
    HangingRunner runner;
    {
        DesktopReminders desktop(runner, "/icons", [](const std::string&) { return true; }, dir);
        FileNotificationService service(dir, &desktop);
        // Departure, return, departure: every call comes back while the first program still hangs.
        service.Schedule(Reminder(1, "Quillory", "a"));
        service.Schedule(Reminder(2, "Quillory", "b"));
        service.CancelAllScheduled();
        service.DismissAllDisplayed();
        service.Schedule(Reminder(1, "Quillory", "c"));
        // The first two reminders were cancelled and the third came after that, so one is pending.
        // The service's own list is up to date although no command has finished.
        EXPECT_EQ(service.Pending().size(), 1u);
        EXPECT_FALSE(desktop.WaitIdle(std::chrono::milliseconds(50)));
        EXPECT_EQ(runner.Calls(), 1u) << "the probe, still waiting";
    }
    // The quit waited a bounded time, stopped the hanging program and ran nothing more.
    EXPECT_EQ(runner.Calls(), 1u);
    // Shows that the hang was ended by the quit. Had the 30 seconds run out instead, this flag
    // would still be false.
    EXPECT_TRUE(runner.abandoned);

    // Answered in time, the same calls all run, in order.
    HangingRunner answering;
    // Released before any call is made, so each Run returns immediately.
    answering.Release();
    {
        // There is no WaitIdle in this block: the destructor itself has to let the queued commands
        // finish, or the list below would come out short.
        DesktopReminders desktop(answering, "/icons", [](const std::string&) { return true; }, dir);
        FileNotificationService service(dir, &desktop);
        service.Schedule(Reminder(1, "Quillory", "a"));
        service.CancelAllScheduled();
    }
    std::vector<std::string> programs;
    // The second argument is "--user", so the third is the telling one: "systemctl --user stop
    // ..." is shortened to "systemctl stop". The size check spares vectors too short to have a
    // third.
    for (const Argv& a : answering.calls) programs.push_back(a.at(0) + (a.size() > 2 ? " " + a.at(2) : ""));
    // The first stop clears an old unit of the same name before scheduling, and the last one is
    // the cancel.
    EXPECT_EQ(programs, (std::vector<std::string>{"systemctl show-environment", "systemctl stop", "systemd-run --quiet",
                                                  "systemctl stop"}));
    std::filesystem::remove_all(dir);
}

TEST(DesktopReminders, ShownRemindersAreWithdrawnByTheIdTheDesktopGaveThem) {
    const std::string dir = std::filesystem::temp_directory_path() / ("quillory-shown-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> shown;  // reminder id, what notify-send printed
        bool gdbus;
        std::vector<std::string> closed;  // the ids given to CloseNotification
        const char* logged;               // said once, or empty
    };
    // The line break after a printed id must not reach the command: "17\n" gives "uint32 17". In
    // the second case both an empty text and "x9" are refused as ids, yet the message is expected
    // once, not once per reminder.
    const std::vector<Case> cases = {
        {"two shown: both closed", {{1, "17\n"}, {2, "18\n"}}, true, {"uint32 17", "uint32 18"}, ""},
        {"no id printed (an older notify-send)", {{1, ""}, {2, "x9"}}, true, {}, "the desktop gave no notification id"},
        {"no gdbus", {{1, "17\n"}}, false, {}, "gdbus is not installed"},
        {"nothing shown", {}, true, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Writes the records that notify-send would have left. Each stream is a temporary that
        // closes at the end of its statement, so the text is on disk before the dismissal looks
        // for it.
        for (const auto& [id, text] : c.shown)
            std::ofstream(dir + "/" + DesktopReminders::UnitName(id) + DesktopReminders::SHOWN_SUFFIX) << text;
        LogCapture log;
        HangingRunner runner;
        runner.Release();
        {
            DesktopReminders desktop(runner, "/icons", [&](const std::string& p) { return c.gdbus || p != "gdbus"; }, dir);
            desktop.DismissShown();
            desktop.DismissShown();  // nothing left the second time
            ASSERT_TRUE(desktop.WaitIdle(std::chrono::seconds(5)));
        }
        // Other commands may be among the calls, so only those of gdbus are kept. Their last
        // argument is the typed id.
        std::vector<std::string> closed;
        for (const Argv& a : runner.calls)
            if (a.at(0) == "gdbus") closed.push_back(a.back());
        // The order in which reminders are closed isn't part of what is checked, so the ids are
        // sorted as text and the expected lists are written in that order.
        std::sort(closed.begin(), closed.end());
        EXPECT_EQ(closed, c.closed);
        // Holds for the failing cases too: a record without a usable id, or one that can't be
        // closed for lack of gdbus, is removed and not tried again.
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "each shown record goes once it was dealt with";
        const auto lines = log.Lines();
        const auto said = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            // The first character is tested because an empty text would be found in every line.
            // With no message expected, the count stays 0.
            return *c.logged && l.find(c.logged) != std::string::npos;
        });
        EXPECT_EQ(said, *c.logged ? 1 : 0);
    }
    std::filesystem::remove_all(dir);
}

TEST(SpawnCommandRunner, ArgumentsReachTheProgramAsTheyAre) {
    const auto marker = std::filesystem::temp_directory_path() / ("quillory-no-shell-" + std::to_string(::getpid()));
    std::filesystem::remove(marker);
    SpawnCommandRunner runner;
    // Through a shell this would create the marker file.
    EXPECT_EQ(runner.Run({"true", "; touch " + marker.string(), "$(touch " + marker.string() + ")"}), 0);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The program's own exit status is passed on, while -1 is kept for runs that gave none: a
    // program that can't be started, an empty vector or an abandoned run.
    EXPECT_EQ(runner.Run({"false"}), 1);
    EXPECT_EQ(runner.Run({"quillory-no-such-program"}), -1);
    EXPECT_EQ(runner.Run({}), -1);
    // Abandoned (a quit), a hanging program is stopped and no other starts.
    std::thread quit([&] {
        // Gives the sleep below time to start, so that a running program is what gets stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        runner.Abandon();
    });
    // Without the stop this would return 0 after 30 seconds.
    EXPECT_EQ(runner.Run({"sleep", "30"}), -1);
    quit.join();
    // Abandoning is final for a runner, so "true" fails here although it succeeded above. Checks
    // that need a working runner must come before the quit.
    EXPECT_EQ(runner.Run({"true"}), -1);
}

}  // namespace
}  // namespace Brackle::Engine
