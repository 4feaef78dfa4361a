// Restart: a new game, after a forced ad when the ad policy wants one.
#include "ui/popups/RetryButton.h"

#include "platform/engine/Button.h"

namespace Brackle::Quillory::Main {

void RetryButton::Awake() {
    if (auto* b = GetComponent<Brackle::Engine::Button>()) b->onClick.Subscribe([this] { ShowForceAd(); });
}

void RetryButton::ShowForceAd() {
    // The forced ad may end after the button has gone.
    std::function<void()> again = restart;
    if (!again) again = [host = SharedHost()] { host->WaitToRestartGame(true); };
    if (!Host().CheckShowForceAd(false)) {
        again();
        return;
    }
    Host().ShowForceAd(1, "Reset", again);
}

}  // namespace Brackle::Quillory::Main
