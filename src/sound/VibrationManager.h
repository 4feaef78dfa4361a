#pragma once
// The haptics facade: forwards requests to the Android backend on mobile platforms while the
// player's vibration switch is on.
#include "sound/HapticTypes.h"

namespace Brackle::Quillory::Main {

class VibrationManager {
public:
    static void Init();
    static void Vibrate(HapticTypes hapticTypes);
    static void Release() {}

    static inline bool isMobilePlatform = false;
};

}  // namespace Brackle::Quillory::Main
