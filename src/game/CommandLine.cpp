/*
 * Turns command-line text into range-checked numbers. The step, memory and size readers all go
 * through ParseWholeNumber and write their outputs only once every check has passed, so a rejected
 * argument leaves the caller's values as they were.
 */
#include "game/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "platform/engine/Device.h"
#include "tutorial/TutorialInGame.h"

namespace Brackle::Quillory::Main {

bool ParseWholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll would skip a leading space and accept a plus sign, so both are refused first; a
    // minus goes on to the range check.
    if (text.empty() || text.front() == ' ' || text.front() == '+') return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseTutorialStep(const std::string& text, int& step) {
    long long n = 0;
    if (!ParseWholeNumber(text, 0, TutorialInGame::LAST_STEP, n)) return false;
    step = static_cast<int>(n);
    return true;
}

bool ParseMemoryMB(const std::string& text, int& megabytes) {
    long long n = 0;
    if (!ParseWholeNumber(text, 1, 1 << 24, n)) return false;
    megabytes = static_cast<int>(n);
    return true;
}

void UseDeviceMemory(int megabytes) {
    Brackle::Engine::SystemInfo::systemMemorySize = megabytes;
    Brackle::Engine::SystemInfo::memoryLeftMB = megabytes / 4;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    // "1080x1920" splits into 1080 and 1920. "1080x" fails on the empty second half, and
    // "10x20x30" fails because "20x30" is not a whole number.
    if (!ParseWholeNumber(text.substr(0, x), 1, 16384, w) || !ParseWholeNumber(text.substr(x + 1), 1, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace Brackle::Quillory::Main
