// The popups' calls into the other managers. A manager that is not in the loaded scenes is
// treated as absent: queries give neutral answers and commands do nothing (logged where a lost
// command would matter).
#include "ui/popups/PopupDeps.h"

#include "ads/AdManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Log.h"
#include "services/AnalyticManager.h"
#include "tutorial/TutorialInGame.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main::PopupDeps {

using Brackle::Engine::Debug::LogWarning;

Overrides& TestOverrides() {
    static Overrides o;
    return o;
}

namespace {
// The remote value's built-in default, for a scene without the remote configuration.
constexpr int BUILT_IN_FREE_ROTATE_OPEN_GAME = 30;
const Overrides& O() { return TestOverrides(); }
void Missing(const char* what) { LogWarning(std::string("Popups: no ") + what + " in the loaded scenes"); }
}  // namespace

bool IsDrag() {
    if (O().isDrag) return O().isDrag();
    return false;
}

void WaitToRestartGame(bool isReset) {
    if (O().waitToRestartGame) return O().waitToRestartGame(isReset);
    Missing("InGameState");
}

void SetupNewMatch(bool isReset) {
    if (O().setupNewMatch) return O().setupNewMatch(isReset);
    Missing("InGameState");
}

void SetShowAdOnPause(bool on) {
    if (O().setShowAdOnPause) return O().setShowAdOnPause(on);
}

int HighScore() {
    if (O().highScore) return O().highScore();
    return 0;
}

int Score() {
    if (O().score) return O().score();
    return 0;
}

bool IsShowNewBest() {
    if (O().isShowNewBest) return O().isShowNewBest();
    return false;
}

bool CanOpenBox() {
    if (O().canOpenBox) return O().canOpenBox();
    return false;
}

void OpenStarBox() {
    if (O().openStarBox) return O().openStarBox();
    Missing("StarBoxManager");
}

std::string TileIcon(int index) {
    if (O().tileIcon) return O().tileIcon(index);
    return {};
}

void PlaySound(Sound sound) {
    if (O().playSound) return O().playSound(sound);
}

void SfxSetting() {
    if (O().sfxSetting) return O().sfxSetting();
}

void VibrateSetting() {
    if (O().vibrateSetting) return O().vibrateSetting();
}

bool IsSfxOn() {
    if (O().isSfxOn) return O().isSfxOn();
    return true;
}

bool IsVibrateOn() {
    if (O().isVibrateOn) return O().isVibrateOn();
    return true;
}

bool IsRated() {
    if (O().isRated) return O().isRated();
    return false;
}

int GameoverCount() {
    if (O().gameoverCount) return O().gameoverCount();
    return 0;
}

void IncreaseGameover() {
    if (O().increaseGameover) return O().increaseGameover();
}

void Rated() {
    if (O().rated) return O().rated();
}

void RotateChangeAmount(int amount, bool isNeedToShowAnim) {
    if (O().rotateChangeAmount) return O().rotateChangeAmount(amount, isNeedToShowAnim);
    Missing("UserDataManager");
}

void ClearSavedGame() {
    if (O().clearSavedGame) return O().clearSavedGame();
}

int FreeRotateOpenGame() {
    if (O().freeRotateOpenGame) return O().freeRotateOpenGame();
    if (RemoteConfigManager::IsAlive()) return RemoteConfigManager::Instance().FreeRotateOpenGame();
    return BUILT_IN_FREE_ROTATE_OPEN_GAME;
}

bool IsStreakUnlock() {
    if (O().isStreakUnlock) return O().isStreakUnlock();
    if (TutorialInGame::IsAlive()) return TutorialInGame::Instance().IsStreakUnlock();
    return true;
}

NextStepCondition CurPassCondition() {
    if (O().curPassCondition) return O().curPassCondition();
    if (TutorialInGame::IsAlive()) return TutorialInGame::Instance().CurPassCondition();
    return NextStepCondition::NONE;
}

void CompleteStep(NextStepCondition condition) {
    if (O().completeStep) return O().completeStep(condition);
    if (TutorialInGame::IsAlive()) TutorialInGame::Instance().CompleteStep(condition);
}

bool CheckShowForceAd(bool isMatch) {
    if (O().checkShowForceAd) return O().checkShowForceAd(isMatch);
    if (AdManager::IsAlive()) return AdManager::Instance().CheckShowForceAd(isMatch);
    return false;
}

void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) {
    if (O().showForceAd) return O().showForceAd(adToShow, reason, std::move(callback));
    if (AdManager::IsAlive()) return AdManager::Instance().ShowForceAd(adToShow, reason, std::move(callback));
    if (callback) callback();
}

void ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess, Brackle::Ads::AdSourceCalled source) {
    if (O().showRewardedVideo) return O().showRewardedVideo(std::move(onSuccess), source);
    if (AdManager::IsAlive()) return AdManager::Instance().ShowRewardedVideo(std::move(onSuccess), source);
    // No ad policy at all: no video can be shown.
    if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::AD_ERROR);
}

int LastAdTimeStamp() {
    if (O().lastAdTimeStamp) return O().lastAdTimeStamp();
    if (AdManager::IsAlive()) return AdManager::Instance().LastAdTimeStamp();
    return 0;
}

int TimeToShowRating() {
    if (O().timeToShowRating) return O().timeToShowRating();
    if (AdManager::IsAlive()) return AdManager::Instance().TimeToShowRating();
    return 0;
}

void LogOutOfRotateClick() {
    if (O().logOutOfRotateClick) return O().logOutOfRotateClick();
    if (AnalyticManager::IsAlive()) AnalyticManager::Instance().LogOutOfRotateClick();
}

}  // namespace Brackle::Quillory::Main::PopupDeps
