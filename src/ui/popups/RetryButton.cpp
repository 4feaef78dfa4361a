// Restart: a new game, after a forced ad when the ad policy wants one.
#include "ui/popups/RetryButton.h"

#include "platform/engine/Button.h"
#include "ui/popups/PopupDeps.h"

namespace Brackle::Quillory::Main {

void RetryButton::Awake() {
    if (auto* b = GetComponent<Brackle::Engine::Button>()) b->onClick.Subscribe([this] { ShowForceAd(); });
}

void RetryButton::ShowForceAd() {
    auto restart = [] { PopupDeps::WaitToRestartGame(true); };
    if (!PopupDeps::CheckShowForceAd(false)) {
        restart();
        return;
    }
    PopupDeps::ShowForceAd(1, "Reset", restart);
}

}  // namespace Brackle::Quillory::Main
