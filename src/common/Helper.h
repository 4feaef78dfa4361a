#pragma once
// Clock, calendar, 2D angle and text helpers shared by the game. Time stamps are whole Unix
// seconds (UTC) from the engine's wall clock, in 64 bits: a clock past January 2038 neither wraps
// nor overflows a difference of two of them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {
class Animation;
class RectTransform;
}

namespace Brackle::Quillory::Main {

class Helper {
public:
    static constexpr int SECONDS_PER_DAY = 86400;

    static std::int64_t GetTimestampSecond();
    // The UTC day number (held at the int limits for a clock beyond them).
    static int GetDayCurrent();
    // The first second of the day after `day`.
    static int GetTimeSecondEndDay(int day);

    // Local midnight of the coming Monday (a week ahead on a Monday), picked by the UTC date.
    static int GetNextMondayTimestamp();
    static int GetNextMondayDate();

    // Local date and time texts: "MM/dd/yyyy HH:mm:ss" and "MM/dd/yyyy".
    static std::string GetDayByTimestamp(int timestamp);
    static std::string GetDayByTimestampToAnalytic(int timestamp);
    static std::string GetDaySystem();
    static int CurrentHour();
    static int CurrentMinute();

    // Screen coordinates, y up, degrees. `input` turned clockwise by `angleDegree`.
    static Brackle::Engine::Vector2 RotateVector2DUI(Brackle::Engine::Vector2 input, float angleDegree);
    // The z rotation (counter-clockwise positive) that turns an upward-pointing picture to `dir`:
    // up 0, right -90.
    static float AngleFromDirUI(Brackle::Engine::Vector2 dir);
    // The unit vector `angle` degrees clockwise from straight up.
    static Brackle::Engine::Vector2 DirFromAngle_V2(float angle);
    // The world-space rectangle of `t`: its size times its overall scale, centred on its position.
    static Brackle::Engine::Rect RectTransformToScreenSpace(const Brackle::Engine::RectTransform& t);

    // Whether the animation has a clip of that name (our animations are driven by clip names).
    static bool HasParameter(std::string_view paramName, const Brackle::Engine::Animation& animator);

    // Drops every run of characters other than ASCII letters, digits, '_' and '.'.
    static std::string RemoveSpecialCharacters(std::string_view str);
};

}  // namespace Brackle::Quillory::Main
