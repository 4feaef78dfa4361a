// Leaving reminders: the record's refresh, what each departure schedules and when, the schedule
// file the service keeps, and the store's record across runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/DateTime.h"
#include "platform/engine/Clock.h"
#include "platform/engine/LocalTimeZone.h"
#include "platform/engine/Log.h"
#include "platform/services/FileNotificationService.h"
#include "services/LocalNotificationManager.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Brackle::Engine;

constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 24 * HOUR;
// The device is an hour east of UTC: local times differ from the instants the service gets.
constexpr std::int64_t OFFSET = HOUR;

// Local wall seconds of a date and time.
std::int64_t Local(int y, int mo, int d, int h, int mi) {
    // Counts the local date and time as if they were UTC. The matching instant is this minus
    // OFFSET: 14:20 local is 13:20 UTC.
    return DaysFromCivil(y, mo, d) * DAY + h * HOUR + mi * 60;
}

// A directory of its own for one test, named by process id and test name so that test programs
// running side by side don't share files. It lives exactly as long as the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("quillory-reminders-" + std::to_string(::getpid()) + "-" + name)) {
        // Clears what a run that ended early may have left under the same name, as a leftover
        // record would change the first departure.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    std::string Str() const { return path.string(); }
    std::filesystem::path path;
};

// A file that can't be opened reads as an empty string, so callers see no schedule and not an
// error.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A manager on a scratch data directory, a set clock and a fixed zone, with the file service.
struct ReminderFixture {
    // The time is given as local wall time and stored in the clock as an instant. The members are
    // built in the order they are declared: the directory has to exist before the service gets its
    // path.
    explicit ReminderFixture(const std::string& name, std::int64_t localNow)
        : dir(name), clock(localNow - OFFSET), zone(OFFSET), service(dir.Str()) {}

    // Stands for one run of the game. A stored record is set last, after Awake and Start, so that
    // it replaces whatever they loaded; without one the manager keeps what it found on disk. The
    // manager works through pointers to this fixture's members, so it must be destroyed before the
    // fixture.
    std::unique_ptr<LocalNotificationManager> Start(std::optional<LocalNotificationModel> stored = std::nullopt) {
        LocalNotificationManager::Services s;
        s.notifications = &service;
        s.clock = &clock;
        s.zone = &zone;
        s.dataDir = dir.Str();
        auto m = std::make_unique<LocalNotificationManager>(s);
        m->Awake();
        m->Start();
        if (stored) m->SetDataModel(*stored);
        return m;
    }
    // Reads the file and not the service's memory, so the tests see what would survive the end of
    // the process.
    std::vector<ScheduledNotification> FileSchedule() const {
        return FileNotificationService::FromJson(ReadText(dir.path / FileNotificationService::FILE_NAME));
    }

    // Declared first, so it captures the log while the other members are built and until they are
    // gone.
    LogCapture quiet;
    ScratchDir dir;
    ManualWallClock clock;
    FixedOffsetTimeZone zone;
    FileNotificationService service;
};

// One departure: the record before it, the changes it should make and the reminders it should
// leave. As the expected record starts as a copy of the one before, a field that the case doesn't
// mention must stay unchanged.
struct DepartureCase {
    const char* name;
    std::int64_t localNow;
    std::function<void(LocalNotificationModel&)> stored;   // the record before, from a fresh one
    std::function<void(LocalNotificationModel&)> expected; // the record after, from the one before
    std::optional<std::int64_t> fiveMinuteAt;              // local wall time; none: not scheduled
    std::int64_t longAt;                                    // local wall time
};

// Each case runs on a fresh fixture and compares the whole record and the whole schedule, so an
// unexpected change or an extra reminder fails as well.
TEST(LocalNotificationManager, DepartureUpdatesTheRecordAndSchedules) {
    const std::int64_t mar10_1420 = Local(2026, 3, 10, 14, 20);
    const std::int64_t jun5_2030 = Local(2026, 6, 5, 20, 30);
    const auto none = [](LocalNotificationModel&) {};
    const std::vector<DepartureCase> cases = {
        {"first departure after install counts as a long gap, then the day changes", mar10_1420, none,
         [&](LocalNotificationModel& m) {
             // This departure makes 14 the only counted hour. Twelve hours on is 02:20, and the
             // next time the clock shows hour 14 is 14:20 that same day, a full day after leaving.
             m.hourOffCount[14] = 1;
             m.fiveMinuteNotifyInDay = 0;
             m.dayOnlineCount = 1;
             m.lastTimeOff = mar10_1420;
         },
         mar10_1420 + 300, Local(2026, 3, 11, 14, 20)},
        {"299 s after the last one leaves the counts alone", mar10_1420,
         [&](LocalNotificationModel& m) {
             // Just below five minutes. Hour 9 keeps its lead, so the long reminder moves from
             // 02:20 on to 09:20.
             m.lastTimeOff = mar10_1420 - 299;
             m.fiveMinuteNotifyInDay = 1;
             m.hourOffCount[9] = 2;
         },
         [&](LocalNotificationModel& m) { m.lastTimeOff = mar10_1420; }, mar10_1420 + 300, Local(2026, 3, 11, 9, 20)},
        {"third counted departure of a day gets only the long reminder", mar10_1420,
         [&](LocalNotificationModel& m) {
             // A gap of 400 s raises the day's count from 1 to 2, and at 2 the five-minute
             // reminder is left out. It doesn't raise the count of hour 14, which stays 3; the
             // first case shows a long gap doing that.
             m.lastTimeOff = mar10_1420 - 400;
             m.fiveMinuteNotifyInDay = 1;
             m.hourOffCount[14] = 3;
         },
         [&](LocalNotificationModel& m) {
             m.fiveMinuteNotifyInDay = 2;
             m.lastTimeOff = mar10_1420;
         },
         std::nullopt, Local(2026, 3, 11, 14, 20)},
        {"20:30 with preferred hour 21", jun5_2030,
         [&](LocalNotificationModel& m) {
             // A gap of 100 s changes no counts, so this case and the next ones test the choice of
             // time alone. Twelve hours after 20:30 is 08:30, and hour 21 comes later that day.
             m.lastTimeOff = jun5_2030 - 100;
             m.hourOffCount[21] = 4;
         },
         [&](LocalNotificationModel& m) { m.lastTimeOff = jun5_2030; }, jun5_2030 + 300, Local(2026, 6, 6, 21, 30)},
        {"20:30 with preferred hour 8", jun5_2030,
         [&](LocalNotificationModel& m) {
             // The time twelve hours on already lies in hour 8, so it stays where it is and isn't
             // moved on by a day.
             m.lastTimeOff = jun5_2030 - 100;
             m.hourOffCount[8] = 4;
         },
         [&](LocalNotificationModel& m) { m.lastTimeOff = jun5_2030; }, jun5_2030 + 300, Local(2026, 6, 6, 8, 30)},
        {"all hour counts zero: exactly 12 hours later", jun5_2030,
         [&](LocalNotificationModel& m) { m.lastTimeOff = jun5_2030 - 100; },
         [&](LocalNotificationModel& m) { m.lastTimeOff = jun5_2030; }, jun5_2030 + 300, jun5_2030 + 12 * HOUR},
        {"equal counts at 9 and 21 prefer 9", jun5_2030,
         [&](LocalNotificationModel& m) {
             // The earliest of the hours with the highest count is taken.
             m.lastTimeOff = jun5_2030 - 100;
             m.hourOffCount[9] = 3;
             m.hourOffCount[21] = 3;
         },
         [&](LocalNotificationModel& m) { m.lastTimeOff = jun5_2030; }, jun5_2030 + 300, Local(2026, 6, 6, 9, 30)},
        {"a year apart on the same date is the same day", Local(2026, 6, 5, 20, 30),
         [&](LocalNotificationModel& m) {
             m.lastTimeOff = Local(2025, 6, 5, 20, 30);
             m.fiveMinuteNotifyInDay = 1;
             m.dayOnlineCount = 4;
         },
         [&](LocalNotificationModel& m) {
             m.fiveMinuteNotifyInDay = 2;
             // The long gap counts hour 20, which becomes the preferred one and moves the reminder
             // from 08:30 to 20:30.
             m.hourOffCount[20] = 1;
             m.lastTimeOff = Local(2026, 6, 5, 20, 30);
         },
         std::nullopt, Local(2026, 6, 6, 20, 30)},
    };
    // Used only for its pools of messages and icons. Which entry a reminder gets isn't fixed, so
    // the test asks whether the text and the icon are in the pools.
    const OfflineScheduleNotification texts(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderFixture f("departure", c.localNow);
        LocalNotificationModel before;
        c.stored(before);
        auto manager = f.Start(before);
        // Going to the background is the departure: it refreshes the record and writes the
        // schedule.
        manager->OnApplicationPause(true);

        LocalNotificationModel expected = before;
        c.expected(expected);
        EXPECT_EQ(manager->DataModel(), expected);

        std::vector<std::pair<int, std::int64_t>> want;
        // The service gets instants, so the offset comes off the local times. The pairs are
        // compared in file order, the five-minute reminder before the long one.
        if (c.fiveMinuteAt) want.emplace_back(OfflineScheduleNotification::FIVE_MINUTE_ID, *c.fiveMinuteAt - OFFSET);
        want.emplace_back(OfflineScheduleNotification::LONG_ID, c.longAt - OFFSET);
        std::vector<std::pair<int, std::int64_t>> got;
        for (const auto& n : f.FileSchedule()) {
            got.emplace_back(n.id, n.deliveryTime);
            EXPECT_EQ(n.title, "Quillory");
            EXPECT_EQ(n.channel, "reminder_channel0");
            EXPECT_EQ(n.smallIcon, "");
            EXPECT_NE(std::find(texts.allOfflineMessagesPool.begin(), texts.allOfflineMessagesPool.end(), n.body),
                      texts.allOfflineMessagesPool.end());
            EXPECT_NE(std::find(texts.rnd_largeIkon.begin(), texts.rnd_largeIkon.end(), n.largeIcon),
                      texts.rnd_largeIkon.end());
        }
        EXPECT_EQ(got, want);
    }
}

// Follows one record through leaving, quitting and returning, then into a second run on the same
// directory.
TEST(LocalNotificationManager, ReturningRemovesTheScheduleAndTheRecordOutlivesTheRun) {
    const std::int64_t now = Local(2026, 3, 10, 14, 20);
    ReminderFixture f("return", now);
    {
        auto manager = f.Start();
        ASSERT_EQ(f.service.Channels().size(), 1u);
        EXPECT_EQ(f.service.Channels()[0].id, "reminder_channel0");
        EXPECT_EQ(f.service.Channels()[0].importance, 4);
        EXPECT_EQ(f.service.Channels()[0].vibrationPattern, (std::vector<std::int64_t>{0, 500, 1000}));
        EXPECT_EQ(f.service.DefaultChannel(), "reminder_channel0");

        manager->OnApplicationPause(true);
        EXPECT_EQ(f.FileSchedule().size(), 2u);
        EXPECT_FALSE(f.service.InForeground());
        // A quit from the background is not a second departure.
        manager->OnApplicationQuit();
        // Quitting after the pause must not count hour 14 again.
        EXPECT_EQ(manager->DataModel().hourOffCount[14], 1);

        manager->OnApplicationPause(false);
        EXPECT_TRUE(f.FileSchedule().empty());
        EXPECT_TRUE(f.service.InForeground());
    }
    // The next run reads the refreshed record.
    f.clock.Set(now - OFFSET + 2 * HOUR);
    // The first manager is gone by now and no record is passed in, so these values can only come
    // from disk. The clock has moved on two hours, so lastTimeOff can't be a fresh reading of it
    // either.
    auto next = f.Start();
    EXPECT_EQ(next->DataModel().lastTimeOff, now);
    EXPECT_EQ(next->DataModel().hourOffCount[14], 1);
    EXPECT_TRUE(std::filesystem::exists(f.dir.path / "userAdvInformation.dat"));
}

TEST(LocalNotificationManager, WithoutAServiceNothingIsScheduledButTheRecordIsKept) {
    ReminderFixture f("no-service", Local(2026, 3, 10, 14, 20));
    // The notifications pointer stays null. Leaving and returning must both cope with that and
    // still count the hour.
    LocalNotificationManager::Services s;
    s.clock = &f.clock;
    s.zone = &f.zone;
    s.dataDir = f.dir.Str();
    LocalNotificationManager manager(s);
    manager.Awake();
    manager.OnApplicationPause(true);
    manager.OnApplicationPause(false);
    EXPECT_EQ(manager.DataModel().hourOffCount[14], 1);
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / FileNotificationService::FILE_NAME));
}

TEST(FileNotificationService, ADamagedScheduleFileReadsAsEmptyAndIsReplacedWithACopyKept) {
    LogCapture log;
    ScratchDir dir("damaged");
    const auto file = dir.path / FileNotificationService::FILE_NAME;
    // Cut off in the middle of an entry, as a write that was broken off would leave it.
    const std::string damaged = "{\"notifications\":[{\"title\":1";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service looks for it.
    std::ofstream(file) << damaged;
    FileNotificationService service(dir.Str());
    EXPECT_TRUE(service.Pending().empty());
    EXPECT_TRUE(log.Contains("notifications.json is unreadable"));
    // Its bytes stay beside it, as a damaged record's do.
    EXPECT_EQ(ReadText(file.string() + ".damaged"), damaged);
    EXPECT_TRUE(log.Contains("notifications.json: the unreadable file is kept as notifications.json.damaged"));

    ScheduledNotification n;
    n.id = 2;
    n.deliveryTime = 1'800'000'000;
    n.title = "Quillory";
    service.Schedule(n);
    n.deliveryTime += 60;  // the same id replaces the pending one
    service.Schedule(n);
    // Exactly one entry, with the later time: the second call neither added an entry nor kept the
    // old time.
    EXPECT_EQ(FileNotificationService::FromJson(ReadText(file)), std::vector<ScheduledNotification>{n});
    // A later run still knows what is pending.
    EXPECT_EQ(FileNotificationService(dir.Str()).Pending(), std::vector<ScheduledNotification>{n});
}

}  // namespace
}  // namespace Brackle::Quillory::Main
