#pragma once
// The arithmetic of the leaving reminders on local wall seconds (seconds from 1970-01-01 00:00
// to the device's local date and time): how a departure updates the reminder statistics, the
// preferred hour and when the long reminder comes.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/LocalNotificationModel.h"

namespace Brackle::Quillory::Main::ReminderRules {

// A departure at least this long after the previous one counts towards the five-minute limit.
inline constexpr int FIVE_MINUTE_GAP = 300;

int HourOfDay(std::int64_t localWallSeconds);
// 1 for 1 January.
int DayOfYear(std::int64_t localWallSeconds);

// The record's refresh when the player leaves at `localNow`.
void RecordDeparture(LocalNotificationModel& record, std::int64_t localNow);

// The hour with the largest count above 0, the earliest among equals; none when all are 0.
std::optional<int> FindHourToNotify(const std::vector<std::int32_t>& hourOffCount);

// T = localNow + `delaySeconds`, moved forward to `hour` (T's own hour when none) with T's
// minutes and seconds.
std::int64_t LongReminderTime(std::int64_t localNow, int delaySeconds, std::optional<int> hour);

}  // namespace Brackle::Quillory::Main::ReminderRules
