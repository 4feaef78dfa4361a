#include "common/Helper.h"

#include <cstdint>

#include "common/DateTime.h"
#include "common/Utils.h"
#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {

namespace {
std::int64_t NowUnix() { return Brackle::Engine::WallClock::Get().NowUnixSeconds(); }

// Two's-complement truncation, as the 32-bit stored fields expect.
int Truncate32(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }
}  // namespace

int Helper::GetTimestampSecond() { return Truncate32(NowUnix()); }

int Helper::GetDayCurrent() { return GetTimestampSecond() / SECONDS_PER_DAY; }

int Helper::GetTimeSecondEndDay(int day) {
    return Truncate32((static_cast<std::int64_t>(day) + 1) * SECONDS_PER_DAY);
}

int Helper::GetNextMondayTimestamp() {
    DateTime today = DateTime::FromUnixUtc(NowUnix()).Date();
    int weekday = today.DayOfWeek();
    DateTime monday = today.AddDays(weekday == 0 ? 1 : 8 - weekday);
    monday.kind = DateTimeKind::Local;
    return Utils::DateTimeToTimestamp(monday);
}

int Helper::GetNextMondayDate() { return GetNextMondayTimestamp() / SECONDS_PER_DAY; }

std::string Helper::GetDayByTimestamp(int timestamp) { return DateTime::FromUnixLocal(timestamp).ToGeneralString(); }

std::string Helper::GetDayByTimestampToAnalytic(int timestamp) {
    return DateTime::FromUnixLocal(timestamp).ToShortDateString();
}

std::string Helper::GetDaySystem() { return DateTime::FromUnixLocal(NowUnix()).ToShortDateString(); }

int Helper::CurrentHour() { return DateTime::FromUnixLocal(NowUnix()).hour; }

int Helper::CurrentMinute() { return DateTime::FromUnixLocal(NowUnix()).minute; }

std::string Helper::RemoveSpecialCharacters(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (keep) out += c;
    }
    return out;
}

}  // namespace Brackle::Quillory::Main
