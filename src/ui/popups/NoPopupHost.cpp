#include "ui/popups/NoPopupHost.h"

#include "platform/engine/Log.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

namespace {
void Missing(const char* what) {
    Brackle::Engine::Debug::LogWarning(std::string("Popups: no ") + what + " in the loaded scenes");
}
}  // namespace

// Created on the first call and shared from then on; the object keeps no state, so its holders
// cannot affect one another.
const std::shared_ptr<IPopupHost>& NoPopupHost::Shared() {
    static const std::shared_ptr<IPopupHost> none = std::make_shared<NoPopupHost>();
    return none;
}

void NoPopupHost::WaitToRestartGame(bool) { Missing("InGameState"); }

void NoPopupHost::SetupNewMatch(bool) { Missing("InGameState"); }

void NoPopupHost::OpenStarBox() { Missing("StarBoxManager"); }

void NoPopupHost::RotateChangeAmount(int, bool) { Missing("UserDataManager"); }

void NoPopupHost::ShowForceAd(int, const std::string&, std::function<void()> callback) {
    if (callback) callback();
}

// The success callback is dropped, so no reward is given.
void NoPopupHost::ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)>, Brackle::Ads::AdSourceCalled) {
    // No ad policy at all: no video can be shown.
    if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::AD_ERROR);
}

}  // namespace Brackle::Quillory::Main
