/*
 * Handles the requests a game makes of its platform and reads facts about the host. Opening a URL
 * and sharing a text record and log the request first, then call the handler if one is set;
 * quitting only raises a flag that the main loop reads.
 */
#include "platform/engine/Device.h"

#include <fstream>
#include <sstream>

#include <sys/utsname.h>

#include "platform/engine/Log.h"

namespace Brackle::Engine {

const char* Application::PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    }
    return "Unknown";
}

void Application::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    Logger::Get().Log(LogType::Log, "Application", "OpenURL " + url);
    if (urlHandler) urlHandler(url);
}

void Application::ShareText(const std::string& text) {
    // Bounded: a long run that shares often keeps the latest few.
    if (sharedTexts.size() >= 64) sharedTexts.erase(sharedTexts.begin());
    sharedTexts.push_back(text);
    Logger::Get().Log(LogType::Log, "Application", "ShareText " + text);
    if (shareHandler) shareHandler(text);
}

void Application::Quit() { quitRequested = true; }

void Application::Reset() {
    openedUrls.clear();
    urlHandler = nullptr;
    sharedTexts.clear();
    shareHandler = nullptr;
    quitRequested = false;
    isFocused = true;
    isPaused = false;
}

void SystemInfo::DetectHost() {
    memoryLeftMB.reset();  // this machine has no such probe
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long kb = 0;
    // Reads a label and a number per turn; skipping the rest of the line drops the unit, so the
    // next read starts at a label. A MemTotal of 8388608 kB becomes 8192 MB. Without the file the
    // earlier size stands.
    while (meminfo >> key >> kb) {
        if (key == "MemTotal:") {
            systemMemorySize = static_cast<int>(kb / 1024);
            break;
        }
        meminfo.ignore(256, '\n');
    }
    utsname u{};
    // On failure the previous description stays.
    if (uname(&u) == 0) {
        std::ostringstream os;
        os << u.sysname << " " << u.release << " " << u.machine;
        operatingSystem = os.str();
    }
}

}  // namespace Brackle::Engine
