#include "ui/hud/SessionScreens.h"

#include "ui/popups/NewVersionPU.h"
#include "ui/popups/NewbestPU.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/OutOfRotatePU.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/StarBoxPU.h"

namespace Brackle::Quillory::Main {

namespace {
// The popup of `type` shown as T, or nullptr without a popup manager.
template <class T>
T* Show(PUType type) {
    if (!PopupManager::IsAlive()) return nullptr;
    return dynamic_cast<T*>(PopupManager::Instance().ShowPopup(type));
}
}  // namespace

void SessionScreens::ShowForceUpdate() {
    if (auto* notice = Show<NewVersionPU>(PUType::NEW_VERSION)) notice->ShowContentDownload(true);
}

void SessionScreens::ShowOutOfSpace() { Show<PopupBase>(PUType::OUT_OF_SPACE); }

void SessionScreens::ShowLoadingAd(bool show) {
    if (!PopupManager::IsAlive()) return;
    if (show) PopupManager::Instance().ShowPopup(PUType::LOADING_AD);
    else PopupManager::Instance().ClosePopupByType(PUType::LOADING_AD);
}

// Opened in the middle of a match (the tutorial's first new best): it plays its entrance and
// takes taps, as it does when the game-over popup opens it.
void SessionScreens::ShowNewBest() {
    if (auto* newBest = Show<NewbestPU>(PUType::NEW_BEST)) newBest->RealShowPopup();
}

void SessionScreens::ShowOutOfRotate(Brackle::Engine::Vector3 from, Side side) {
    if (auto* popup = Show<OutOfRotatePU>(PUType::OUT_OF_ROTATE)) popup->Setup(from, side);
}

void SessionScreens::ShowToast(const std::string& text) {
    if (auto* toast = Show<NotiToast>(PUType::NOTI_TOAST)) toast->SetText(text);
}

void SessionScreens::ShowStarBox(int rotate) {
    if (auto* popup = Show<StarBoxPU>(PUType::STAR_BOX)) popup->Setup(rotate, 0);
}

Brackle::Engine::ScopedConnection SessionScreens::ConnectCloseAll(std::function<void()> action) {
    if (!PopupManager::IsAlive()) return {};
    return PopupManager::Instance().onCloseAllPU.Connect(std::move(action));
}

}  // namespace Brackle::Quillory::Main
