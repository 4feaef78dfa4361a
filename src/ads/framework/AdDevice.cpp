/*
 * Answers questions about the device from one replaceable facts object, with the engine's own
 * facts as the fallback. The API level is parsed from the system description and cached, so
 * replacing the facts also resets that cache. The memory check reads its figures anew on each call
 * and raises the low-memory event itself.
 */
#include "ads/framework/AdDevice.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "platform/engine/Device.h"

namespace Brackle::Ads {

namespace E = Brackle::Engine;

int EngineAdDeviceFacts::SystemMemoryMB() const { return E::SystemInfo::systemMemorySize; }

std::string EngineAdDeviceFacts::OperatingSystem() const { return E::SystemInfo::operatingSystem; }

AdOperationSystem EngineAdDeviceFacts::Platform() const {
    // A configured platform wins over the one the engine reports.
    if (platformSetting) return *platformSetting;
    switch (E::Application::platform) {
        case E::RuntimePlatform::Android: return AdOperationSystem::Android;
        case E::RuntimePlatform::IPhonePlayer: return AdOperationSystem::iOS;
        default: return AdOperationSystem::Editor;
    }
}

std::optional<int> EngineAdDeviceFacts::RemainingMemory() const { return E::SystemInfo::memoryLeftMB; }

bool EngineAdDeviceFacts::IsNetworkReachable() const {
    return E::Application::internetReachability != E::NetworkReachability::NotReachable;
}

namespace AdDevice {
namespace {
// Null selects the engine's facts. Any other object must stay alive until it is replaced, since
// just its address is kept.
const IAdDeviceFacts* current = nullptr;
const EngineAdDeviceFacts& EngineFacts() {
    // Built on first use, so Get also works while other static objects are still being
    // constructed.
    static const EngineAdDeviceFacts facts;
    return facts;
}
}  // namespace

const IAdDeviceFacts& Get() { return current ? *current : EngineFacts(); }

void Set(const IAdDeviceFacts* facts) {
    current = facts;
    // Otherwise GetSDKVersion would go on answering from the previous facts.
    AndroidSDKChecker::ForgetCachedVersion();
}
}  // namespace AdDevice

std::optional<AdOperationSystem> ParseAdOperationSystem(const std::string& text) {
    if (text == "Android") return AdOperationSystem::Android;
    if (text == "iOS" || text == "IPhonePlayer") return AdOperationSystem::iOS;
    if (text == "Editor") return AdOperationSystem::Editor;
    return std::nullopt;
}

AdOperationSystem AdOperationSystemChecker::GetAdOperationSystem() { return AdDevice::Get().Platform(); }

std::int32_t AndroidSDKChecker::GetSDKVersion() {
    // -1 marks an empty cache. A failed parse stores nothing, so the next call parses again and
    // throws again.
    if (sdkVersion != -1) return sdkVersion;
    const std::string os = AdDevice::Get().OperatingSystem();
    const auto dash = os.find('-');
    if (dash == std::string::npos) throw std::runtime_error("no API level in \"" + os + "\"");
    // With "API-33 (" the three characters are "33 ", trimmed to "33". A dash at the very end
    // gives an empty part, rejected below.
    std::string_view part = std::string_view(os).substr(dash + 1, 3);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number: "3.1" stops at the dot and throws.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size())
        throw std::runtime_error("no API level in \"" + os + "\"");
    sdkVersion = value;
    return sdkVersion;
}

bool AdMemoryChecker::IsDeviceWeak() {
    const IAdDeviceFacts& facts = AdDevice::Get();
    if (facts.SystemMemoryMB() > 1024) return false;
    std::optional<int> remaining;
    try {
        remaining = facts.RemainingMemory();
    } catch (const std::exception&) {
        return false;  // a probe that fails says nothing about the memory
    }
    // 250 left counts as weak, 251 does not; a device without a probe is never weak.
    if (!remaining || *remaining >= 251) return false;
    // Raised on each call that finds a shortage, before the caller gets its answer.
    s_OnLowMemory.Invoke();
    return true;
}

}  // namespace Brackle::Ads
