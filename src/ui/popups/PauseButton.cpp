// Pause: the side menu, after a forced ad when the ad policy wants one.
#include "ui/popups/PauseButton.h"

#include "platform/engine/Button.h"
#include "ui/popups/PopupDeps.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

void PauseButton::Awake() {
    if (auto* b = GetComponent<Brackle::Engine::Button>()) b->onClick.Subscribe([this] { OnClickPause(); });
}

void PauseButton::OnClickPause() {
    if (PopupDeps::IsDrag()) return;
    auto openMenu = [] {
        if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::MENU);
    };
    if (!PopupDeps::CheckShowForceAd(false)) {
        openMenu();
        return;
    }
    PopupDeps::ShowForceAd(1, "Pause", openMenu);
}

}  // namespace Brackle::Quillory::Main
