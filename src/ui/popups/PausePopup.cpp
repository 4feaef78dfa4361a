// The settings popup's toggles and buttons.
#include "ui/popups/PausePopup.h"

#include "platform/engine/Device.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/WebLinks.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {
// An unassigned reference is skipped, so a layout may leave out any of these objects.
void Show(const ObjectRef<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

// The toggles are first drawn here and then after each click; ShowPopup does not redraw them.
void PausePopup::Start() {
    if (txtVersion) txtVersion->SetText(VERSION_PREFIX + Application::version);
    RefreshSoundToggle();
    RefreshVibrateToggle();
}

void PausePopup::ShowPopup() {
    AnimPopupBase::ShowPopup();
    // One row of bottom buttons on every platform.
    Show(iOSBottomButtons, false);
    Show(androidBottomButtons, true);
}

// Exactly one picture of the pair is active, following the state the host reports.
void PausePopup::RefreshSoundToggle() {
    const bool on = Host().IsSfxOn();
    Show(objSoundOn, on);
    Show(objSoundOff, !on);
}

void PausePopup::RefreshVibrateToggle() {
    const bool on = Host().IsVibrateOn();
    Show(objVibrateOn, on);
    Show(objVibrateOff, !on);
}

// The host changes the setting first and the picture is then read back from it, so no copy of the
// state is kept here.
void PausePopup::OnClickSfx() {
    Host().SfxSetting();
    RefreshSoundToggle();
}

void PausePopup::OnClickVibrate() {
    Host().VibrateSetting();
    RefreshVibrateToggle();
}

// Until the streak is unlocked only the toast appears: the saved game stays and the popup remains
// open.
void PausePopup::OnClickReset() {
    if (!Host().IsStreakUnlock()) {
        ShowNotiToast(RESET_REFUSED);
        return;
    }
    // The saved game is dropped before the restart is requested, and the popup closes last.
    Host().ClearSavedGame();
    Host().WaitToRestartGame(true);
    ClosePopup();
}

// Opens the guide without closing this popup.
void PausePopup::OnClickGuide() { PopupManager::Instance().ShowPopup(PUType::GUIDE_MENU); }

void PausePopup::ShowRatingPopup() { PopupManager::Instance().ShowPopup(PUType::RATING_GAME); }

void PausePopup::Policy() { WebLinks::Open(WebLinks::Get().privacyPolicy); }

void PausePopup::TermofUse() { WebLinks::Open(WebLinks::Get().termsOfService); }

void PausePopup::OnClickRecommendedApp() { WebLinks::Open(WebLinks::Get().recommendedApp); }

}  // namespace Brackle::Quillory::Main
