/*
 * Turns the engine's wall clock into day numbers, timestamps and date texts, and adds small angle,
 * rectangle, clip-name and text helpers. Clock queries start from NowUnix, then either divide by
 * the day length in UTC or go through DateTime for calendar fields, mostly in local time. No state
 * is kept between calls, so two calls may see different seconds.
 */
#include "common/Helper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "common/DateTime.h"
#include "common/Utils.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/RectTransform.h"

namespace Brackle::Quillory::Main {

namespace {
std::int64_t NowUnix() { return Brackle::Engine::WallClock::Get().NowUnixSeconds(); }

// At the nearer limit, as a 32-bit field holds a time beyond it.
int Clamp32(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

std::int64_t Helper::GetTimestampSecond() { return NowUnix(); }

int Helper::GetDayCurrent() {
    std::int64_t day = NowUnix() / SECONDS_PER_DAY;
    // Integer division truncates toward zero: second -1 gives day 0 with remainder -1, so it is
    // moved down to day -1.
    if (NowUnix() % SECONDS_PER_DAY < 0) --day;  // days before 1970 count down from -1
    return Clamp32(day);
}

int Helper::GetTimeSecondEndDay(int day) {
    // Widened before the arithmetic so a large day cannot overflow int. Day 0 gives 86400; from
    // day 24855 on the result stays at INT32_MAX.
    return Clamp32((static_cast<std::int64_t>(day) + 1) * SECONDS_PER_DAY);
}

int Helper::GetNextMondayTimestamp() {
    DateTime today = DateTime::FromUnixUtc(NowUnix()).Date();
    int weekday = today.DayOfWeek();
    // Sunday (0) adds 1 day, Monday (1) adds 7, Saturday (6) adds 2.
    DateTime monday = today.AddDays(weekday == 0 ? 1 : 8 - weekday);
    // Relabels the UTC date without shifting its fields, so the conversion below reads midnight as
    // local time.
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

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 57.295776f;
}  // namespace

Brackle::Engine::Vector2 Helper::RotateVector2DUI(Brackle::Engine::Vector2 input, float angleDegree) {
    // Negated because the matrix below turns counter-clockwise: (0, 1) by 90 degrees becomes (1,
    // 0).
    const float theta = -angleDegree * PI / 180.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return {input.x * c - input.y * s, input.x * s + input.y * c};
}

// atan2 measures from the x axis, so 90 is taken off to measure from up. Left gives 180 - 90 = 90;
// results run from -270 to 90, not -180 to 180.
float Helper::AngleFromDirUI(Brackle::Engine::Vector2 dir) { return std::atan2(dir.y, dir.x) * RAD2DEG - 90.0f; }

Brackle::Engine::Vector2 Helper::DirFromAngle_V2(float angle) {
    // Sine goes to x because the angle starts at up: 90 gives (1, 0), for which AngleFromDirUI
    // returns -90.
    return {std::sin(angle * DEG2RAD), std::cos(angle * DEG2RAD)};
}

Brackle::Engine::Rect Helper::RectTransformToScreenSpace(const Brackle::Engine::RectTransform& t) {
    const Brackle::Engine::Vector2 size = t.RectSize();
    const Brackle::Engine::Vector3 scale = t.LossyScale();
    const Brackle::Engine::Vector3 pos = t.Position();
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    // Position is taken as the centre, and rotation is not considered.
    return {pos.x - w * 0.5f, pos.y - h * 0.5f, w, h};
}

bool Helper::HasParameter(std::string_view paramName, const Brackle::Engine::Animation& animator) {
    for (const auto& clip : animator.clips)
        if (clip.name == paramName) return true;
    return false;
}

std::string Helper::RemoveSpecialCharacters(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        // Explicit ASCII ranges keep the result independent of locale and drop every byte of a
        // multi-byte UTF-8 character; "a-b c.1" becomes "abc.1".
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (keep) out += c;
    }
    return out;
}

}  // namespace Brackle::Quillory::Main
