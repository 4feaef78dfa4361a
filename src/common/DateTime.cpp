/*
 * Converts between calendar fields and Unix seconds by way of a day count from 1970-01-01. UTC
 * conversions and day arithmetic use only the integer formulas here, while local time goes through
 * the C library and so follows the process's zone. IsValid guards the way back to seconds; the
 * other conversions do not check their fields.
 */
#include "common/DateTime.h"

#include <cstdio>
#include <ctime>

namespace Brackle::Quillory::Main {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; IsValid tests the month before calling
// this.
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

DateTime FromTm(const std::tm& t, DateTimeKind kind) {
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, kind};
}

}  // namespace

// Howard Hinnant's civil-from-days algorithms: exact for every Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2);
    // Division truncates toward zero, so negative years are shifted first to round down to the
    // right 400-year era.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306. For 1970-01-01, era 4
    // and day 135080 within it add up to 719468, which the final subtraction brings to 0.
    std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index with March as 0. Day 306 gives 10, which becomes month 1, day 1, and the year is
    // then raised by one.
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// Adding 7 keeps the remainder from going negative: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int DateTime::DayOfWeek() const {
    std::int64_t days = DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

// Works on the calendar date alone; the time of day and the kind are copied unchanged.
DateTime DateTime::AddDays(int days) const {
    DateTime r = *this;
    CivilFromDays(DaysFromCivil(year, month, day) + days, r.year, r.month, r.day);
    return r;
}

DateTime DateTime::FromUnixUtc(std::int64_t seconds) {
    std::int64_t days = seconds / SECONDS_PER_DAY;
    std::int64_t rem = seconds % SECONDS_PER_DAY;
    // The remainder takes the sign of the dividend, so times before 1970 borrow a day: -1 becomes
    // day -1 with 86399 seconds left, 1969-12-31 23:59:59.
    if (rem < 0) {
        rem += SECONDS_PER_DAY;
        --days;
    }
    DateTime r;
    r.kind = DateTimeKind::Utc;
    CivilFromDays(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(rem / 3600);
    r.minute = static_cast<int>(rem / 60 % 60);
    r.second = static_cast<int>(rem % 60);
    return r;
}

DateTime DateTime::FromUnixLocal(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the library cannot convert the time, the UTC fields are returned, with kind Utc rather
    // than Local.
    if (!localtime_r(&t, &local)) return FromUnixUtc(seconds);
    return FromTm(local, DateTimeKind::Local);
}

std::optional<std::int64_t> DateTime::ToUnixSeconds() const {
    // Must come first: mktime would quietly normalise out-of-range fields, turning 31 April into 1
    // May.
    if (!IsValid()) return std::nullopt;
    if (kind == DateTimeKind::Utc)
        return DaysFromCivil(year, month, day) * SECONDS_PER_DAY + hour * 3600 + minute * 60 + second;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets the library work out whether daylight saving applies.
    t.tm_isdst = -1;
    t.tm_wday = -1;  // mktime sets it on success; -1 is also a valid result time
    std::time_t r = std::mktime(&t);
    if (t.tm_wday < 0) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

std::string DateTime::ToShortDateString() const {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%02d/%02d/%04d", month, day, year);
    return buf;
}

std::string DateTime::ToGeneralString() const {
    char buf[48];
    std::snprintf(buf, sizeof(buf), "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buf;
}

}  // namespace Brackle::Quillory::Main
