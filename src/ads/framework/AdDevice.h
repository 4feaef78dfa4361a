#pragma once
// What the ad framework needs to know about the device: its memory, its operating-system
// description, the platform the build targets and whether the network is reachable. The
// probes below read it through one process-wide facts object, which the composition root may
// replace (tests put a fake there); by default the engine's SystemInfo and Application answer.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Event.h"

namespace Brackle::Ads {

enum class AdOperationSystem : std::int32_t { Editor = 0, Android = 1, iOS = 2 };

class IAdDeviceFacts {
public:
    virtual ~IAdDeviceFacts() = default;
    virtual int SystemMemoryMB() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual AdOperationSystem Platform() const = 0;
    virtual bool IsNetworkReachable() const = 0;
    // The native memory probe's figure of memory left; nullopt where there is no such probe.
    virtual std::optional<int> RemainingMemory() const = 0;
};

// The engine's view of the machine. A desktop or simulator build reports Editor unless the
// settings name another platform.
class EngineAdDeviceFacts final : public IAdDeviceFacts {
public:
    explicit EngineAdDeviceFacts(std::optional<AdOperationSystem> platformSetting = std::nullopt)
        : platformSetting(platformSetting) {}
    int SystemMemoryMB() const override;
    std::string OperatingSystem() const override;
    AdOperationSystem Platform() const override;
    bool IsNetworkReachable() const override;
    std::optional<int> RemainingMemory() const override;

private:
    std::optional<AdOperationSystem> platformSetting;
};

namespace AdDevice {
const IAdDeviceFacts& Get();
// nullptr restores the engine's facts; not owned. Forgets the cached API level.
void Set(const IAdDeviceFacts* facts);
}  // namespace AdDevice

// "Android", "iOS" (also "IPhonePlayer"), "Editor"; nullopt for any other text.
std::optional<AdOperationSystem> ParseAdOperationSystem(const std::string& text);

class AdOperationSystemChecker {
public:
    static AdOperationSystem GetAdOperationSystem();
};

class AndroidSDKChecker {
public:
    // The API level from the operating-system description: the three characters after its
    // first "-", blanks around them allowed. Throws std::runtime_error when there is none.
    static std::int32_t GetSDKVersion();
    static bool IsBelowAndroid6() { return GetSDKVersion() < 24; }
    static bool IsBelowAndroid10() { return GetSDKVersion() < 30; }
    static void ForgetCachedVersion() { sdkVersion = -1; }

private:
    static inline std::int32_t sdkVersion = -1;
};

class AdMemoryChecker {
public:
    // Raised each time the device is found short of memory.
    static inline Brackle::Engine::Event<> s_OnLowMemory;
    // Above 1024 MB never weak; below, weak when the native probe reports less than 251.
    static bool IsDeviceWeak();
};

}  // namespace Brackle::Ads
