/*
 * Turns a moment into a day number, a day into its date text and that text into a seed, and counts
 * runs of consecutive day numbers. It uses integer arithmetic and reads no clock or time zone, so
 * results depend on the arguments alone.
 */
#include "session/rules/DailyRules.h"

#include <algorithm>
#include <cstdio>

#include "core/rules/DealRandom.h"

namespace Brackle::Quillory::Main {

std::int32_t UtcDayOf(std::int64_t unixSeconds) {
    constexpr std::int64_t DAY = 86'400;
    std::int64_t d = unixSeconds / DAY;
    // Division truncates toward zero: second -1 gives 0 with remainder -1, so one is taken off to
    // reach day -1.
    if (unixSeconds % DAY < 0) --d;
    return static_cast<std::int32_t>(d);
}

std::string DateTextOf(std::int32_t day) {
    // Civil date from a day count (Howard Hinnant's algorithm).
    std::int64_t z = static_cast<std::int64_t>(day) + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, so mp 10 and 11 are January and February of the next year. Day 0
    // gives doy 306, mp 10, hence 1970-01-01.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t dd = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t mm = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t yy = yoe + era * 400 + (mm <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(yy), static_cast<long long>(mm),
                  static_cast<long long>(dd));
    return text;
}

std::uint64_t DailySeedOf(std::int32_t day) {
    // The date's text through a fixed mix: the same number on every platform.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : DateTextOf(day)) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return DealRandom(h)();
}

int DaysInARow(std::span<const std::int32_t> played, std::int32_t today) {
    const auto has = [&](std::int32_t d) { return std::binary_search(played.begin(), played.end(), d); };
    // With 5, 6, 7 played, today = 8 gives 3 and today = 9 gives 0.
    std::int32_t d = has(today) ? today : today - 1;
    int run = 0;
    while (has(d)) {
        ++run;
        --d;
    }
    return run;
}

}  // namespace Brackle::Quillory::Main
