#pragma once
// The splash sequence: loads the long-lived managers' scene in the background, shows the
// progress bar for waitingTime, waits for the remote values and both record stores, then
// switches to the game scene.
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace Brackle::Engine {
class AsyncOperation;
class Image;
}

namespace Brackle::Quillory::Main {

class ShowSplash : public Brackle::Engine::Component {
public:
    static constexpr int MANAGERS_SCENE = 2;
    static constexpr int GAME_SCENE = 1;

    float waitingTime = 3;
    Brackle::Engine::Image* imgProgress = nullptr;

    // The conditions waited for; unset ones ask RemoteConfigManager and the record stores.
    std::function<bool()> isRemoteConfigDone;
    std::function<bool()> isUserDataLoaded;
    std::function<bool()> isSaveGameLoaded;
    // Whether the game's pictures are ready to draw; unset: nothing to wait for.
    std::function<bool()> isPicturesPrepared;

    void Start() override;
    void OnCloned(const Brackle::Engine::CloneMap& map) override;

    bool IsRunning() const { return running; }

private:
    Brackle::Engine::Task Run();
    bool RemoteDone() const;
    bool UserDataLoaded() const;
    bool SaveGameLoaded() const;

    std::shared_ptr<Brackle::Engine::AsyncOperation> managersLoad;
    bool running = false;
};

}  // namespace Brackle::Quillory::Main
