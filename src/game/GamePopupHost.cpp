/*
 * Answers the popups' questions and carries out their requests by passing them to the game's
 * singletons. Each call looks its target up afresh, so popups keep working while scenes come and
 * go. When the target is missing, the call usually goes to `absent`, which offers the same
 * methods. Calls about the player's profile also need its data to be loaded. The daily game,
 * sharing and remote values follow rules of their own and do not use `absent`.
 */
#include "game/GamePopupHost.h"

#include "ads/policy/AdManager.h"
#include "core/TileConfig.h"
#include "data/MatchRecorder.h"
#include "data/SaveGameManager.h"
#include "game/MatchModes.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "ui/popups/WebLinks.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "data/remote/RemoteValues.h"
#include "services/AnalyticManager.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "session/ThemeManager.h"
#include "tutorial/TutorialInGame.h"
#include "sound/SoundManager.h"

namespace Brackle::Quillory::Main {

namespace {
// The profile when it is loaded, else nullptr.
UserDataManager* Profile() {
    // The order matters: the instance may be touched only once it is known to be alive. Callers
    // read DataModel() straight from the returned pointer, so a profile still without data has to
    // count as missing.
    if (!UserDataManager::IsAlive()) return nullptr;
    UserDataManager& p = UserDataManager::Instance();
    return p.HasDataModel() ? &p : nullptr;
}
}  // namespace

bool GamePopupHost::IsDrag() { return InGameState::IsAlive() ? InGameState::Instance().IsDrag() : absent.IsDrag(); }

// In a playback `isReset` is ignored, since no new match is set up. A daily game is not caught by
// that test and restarts through the session like an ordinary one.
void GamePopupHost::WaitToRestartGame(bool isReset) {
    // After a playback the player's own game comes back rather than a new one.
    if (MatchRecorder::InMode(MatchMode::Playback)) return MatchModes::BackToOrdinary();
    // Returning the void call ends the method here, so `absent` is not asked as well. The other
    // forwarding methods use the same form.
    if (InGameState::IsAlive()) return InGameState::Instance().WaitToRestartGame(isReset);
    absent.WaitToRestartGame(isReset);
}

// Goes to the session whatever the mode; the special case for a playback exists only in
// WaitToRestartGame.
void GamePopupHost::SetupNewMatch(bool isReset) {
    if (InGameState::IsAlive()) return InGameState::Instance().SetupNewMatch(isReset);
    absent.SetupNewMatch(isReset);
}

// This is the same session flag that the ad policy sets through its setShowAdOnPause hook, so the
// last writer wins.
void GamePopupHost::SetShowAdOnPause(bool on) {
    if (InGameState::IsAlive()) InGameState::Instance().isShowAdOnPause = on;
    else absent.SetShowAdOnPause(on);
}

// The mode is tested before the score manager, so the player's real best stays hidden during a
// detached game even though it is available.
int GamePopupHost::HighScore() {
    // A detached game (the daily, a playback) has no best of its own to beat.
    if (MatchRecorder::DetachedGame()) return -1;
    return ScoreManager::IsAlive() ? ScoreManager::Instance().HighScore() : absent.HighScore();
}

bool GamePopupHost::InDaily() { return MatchRecorder::InMode(MatchMode::Daily); }

// An empty string means the switch worked; any other text is the reason it did not. The test is
// for Ordinary rather than Daily, so a call during a playback also leads back to the player's own
// game and does not start the daily.
std::string GamePopupHost::ToggleDaily() {
    if (!MatchRecorder::IsAlive()) return "the game is not running";
    if (MatchRecorder::Instance().Mode() != MatchMode::Ordinary) {
        MatchModes::BackToOrdinary();
        return {};
    }
    // The clock is read at the moment of the call, and whatever StartDaily answers is passed on
    // unchanged.
    return MatchModes::StartDaily(Brackle::Engine::WallClock::Get().NowUnixSeconds());
}

// Does nothing unless both the recorder and the session are alive. Score and move count come from
// the live session but the code from the last finished game, so they describe the same game only
// until another one starts. An ordinary game passes -1 as its day.
void GamePopupHost::ShareResult() {
    if (!MatchRecorder::IsAlive() || !InGameState::IsAlive()) return;
    const MatchRecorder& recorder = MatchRecorder::Instance();
    const std::string& code = recorder.LastFinishedCode();
    // A playback of a daily's code shares the recorded game's text, its date included.
    const std::int32_t day = recorder.Mode() != MatchMode::Ordinary ? recorder.GameStart().dailyDay : -1;
    Brackle::Engine::Application::ShareText(
        ShareResultText(Score(), InGameState::Instance().moveCount, day, WebLinks::Get().replayPage, code));
}

int GamePopupHost::Score() { return ScoreManager::IsAlive() ? ScoreManager::Instance().Score() : absent.Score(); }

// The answer is whether the popup is still due according to the score manager, not a comparison
// made here.
bool GamePopupHost::IsShowNewBest() {
    return ScoreManager::IsAlive() ? ScoreManager::Instance().NewBestPopupDue() : absent.IsShowNewBest();
}

bool GamePopupHost::CanOpenBox() {
    return StarBoxManager::IsAlive() ? StarBoxManager::Instance().CanOpenBox() : absent.CanOpenBox();
}

void GamePopupHost::OpenStarBox() {
    if (StarBoxManager::IsAlive()) return StarBoxManager::Instance().OpenStarBox();
    absent.OpenStarBox();
}

// An index for which the theme has no tile gives an empty name, so callers must be ready for one
// even while the theme manager is alive.
std::string GamePopupHost::TileIcon(int index) {
    if (!ThemeManager::IsAlive()) return absent.TileIcon(index);
    const TileConfig* config = ThemeManager::Instance().GetTileConfigFromTheme(index);
    return config ? config->icon : std::string();
}

void GamePopupHost::PlaySound(Sound sound) {
    if (!SoundManager::IsAlive()) return absent.PlaySound(sound);
    // Everything other than BACK_SFX plays the new-best sound. A further value added to Sound
    // would fall into that branch until it gets a case of its own.
    SoundManager::Instance().PlaySoundByTypeName(sound == Sound::BACK_SFX ? SoundInfoType::BACK_SFX
                                                                          : SoundInfoType::NEW_BEST);
}

void GamePopupHost::SfxSetting() {
    if (SoundManager::IsAlive()) return SoundManager::Instance().SfxSetting();
    absent.SfxSetting();
}

void GamePopupHost::VibrateSetting() {
    if (SoundManager::IsAlive()) return SoundManager::Instance().VibrateSetting();
    absent.VibrateSetting();
}

bool GamePopupHost::IsSfxOn() { return SoundManager::IsAlive() ? SoundManager::Instance().IsSfxOn() : absent.IsSfxOn(); }

bool GamePopupHost::IsVibrateOn() {
    return SoundManager::IsAlive() ? SoundManager::Instance().IsVibrateOn() : absent.IsVibrateOn();
}

// Until the profile is loaded the answer comes from `absent`, so it says nothing about the player
// yet.
bool GamePopupHost::IsRated() {
    UserDataManager* p = Profile();
    return p ? p->DataModel().isRated : absent.IsRated();
}

int GamePopupHost::GameoverCount() {
    UserDataManager* p = Profile();
    return p ? p->DataModel().gameoverCount : absent.GameoverCount();
}

// The pointer lives only inside the condition: a loaded profile counts the game over and returns,
// and otherwise the call falls through to `absent`.
void GamePopupHost::IncreaseGameover() {
    if (UserDataManager* p = Profile()) return p->IncreaseGameover();
    absent.IncreaseGameover();
}

void GamePopupHost::Rated() {
    if (UserDataManager* p = Profile()) return p->Rated();
    absent.Rated();
}

void GamePopupHost::RotateChangeAmount(int amount, bool isNeedToShowAnim) {
    if (UserDataManager* p = Profile()) return p->RotateChangeAmount(amount, isNeedToShowAnim);
    absent.RotateChangeAmount(amount, isNeedToShowAnim);
}

// Only the flag that marks a saved game is cleared; the rest of the save data stays as it is, and
// nothing is written to disk by this method itself. The data has to be loaded before DataModel()
// is used.
void GamePopupHost::ClearSavedGame() {
    if (SaveGameManager::IsAlive() && SaveGameManager::Instance().HasDataModel())
        SaveGameManager::Instance().DataModel().isSave = false;
    else absent.ClearSavedGame();
}

// Read from the current remote values on every call, so a popup should not expect the number to
// stay the same between two openings.
int GamePopupHost::FreeRotateOpenGame() {
    return RemoteValues::Current().FreeRotateOpenGame();
}

// Asks the same function in the same way as the ad policy's isStreakUnlock hook, so popups and ads
// agree on the answer, also when no tutorial is alive.
bool GamePopupHost::IsStreakUnlock() {
    return StreakUnlocked(TutorialInGame::IsAlive() ? &TutorialInGame::Instance() : nullptr);
}

NextStepCondition GamePopupHost::CurPassCondition() {
    return TutorialInGame::IsAlive() ? TutorialInGame::Instance().CurPassCondition() : absent.CurPassCondition();
}

void GamePopupHost::CompleteStep(NextStepCondition condition) {
    if (TutorialInGame::IsAlive()) return TutorialInGame::Instance().CompleteStep(condition);
    absent.CompleteStep(condition);
}

bool GamePopupHost::CheckShowForceAd(bool isMatch) {
    return AdManager::IsAlive() ? AdManager::Instance().CheckShowForceAd(isMatch) : absent.CheckShowForceAd(isMatch);
}

// `callback` is moved in both branches, but the return makes sure that only one of them runs, so
// `absent` still receives it whole.
void GamePopupHost::ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) {
    if (AdManager::IsAlive()) return AdManager::Instance().ShowForceAd(adToShow, reason, std::move(callback));
    absent.ShowForceAd(adToShow, reason, std::move(callback));
}

// The success callback is handed over whole, as in ShowForceAd; this method never calls it itself,
// so any reward depends on the receiver.
void GamePopupHost::ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess,
                                      Brackle::Ads::AdSourceCalled source) {
    if (AdManager::IsAlive()) return AdManager::Instance().ShowRewardedVideo(std::move(onSuccess), source);
    absent.ShowRewardedVideo(std::move(onSuccess), source);
}

std::int64_t GamePopupHost::LastAdTimeStamp() {
    return AdManager::IsAlive() ? AdManager::Instance().LastAdTimeStamp() : absent.LastAdTimeStamp();
}

int GamePopupHost::TimeToShowRating() {
    return AdManager::IsAlive() ? AdManager::Instance().TimeToShowRating() : absent.TimeToShowRating();
}

// The event is logged through the analytics manager, so without one it goes to `absent` and is not
// kept for later here.
void GamePopupHost::LogOutOfRotateClick() {
    if (AnalyticManager::IsAlive()) return AnalyticManager::Instance().LogOutOfRotateClick();
    absent.LogOutOfRotateClick();
}

}  // namespace Brackle::Quillory::Main
