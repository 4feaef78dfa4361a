#pragma once
// Unity's Application, Screen and SystemInfo: plain values the backend (or a test) sets and the
// game reads.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

class Application {
public:
    static inline std::string persistentDataPath;
    static inline std::string version = "1.0.0";
    static inline std::string identifier = "com.brackle.quillory";
    static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    static inline bool isFocused = true;
    // Paused as a phone pauses an app: sent to the background, minimised or hidden (a window
    // that only lost the focus is not paused). Nothing that counts the player's watching time
    // (an ad's countdown) moves while it is set.
    static inline bool isPaused = false;
    static inline bool isPlaying = true;
    static inline int targetFrameRate = 60;
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;

    static const char* PlatformName(RuntimePlatform p);
    static std::string platformName() { return PlatformName(platform); }
    static bool isMobilePlatform() { return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer; }

    // Logged and recorded; the handler (set by the backend or app) opens the browser.
    static void OpenURL(const std::string& url);
    static inline std::vector<std::string> openedUrls;
    static inline std::function<void(const std::string&)> urlHandler;
    // Hands a text to the platform's sharing (the clipboard on the desktop, the share sheet in a
    // browser that has one); logged and recorded; the handler is set by the backend.
    static void ShareText(const std::string& text);
    static inline std::vector<std::string> sharedTexts;
    static inline std::function<void(const std::string&)> shareHandler;
    // Asks the main loop to stop after this frame (OnApplicationQuit runs first).
    static void Quit();
    static inline bool quitRequested = false;

    static void Reset();
};

class Screen {
public:
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 160;
    // In pixels, origin bottom left; the whole screen unless a notch is set.
    static inline Rect safeArea{0, 0, 1080, 1920};
    static inline bool safeAreaSet = false;  // false: safeArea follows the screen size
    static Rect SafeArea() { return safeAreaSet ? safeArea : Rect{0, 0, float(width), float(height)}; }
};

class SystemInfo {
public:
    static inline int systemMemorySize = 4096;  // MB
    // What the device's native memory probe reports as left, in MB; unset where there is no
    // probe (this machine). A device tried out with a given memory sets it.
    static inline std::optional<int> memoryLeftMB;
    static inline std::string operatingSystem = "Linux";
    static inline std::string deviceModel = "Desktop";
    // Reads the memory size and OS description of this machine (Linux: /proc/meminfo, uname).
    static void DetectHost();
};

}  // namespace Brackle::Engine
