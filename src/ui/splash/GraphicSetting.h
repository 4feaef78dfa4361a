#pragma once
// Fixes the frame rate at 60 and picks the graphics quality level from the device memory
// (stored in the profile the first time).
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace Brackle::Quillory::Main {

class UserDataManager;

class GraphicSetting : public Brackle::Engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int HIGH_QUALITY_MIN_MEMORY_MB = 1537;

    // The profile store; when null, FindUserDataStore() finds it.
    UserDataManager* userDataManager = nullptr;

    void Start() override;

    // 1 above 1536 MB, else 0.
    static int QualityLevelFor(int memoryMb);
    // The selected quality level (the engine keeps no list of its own: this is it).
    static inline int qualityLevel = 0;

private:
    // The profile's store loads in the background at start-up: wait for it.
    Brackle::Engine::Task ApplyStoredMemory();
};

}  // namespace Brackle::Quillory::Main
