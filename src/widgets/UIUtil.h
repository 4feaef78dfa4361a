#pragma once
// Small UI helpers: countdown texts and rectangle sizing.
#include <chrono>
#include <string>

namespace Brackle::Engine {
class RectTransform;
}

namespace Brackle::Quillory::Main {

class UIUtil {
public:
    // Sets the rectangle's size to (sizeX, sizeY) whatever its anchors.
    static void ChangeSizeUI(Brackle::Engine::RectTransform& rect, float sizeX, float sizeY);
    // "01d 03h" / "01:03" with days, "00m 59s" / "00:59" below an hour, else "02h 05m" /
    // "02:05". Components are truncated toward zero like a time span's. Empty on a span that
    // is not a finite number.
    static std::string ToStringTime(std::chrono::duration<double> timeSpan, bool onlyNumber);
};

}  // namespace Brackle::Quillory::Main
