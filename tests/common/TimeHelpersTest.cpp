/*
 * Checks the time helpers against a clock and a time zone that the tests control, so results
 * depend on neither the machine nor the day of the run. The fixture installs both before each test
 * and undoes them afterwards; a test then sets the clock in epoch seconds and compares what the
 * helpers return. Day numbers and the choice of Monday follow UTC, while midnights and texts
 * follow local time, so several cases sit where the two dates differ.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "common/Helper.h"
#include "common/Utils.h"
#include "platform/engine/Clock.h"

using namespace Brackle::Quillory::Main;
using Brackle::Engine::ManualWallClock;
namespace WallClock = Brackle::Engine::WallClock;

namespace {

// A fixed clock and a fixed zone five hours behind UTC without daylight saving, so local
// dates differ from UTC dates in the evening.
class TimeHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // The flag keeps an unset TZ apart from an empty one.
        if (const char* tz = std::getenv("TZ")) savedTz = tz, hadTz = true;
        // In a POSIX TZ string a positive offset lies west of Greenwich, so local time is UTC
        // minus five hours.
        setenv("TZ", "EST5", 1);
        tzset();
        WallClock::Set(&clock);
    }
    void TearDown() override {
        // The clock is a member of the fixture and dies with it, so its pointer must not stay
        // installed.
        WallClock::Set(nullptr);
        if (hadTz) setenv("TZ", savedTz.c_str(), 1);
        else unsetenv("TZ");
        // The C library rereads TZ here; without this, later tests in the process could keep the
        // five-hour offset.
        tzset();
    }
    ManualWallClock clock{0};
    std::string savedTz;
    bool hadTz = false;
};

// Past January 2038 a time stamp goes on counting: neither wrapped nor cut to 32 bits.
TEST_F(TimeHelpers, TimestampsAre64BitAndDaysHeldAtTheirLimits) {
    const struct {
        std::int64_t now;
        std::int64_t expected;
        int day;
    } cases[] = {
        {1798027200, 1798027200, 20810},
        {std::int64_t{1} << 31, std::int64_t{1} << 31, 24855},
        {(std::int64_t{1} << 32) + 5, (std::int64_t{1} << 32) + 5, 49710},
        {-1, -1, -1},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()},
    };
    // The -1 row needs division that rounds down: one second before the epoch is day -1, where
    // plain integer division would give 0.
    for (auto& c : cases) {
        clock.Set(c.now);
        EXPECT_EQ(Helper::GetTimestampSecond(), c.expected) << c.now;
        EXPECT_EQ(Helper::GetDayCurrent(), c.day) << c.now;
    }
    EXPECT_EQ(Helper::GetTimeSecondEndDay(20810), 20811 * 86400);
    // 30001 * 86400 is 2592086400, above the int limit of 2147483647.
    EXPECT_EQ(Helper::GetTimeSecondEndDay(30000), std::numeric_limits<int>::max()) << "held, not wrapped";
}

TEST_F(TimeHelpers, NextMondayIsLocalMidnightPickedByTheUtcDate) {
    const std::int64_t MONDAY_28 = 1798434000;  // 2026-12-28 00:00 EST
    const std::int64_t MONDAY_4 = 1799038800;   // 2027-01-04 00:00 EST
    const struct {
        const char* when;
        std::int64_t now;
        std::int64_t expected;
    } cases[] = {
        {"Wednesday noon", 1798027200, MONDAY_28},
        {"Sunday noon", 1798372800, MONDAY_28},
        {"Monday 02:00 UTC, still Sunday locally", 1798423200, MONDAY_4},
        {"Monday noon", 1798459200, MONDAY_4},
    };
    // In the third case it is 21:00 on Sunday locally, three hours before MONDAY_28, yet the UTC
    // date is already Monday, so the answer is a week later.
    for (auto& c : cases) {
        clock.Set(c.now);
        EXPECT_EQ(Helper::GetNextMondayTimestamp(), c.expected) << c.when;
        EXPECT_EQ(Helper::GetNextMondayDate(), c.expected / 86400) << c.when;
    }
}

TEST_F(TimeHelpers, LocalTextsAndClock) {
    EXPECT_EQ(Helper::GetDayByTimestamp(0), "12/31/1969 19:00:00");
    EXPECT_EQ(Helper::GetDayByTimestampToAnalytic(0), "12/31/1969");
    clock.Set(1798423200 + 125 * 60);  // 2026-12-27 23:05 EST
    EXPECT_EQ(Helper::GetDaySystem(), "12/27/2026");
    EXPECT_EQ(Helper::CurrentHour(), 23);
    EXPECT_EQ(Helper::CurrentMinute(), 5);
}

TEST_F(TimeHelpers, DateTimeToTimestamp) {
    const struct {
        DateTime date;
        int expected;
    } cases[] = {
        {Utils::EPOCH_START_TIME, 0},
        {{2026, 12, 28, 5, 0, 0, DateTimeKind::Utc}, 1798434000},
        {{2026, 12, 28, 0, 0, 0, DateTimeKind::Local}, 1798434000},
        {{2026, 12, 28, 0, 0, 0, DateTimeKind::Unspecified}, 1798434000},  // no zone counts as local
        {{2026, 2, 29, 0, 0, 0, DateTimeKind::Utc}, 0},                    // no such day
        {{2026, 1, 1, 24, 0, 0, DateTimeKind::Utc}, 0},
        {{2100, 1, 1, 0, 0, 0, DateTimeKind::Utc}, 0},                     // beyond 32 bits
        {{1901, 12, 13, 20, 45, 51, DateTimeKind::Utc}, 0},            // one second below 32 bits
        {{1901, 12, 13, 20, 45, 52, DateTimeKind::Utc}, -2147483647 - 1},
        {{1969, 12, 31, 23, 59, 59, DateTimeKind::Utc}, -1},
    };
    // A rejected date gives 0, the same value as the epoch itself, so callers cannot tell the two
    // apart by the result.
    for (auto& c : cases)
        EXPECT_EQ(Utils::DateTimeToTimestamp(c.date), c.expected)
            << c.date.year << "-" << c.date.month << "-" << c.date.day << " " << c.date.hour;
}

}  // namespace
