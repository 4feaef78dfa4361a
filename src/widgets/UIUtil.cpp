/*
 * Formats a time span as two neighbouring units, chosen by its length, and sets rectangle sizes.
 */
#include "widgets/UIUtil.h"

#include <cmath>
#include <cstdint>

#include "common/StringUtils.h"
#include "platform/engine/RectTransform.h"

namespace Brackle::Quillory::Main {

void UIUtil::ChangeSizeUI(Brackle::Engine::RectTransform& rect, float sizeX, float sizeY) {
    rect.SetSize({sizeX, sizeY});
}

std::string UIUtil::ToStringTime(std::chrono::duration<double> timeSpan, bool onlyNumber) {
    double total = timeSpan.count();
    // Also refuses spans a 64-bit second count cannot hold.
    if (!std::isfinite(total) || std::fabs(total) > 9.0e18) return {};
    auto seconds = static_cast<std::int64_t>(total);
    std::int64_t days = seconds / 86400;
    std::int64_t hours = seconds / 3600 % 24;
    std::int64_t minutes = seconds / 60 % 60;
    std::int64_t secs = seconds % 60;
    std::string_view format;
    std::int64_t first = 0, second = 0;
    // Days are tested first because hours is already reduced modulo 24: exactly one day has hours
    // 0 and would otherwise be shown as minutes and seconds.
    if (days > 0) {
        // For 97200 s, days is 1 and hours is 27 % 24 = 3, giving "01d 03h"; the rest is dropped.
        format = onlyNumber ? "{0:00}:{1:00}" : "{0:00}d {1:00}h";
        first = days;
        second = hours;
    } else if (hours <= 0) {
        format = onlyNumber ? "{0:00}:{1:00}" : "{0:00}m {1:00}s";
        first = minutes;
        second = secs;
    } else {
        format = onlyNumber ? "{0:00}:{1:00}" : "{0:00}h {1:00}m";
        first = hours;
        second = minutes;
    }
    // A failed format gives the same empty text as a refused span.
    const FormatArg args[] = {first, second};
    std::string out;
    if (!StringUtils::TryFormatTo(out, format, args)) return {};
    return out;
}

}  // namespace Brackle::Quillory::Main
