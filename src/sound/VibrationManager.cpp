/*
 * Passes haptic requests to the Android backend; Init must run first, because the platform flag
 * starts false and blocks every request.
 */
#include "sound/VibrationManager.h"

#include "platform/engine/Device.h"
#include "sound/SoundManager.h"
#include "sound/VibrationAndroid.h"

namespace Brackle::Quillory::Main {

void VibrationManager::Init() {
    isMobilePlatform = Brackle::Engine::Application::isMobilePlatform();
    if (isMobilePlatform) VibrationAndroid::Init();
}

void VibrationManager::Vibrate(HapticTypes hapticTypes) {
    if (!isMobilePlatform) return;
    if (!SoundManager::IsAlive() || !SoundManager::Instance().IsVibrateOn()) return;
    // On Android, -1 means the pattern plays once.
    VibrationAndroid::Vibrate(hapticTypes, -1);
}

}  // namespace Brackle::Quillory::Main
