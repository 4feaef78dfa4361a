#pragma once
// The Android vibrator backend: waveforms per haptic kind, the API level read once from the
// OS description, the handles obtained once per process.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/services/IVibrator.h"
#include "sound/HapticTypes.h"

namespace Brackle::Quillory::Main {

class VibrationAndroid {
public:
    static constexpr std::int64_t shortDuration = 20;
    static constexpr std::int64_t mediumDuration = 40;
    static constexpr std::int64_t longDuration = 80;
    static constexpr int weakAmplitude = 40;
    static constexpr int mediumAmplitude = 120;
    static constexpr int strongAmplitude = 255;

    static void Init();
    // The OS's API level; 0 when the description carries none.
    static int SDKVersion();
    static void Vibrate(HapticTypes hapticTypes, int repeat);

    // The API part of an OS description: the 3 characters after the first "-" read as a
    // decimal number, blanks around it allowed. 0 when there is no "-" or no number there.
    static int ParseSdkVersion(std::string_view operatingSystem);
    // The timing and amplitude arrays of a kind (Selection and unlisted kinds: LightImpact).
    static const std::vector<std::int64_t>& Timings(HapticTypes kind);
    static const std::vector<int>& Amplitudes(HapticTypes kind);

    // The platform's vibrator; nullptr: the desktop one, which logs (not owned).
    static void SetVibrator(Brackle::Engine::IVibrator* vibrator);
    // Forgets the handles and the API level (tests; a real process never needs it).
    static void ResetForTests();

    static inline bool isInit = false;
    static inline bool hasVibrator = false;        // activity, service and context obtained
    static inline bool hasVibrationEffect = false;  // the waveform class (API 26+)
    static inline int sdkVersion = -1;
    static inline Brackle::Engine::VibrationWave vibrationWave;

private:
    static inline Brackle::Engine::IVibrator* vibrator = nullptr;
};

}  // namespace Brackle::Quillory::Main
