/*
 * Turns a haptic kind into a vibration on Android. Init runs once, connects to the vibrator and
 * notes whether waveforms with amplitudes can be used; Vibrate then picks the kind's arrays and
 * sends either a waveform or a plain timing pattern. Both paths rest on the flags set by Init, so
 * Vibrate does nothing before it.
 */
#include "sound/VibrationAndroid.h"

#include <charconv>

#include "platform/engine/Device.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::IVibrator;
using Brackle::Engine::LoggingVibrator;

namespace {
using Timings = std::vector<std::int64_t>;
using Amps = std::vector<int>;
// Short names keep the pattern tables readable: S, M and L are milliseconds, W, MA and ST
// amplitudes up to 255.
constexpr std::int64_t S = VibrationAndroid::shortDuration, M = VibrationAndroid::mediumDuration,
                       L = VibrationAndroid::longDuration;
constexpr int W = VibrationAndroid::weakAmplitude, MA = VibrationAndroid::mediumAmplitude,
              ST = VibrationAndroid::strongAmplitude;

// The success pattern's last pulse is 255 ms long: the shipped pattern, kept as it feels.
const Timings successTimings{0, S, S, ST};
// Paired by index with the timings: wait 0 ms, 20 ms at 40, 20 ms off, 255 ms at 255. Both arrays
// of a kind must keep equal length.
const Amps successAmps{0, W, 0, ST};
const Timings warningTimings{0, L, S, M};
const Amps warningAmps{0, ST, 0, MA};
// Even entries are pauses and odd ones pulses, starting with a pause of 0, so the timings also
// work alone as an off/on pattern.
const Timings failureTimings{0, M, S, M, S, L, S, S};
const Amps failureAmps{0, MA, 0, MA, 0, ST, 0, W};
const Timings lightTimings{0, S};
const Amps lightAmps{0, W};
const Timings mediumTimings{0, M};
const Amps mediumAmps{0, MA};
const Timings heavyTimings{0, L};
const Amps heavyAmps{0, ST};
const Timings rigidTimings{0, S};
const Amps rigidAmps{0, ST};
const Timings softTimings{0, L};
const Amps softAmps{0, W};

LoggingVibrator& DesktopVibrator() {
    static LoggingVibrator v;
    return v;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

const std::vector<std::int64_t>& VibrationAndroid::Timings(HapticTypes kind) {
    switch (kind) {
        case HapticTypes::Success: return successTimings;
        case HapticTypes::Warning: return warningTimings;
        case HapticTypes::Failure: return failureTimings;
        case HapticTypes::MediumImpact: return mediumTimings;
        case HapticTypes::HeavyImpact: return heavyTimings;
        case HapticTypes::RigidImpact: return rigidTimings;
        case HapticTypes::SoftImpact: return softTimings;
        default: return lightTimings;
    }
}

const std::vector<int>& VibrationAndroid::Amplitudes(HapticTypes kind) {
    switch (kind) {
        case HapticTypes::Success: return successAmps;
        case HapticTypes::Warning: return warningAmps;
        case HapticTypes::Failure: return failureAmps;
        case HapticTypes::MediumImpact: return mediumAmps;
        case HapticTypes::HeavyImpact: return heavyAmps;
        case HapticTypes::RigidImpact: return rigidAmps;
        case HapticTypes::SoftImpact: return softAmps;
        default: return lightAmps;
    }
}

// For "Android OS 13 / API-33 (X)" the three characters after the dash are "33 ", trimmed to "33",
// giving 33.
int VibrationAndroid::ParseSdkVersion(std::string_view os) {
    const auto dash = os.find('-');
    if (dash == std::string_view::npos) return 0;
    std::string_view part = os.substr(dash + 1, 3);
    while (!part.empty() && IsBlank(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsBlank(part.back())) part.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Anything but a whole number there (no API part, "9 (", letters) counts as unknown.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return 0;
    return value;
}

int VibrationAndroid::SDKVersion() {
    // -1 means not read yet; an unknown version is stored as 0, so the text is parsed once either
    // way.
    if (sdkVersion == -1) sdkVersion = ParseSdkVersion(Brackle::Engine::SystemInfo::operatingSystem);
    return sdkVersion;
}

void VibrationAndroid::SetVibrator(IVibrator* v) { vibrator = v; }

void VibrationAndroid::Init() {
    if (isInit) return;
    IVibrator& v = vibrator ? *vibrator : DesktopVibrator();
    // The vibrator is reached through the Android activity; other platforms have none.
    hasVibrator = Brackle::Engine::Application::platform == Brackle::Engine::RuntimePlatform::Android && v.Connect();
    // VibrationEffect arrived with API 26, so it is looked up only above 25 and only after the
    // vibrator connected.
    hasVibrationEffect = hasVibrator && SDKVersion() > 25 && v.LoadVibrationEffect();
    // Set even when no vibrator was found, so a later Init does not try again.
    isInit = true;
}

void VibrationAndroid::Vibrate(HapticTypes hapticTypes, int repeat) {
    if (hapticTypes == HapticTypes::None || !hasVibrator) return;
    IVibrator& v = vibrator ? *vibrator : DesktopVibrator();
    const auto& timings = Timings(hapticTypes);
    if (SDKVersion() > 25 && hasVibrationEffect) {
        // Held in a static member, so the wave outlives this call.
        vibrationWave = Brackle::Engine::VibrationWave{timings, Amplitudes(hapticTypes), repeat};
        v.VibrateWave(vibrationWave);
    } else {
        v.VibratePattern(timings, repeat);
    }
}

// Leaves the vibrator given to SetVibrator in place, so the next Init uses it again.
void VibrationAndroid::ResetForTests() {
    isInit = false;
    hasVibrator = false;
    hasVibrationEffect = false;
    sdkVersion = -1;
    vibrationWave = {};
}

}  // namespace Brackle::Quillory::Main
