#pragma once
// A calendar date and time of day with its zone kind, the value the game's date helpers pass
// around. Conversions use the proleptic Gregorian calendar; local time is the process's zone.
#include <cstdint>
#include <optional>
#include <string>

namespace Brackle::Quillory::Main {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    bool IsValid() const;
    // Sunday = 0 ... Saturday = 6.
    int DayOfWeek() const;
    DateTime AddDays(int days) const;
    DateTime Date() const { return DateTime{year, month, day, 0, 0, 0, kind}; }

    static DateTime FromUnixUtc(std::int64_t seconds);
    static DateTime FromUnixLocal(std::int64_t seconds);
    // Seconds since 1970-01-01 UTC; Unspecified counts as local time. None when the fields
    // are out of range or the local time cannot be resolved.
    std::optional<std::int64_t> ToUnixSeconds() const;

    // "MM/dd/yyyy" and "MM/dd/yyyy HH:mm:ss", the invariant culture's short date and general
    // date-and-time texts.
    std::string ToShortDateString() const;
    std::string ToGeneralString() const;

    bool operator==(const DateTime&) const = default;
};

// Days from 1970-01-01 for a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace Brackle::Quillory::Main
