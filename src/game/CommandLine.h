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
// A device's memory to try the game on, in MB (1..16777216).
bool ParseMemoryMB(const std::string& text, int& megabytes);
// The device tried out has `megabytes` of memory, of which its memory probe reports a quarter as
// left (what a phone in use leaves a new app), so the weak-device flows can be tried: a device
// of at most 1024 MB with less than 251 MB left, that is below about 1000 MB.
void UseDeviceMemory(int megabytes);

}  // namespace Brackle::Quillory::Main
