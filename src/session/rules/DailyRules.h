#pragma once
// The daily challenge's calendar: the UTC day of a moment, its date text, the day's seed (from
// the date alone, so every player gets the same deal), and the run of days played.
#include <cstdint>
#include <span>
#include <string>

namespace Brackle::Quillory::Main {

// Days since 1970-01-01 of a Unix time, in UTC (floor, so before 1970 is day -1 and below).
std::int32_t UtcDayOf(std::int64_t unixSeconds);
// "YYYY-MM-DD" of a day.
std::string DateTextOf(std::int32_t day);
// The deal seed of a day's challenge.
std::uint64_t DailySeedOf(std::int32_t day);
// Days in a row up to `today` among `played` (ascending, no repeats): counted back from today,
// or from yesterday when today is not played yet (the run is still alive until the day ends).
int DaysInARow(std::span<const std::int32_t> played, std::int32_t today);

}  // namespace Brackle::Quillory::Main
