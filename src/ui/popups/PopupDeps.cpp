// The popups' calls into the other managers. A manager that is not in the loaded scenes is
// treated as absent: queries give neutral answers and commands do nothing (logged where a lost
// command would matter).
#include "ui/popups/PopupDeps.h"

#include "ads/policy/AdManager.h"
#include "core/TileConfig.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Log.h"
#include "services/AnalyticManager.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "session/ThemeManager.h"
#include "tutorial/TutorialInGame.h"
#include "ui/popups/PopupManager.h"
#include "sound/SoundManager.h"

namespace Brackle::Quillory::Main::PopupDeps {

using Brackle::Engine::Debug::LogWarning;

// Created on first use and shared by the whole program. A replacement set through this reference
// stays in force until it is emptied again, so a test has to restore what it changes.
Overrides& TestOverrides() {
    static Overrides o;
    return o;
}

namespace {
// The remote value's built-in default, for a scene without the remote configuration.
constexpr int BUILT_IN_FREE_ROTATE_OPEN_GAME = 30;
// Read-only shorthand for the checks below. An empty std::function tests false, which lets the
// call go on to the real manager.
const Overrides& O() { return TestOverrides(); }
// The profile when it is loaded, else nullptr.
UserDataManager* Profile() {
    // A live manager whose data is not loaded yet counts as absent too, so callers never touch a
    // model that is not there.
    if (!UserDataManager::IsAlive()) return nullptr;
    UserDataManager& p = UserDataManager::Instance();
    return p.HasDataModel() ? &p : nullptr;
}
// Used for commands whose loss would leave the player stuck or short of something; the quieter
// ones skip the warning.
void Missing(const char* what) { LogWarning(std::string("Popups: no ") + what + " in the loaded scenes"); }
}  // namespace

// The pattern of this file: the replacement wins, then the manager if it is alive, then a neutral
// answer. The alive check comes before Instance(), and && stops there when it fails.
bool IsDrag() {
    if (O().isDrag) return O().isDrag();
    return InGameState::IsAlive() && InGameState::Instance().IsDrag();
}

void WaitToRestartGame(bool isReset) {
    if (O().waitToRestartGame) return O().waitToRestartGame(isReset);
    // Returning a void call ends the function here, so the warning is reached only when there is
    // no controller.
    if (InGameState::IsAlive()) return InGameState::Instance().WaitToRestartGame(isReset);
    Missing("InGameState");
}

void SetupNewMatch(bool isReset) {
    if (O().setupNewMatch) return O().setupNewMatch(isReset);
    if (InGameState::IsAlive()) return InGameState::Instance().SetupNewMatch(isReset);
    Missing("InGameState");
}

// Writes the controller's flag directly; without a controller the value is lost silently and is
// not applied later.
void SetShowAdOnPause(bool on) {
    if (O().setShowAdOnPause) return O().setShowAdOnPause(on);
    if (InGameState::IsAlive()) InGameState::Instance().isShowAdOnPause = on;
}

// Without a score manager both this and Score() give 0, so a caller comparing the two finds them
// equal.
int HighScore() {
    if (O().highScore) return O().highScore();
    return ScoreManager::IsAlive() ? ScoreManager::Instance().HighScore() : 0;
}

int Score() {
    if (O().score) return O().score();
    return ScoreManager::IsAlive() ? ScoreManager::Instance().Score() : 0;
}

bool IsShowNewBest() {
    if (O().isShowNewBest) return O().isShowNewBest();
    return ScoreManager::IsAlive() && ScoreManager::Instance().IsShowNewBest();
}

// False without a star box, so a caller that asks first does not reach the warning in OpenStarBox.
bool CanOpenBox() {
    if (O().canOpenBox) return O().canOpenBox();
    return StarBoxManager::IsAlive() && StarBoxManager::Instance().CanOpenBox();
}

void OpenStarBox() {
    if (O().openStarBox) return O().openStarBox();
    if (StarBoxManager::IsAlive()) return StarBoxManager::Instance().OpenStarBox();
    Missing("StarBoxManager");
}

// A missing theme manager and an index without a configuration both give an empty string, so the
// caller cannot tell them apart.
std::string TileIcon(int index) {
    if (O().tileIcon) return O().tileIcon(index);
    if (!ThemeManager::IsAlive()) return {};
    const TileConfig* config = ThemeManager::Instance().GetTileConfigFromTheme(index);
    return config ? config->icon : std::string();
}

void PlaySound(Sound sound) {
    if (O().playSound) return O().playSound(sound);
    if (!SoundManager::IsAlive()) return;
    // Every value other than BACK_SFX plays NEW_BEST, so a new Sound member needs its own branch
    // here.
    SoundManager::Instance().PlaySoundByTypeName(sound == Sound::BACK_SFX ? SoundInfoType::BACK_SFX
                                                                          : SoundInfoType::NEW_BEST);
}

void SfxSetting() {
    if (O().sfxSetting) return O().sfxSetting();
    if (SoundManager::IsAlive()) SoundManager::Instance().SfxSetting();
}

void VibrateSetting() {
    if (O().vibrateSetting) return O().vibrateSetting();
    if (SoundManager::IsAlive()) SoundManager::Instance().VibrateSetting();
}

// Reports on when there is no sound manager, unlike the other yes/no queries that default to
// false; the settings popup then shows its "on" picture.
bool IsSfxOn() {
    if (O().isSfxOn) return O().isSfxOn();
    return !SoundManager::IsAlive() || SoundManager::Instance().IsSfxOn();
}

bool IsVibrateOn() {
    if (O().isVibrateOn) return O().isVibrateOn();
    return !SoundManager::IsAlive() || SoundManager::Instance().IsVibrateOn();
}

// An unloaded profile reads as not rated.
bool IsRated() {
    if (O().isRated) return O().isRated();
    return Profile() && Profile()->DataModel().isRated;
}

int GameoverCount() {
    if (O().gameoverCount) return O().gameoverCount();
    return Profile() ? Profile()->DataModel().gameoverCount : 0;
}

// Without a loaded profile the count is not raised, and nothing is logged.
void IncreaseGameover() {
    if (O().increaseGameover) return O().increaseGameover();
    if (UserDataManager* p = Profile()) p->IncreaseGameover();
}

void Rated() {
    if (O().rated) return O().rated();
    if (UserDataManager* p = Profile()) p->Rated();
}

// A lost change of the rotation balance is logged, unlike the other profile commands, because the
// player would miss those rotations.
void RotateChangeAmount(int amount, bool isNeedToShowAnim) {
    if (O().rotateChangeAmount) return O().rotateChangeAmount(amount, isNeedToShowAnim);
    if (UserDataManager* p = Profile()) return p->RotateChangeAmount(amount, isNeedToShowAnim);
    Missing("UserDataManager");
}

// Clears only the isSave mark; the rest of the model stays as it is. The data check must come
// before DataModel() is used.
void ClearSavedGame() {
    if (O().clearSavedGame) return O().clearSavedGame();
    if (SaveGameManager::IsAlive() && SaveGameManager::Instance().HasDataModel())
        SaveGameManager::Instance().DataModel().isSave = false;
}

// Falls back to 30 rather than 0, so a scene without remote values still grants free rotations.
int FreeRotateOpenGame() {
    if (O().freeRotateOpenGame) return O().freeRotateOpenGame();
    if (RemoteConfigManager::IsAlive()) return RemoteConfigManager::Instance().FreeRotateOpenGame();
    return BUILT_IN_FREE_ROTATE_OPEN_GAME;
}

// Without a tutorial nothing is locked, so the answer is true; a restart from the settings popup
// is then allowed.
bool IsStreakUnlock() {
    if (O().isStreakUnlock) return O().isStreakUnlock();
    if (TutorialInGame::IsAlive()) return TutorialInGame::Instance().IsStreakUnlock();
    return true;
}

// NONE tells the caller that no tutorial step is waiting.
NextStepCondition CurPassCondition() {
    if (O().curPassCondition) return O().curPassCondition();
    if (TutorialInGame::IsAlive()) return TutorialInGame::Instance().CurPassCondition();
    return NextStepCondition::NONE;
}

void CompleteStep(NextStepCondition condition) {
    if (O().completeStep) return O().completeStep(condition);
    if (TutorialInGame::IsAlive()) TutorialInGame::Instance().CompleteStep(condition);
}

// False means no ad is due. PauseButton then opens its menu directly instead of going through
// ShowForceAd.
bool CheckShowForceAd(bool isMatch) {
    if (O().checkShowForceAd) return O().checkShowForceAd(isMatch);
    if (AdManager::IsAlive()) return AdManager::Instance().CheckShowForceAd(isMatch);
    return false;
}

// The callback carries the flow on after the ad, so with no ad manager it runs at once; otherwise
// the pause menu would never open. It is moved only in branches that return, so the last line
// still holds it.
void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) {
    if (O().showForceAd) return O().showForceAd(adToShow, reason, std::move(callback));
    if (AdManager::IsAlive()) return AdManager::Instance().ShowForceAd(adToShow, reason, std::move(callback));
    if (callback) callback();
}

// Without an ad manager onSuccess is dropped and never run, so no reward is given; the player sees
// the ad error popup instead.
void ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess, Brackle::Ads::AdSourceCalled source) {
    if (O().showRewardedVideo) return O().showRewardedVideo(std::move(onSuccess), source);
    if (AdManager::IsAlive()) return AdManager::Instance().ShowRewardedVideo(std::move(onSuccess), source);
    // No ad policy at all: no video can be shown.
    if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::AD_ERROR);
}

// Zero stands for no ad manager as well as for whatever the manager itself reports as 0.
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

// Without an analytics manager the event is dropped silently, since play does not depend on it.
void LogOutOfRotateClick() {
    if (O().logOutOfRotateClick) return O().logOutOfRotateClick();
    if (AnalyticManager::IsAlive()) AnalyticManager::Instance().LogOutOfRotateClick();
}

}  // namespace Brackle::Quillory::Main::PopupDeps
