/*
 * Sets the frame rate and a provisional quality level at start, then a coroutine waits for the
 * profile and settles the level from the memory size kept there.
 */
#include "ui/splash/GraphicSetting.h"

#include "data/UserDataManager.h"
#include "platform/engine/Device.h"
#include "data/Stores.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

int GraphicSetting::QualityLevelFor(int memoryMb) { return memoryMb >= HIGH_QUALITY_MIN_MEMORY_MB ? 1 : 0; }

void GraphicSetting::Start() {
    Application::targetFrameRate = TARGET_FRAME_RATE;
    // Until the profile is there, the device's own memory decides.
    qualityLevel = QualityLevelFor(SystemInfo::systemMemorySize);
    StartCoroutine(ApplyStoredMemory());
}

Task GraphicSetting::ApplyStoredMemory() {
    for (;;) {
        // Looked up again on each pass, so a store that appears later is still found.
        UserDataManager* store = FindUserDataStore(userDataManager);
        if (store && store->IsGetDataDone() && store->HasDataModel()) {
            int memory = store->DataModel().memory;
            // Zero stands for not recorded yet. Once a size is stored, it decides on later starts,
            // whatever the device reports then.
            if (memory == 0) {
                memory = SystemInfo::systemMemorySize;
                store->SetMemory(memory);
            }
            qualityLevel = QualityLevelFor(memory);
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace Brackle::Quillory::Main
