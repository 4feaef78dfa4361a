#pragma once
// Small command-line readers shared by the apps.
#include <string>

namespace Brackle::Quillory::Main {

// "WxH" with both sides 1..16384.
bool ParseSize(const std::string& text, int& width, int& height);
// A whole decimal number within [lo, hi], nothing else around it.
bool ParseWholeNumber(const std::string& text, long long lo, long long hi, long long& out);
// A tutorial step, 0 (a new player) to the finished tutorial's step.
bool ParseTutorialStep(const std::string& text, int& step);

}  // namespace Brackle::Quillory::Main
