// Pause: the side menu, after a forced ad when the ad policy wants one.
#include "ui/popups/PauseButton.h"

#include "platform/engine/Button.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

void PauseButton::Awake() {
    if (auto* b = GetComponent<Brackle::Engine::Button>()) b->onClick.Subscribe([this] { OnClickPause(); });
}

void PauseButton::OnClickPause() {
    if (Host().IsDrag()) return;
    auto openMenu = [] {
        if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::MENU);
    };
    if (!Host().CheckShowForceAd(false)) {
        openMenu();
        return;
    }
    Host().ShowForceAd(1, "Pause", openMenu);
}

}  // namespace Brackle::Quillory::Main
