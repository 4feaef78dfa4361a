#pragma once
// The outside social service, told once per launch that the app was activated.
#include <functional>

namespace Brackle::Engine {

class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs once the service has started; `onHideUnity` when the service asks
    // the game to hide (true) or show itself again (false).
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace Brackle::Engine
