/*
 * Works out the reminder statistics and times as plain arithmetic on local wall seconds, with no
 * clock or state of its own. RecordDeparture updates the counts on leaving, FindHourToNotify picks
 * an hour from them, and LongReminderTime moves the reminder to that hour.
 */
#include "services/ReminderRules.h"

#include <algorithm>
#include <limits>

#include "common/DateTime.h"

namespace Brackle::Quillory::Main::ReminderRules {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;
// Years 1 to 9999: a stored time outside them is damaged and has no calendar day.
constexpr std::int64_t EARLIEST = -62135596800LL;
constexpr std::int64_t LATEST = 253402300799LL;

// Rounds down where plain division rounds towards zero, so times before 1970 fall on the right
// day: -1 gives day -1, and HourOfDay(-1) is 23.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

template <class Int>
void AddOne(Int& v) {
    if (v < std::numeric_limits<Int>::max()) ++v;
}

}  // namespace

int HourOfDay(std::int64_t t) { return static_cast<int>((t - FloorDiv(t, SECONDS_PER_DAY) * SECONDS_PER_DAY) / 3600); }

int DayOfYear(std::int64_t t) {
    t = std::clamp(t, EARLIEST, LATEST);
    const std::int64_t days = FloorDiv(t, SECONDS_PER_DAY);
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    return static_cast<int>(days - DaysFromCivil(y, 1, 1)) + 1;
}

void RecordDeparture(LocalNotificationModel& r, std::int64_t now) {
    // A damaged stored time far in the past must not overflow the difference: it is a long gap.
    std::int64_t gap = 0;
    if (__builtin_sub_overflow(now, r.lastTimeOff, &gap)) gap = r.lastTimeOff < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    if (gap >= FIVE_MINUTE_GAP) {
        // Saturating: a player leaving every five minutes all day would pass 255.
        AddOne(r.fiveMinuteNotifyInDay);
        if (gap >= LocalNotificationModel::SECOND_TO_STORE_INFO_OFFLINE) {
            if (r.hourOffCount.size() < static_cast<std::size_t>(LocalNotificationModel::HOURS_PER_DAY))
                r.hourOffCount.resize(LocalNotificationModel::HOURS_PER_DAY, 0);
            AddOne(r.hourOffCount[static_cast<std::size_t>(HourOfDay(now))]);
        }
    }
    // Runs after the counting above, so the first departure of a new day leaves the count at 0
    // even when its gap has just added one.
    if (DayOfYear(r.lastTimeOff) != DayOfYear(now)) {
        r.fiveMinuteNotifyInDay = 0;
        AddOne(r.dayOnlineCount);
    }
    // Stored last, since both the gap and the day comparison need the previous departure.
    r.lastTimeOff = now;
}

std::optional<int> FindHourToNotify(const std::vector<std::int32_t>& counts) {
    std::optional<int> best;
    for (std::size_t h = 0; h < counts.size() && h < static_cast<std::size_t>(LocalNotificationModel::HOURS_PER_DAY); ++h)
        if (counts[h] > 0 && (!best || counts[h] > counts[static_cast<std::size_t>(*best)])) best = static_cast<int>(h);
    return best;
}

// The result is never earlier than now plus the delay. Leaving at 10:00 with 43200 seconds gives
// 22:00; a preferred hour of 20 has passed by then, so forward is 20 + 24 - 22 = 22 hours and the
// reminder comes at 20:00 the next day.
std::int64_t LongReminderTime(std::int64_t now, int delaySeconds, std::optional<int> hour) {
    const std::int64_t t = now + delaySeconds;
    const int tHour = HourOfDay(t);
    const int h = hour.value_or(tHour);
    const int forward = h >= tHour ? h - tHour : h + 24 - tHour;
    return t + static_cast<std::int64_t>(forward) * 3600;
}

}  // namespace Brackle::Quillory::Main::ReminderRules
