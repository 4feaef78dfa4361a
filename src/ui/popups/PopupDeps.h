#pragma once
// Everything the popups ask of the rest of the game (session controller, score, star box,
// themes, sound, profile, saved game, ad policy, tutorial), in one place. Each call goes to
// the real manager; a test may replace any of them through Overrides.
#include <functional>
#include <string>

#include "ads/framework/AdTypes.h"
#include "core/NextStepCondition.h"

namespace Brackle::Quillory::Main::PopupDeps {

enum class Sound { BACK_SFX, NEW_BEST };

// Session controller.
bool IsDrag();
void WaitToRestartGame(bool isReset);
void SetupNewMatch(bool isReset);
void SetShowAdOnPause(bool on);
// Score manager.
int HighScore();
int Score();
bool IsShowNewBest();
// Star box.
bool CanOpenBox();
void OpenStarBox();
// Themes: the picture of the tile configuration at `index` (creature value index + 1); empty
// when unknown.
std::string TileIcon(int index);
// Sound.
void PlaySound(Sound sound);
void SfxSetting();
void VibrateSetting();
bool IsSfxOn();
bool IsVibrateOn();
// Profile.
bool IsRated();
int GameoverCount();
void IncreaseGameover();
void Rated();
void RotateChangeAmount(int amount, bool isNeedToShowAnim);
// Saved game: the unfinished game is abandoned.
void ClearSavedGame();
// Remote values.
int FreeRotateOpenGame();
// Tutorial.
bool IsStreakUnlock();
NextStepCondition CurPassCondition();
void CompleteStep(NextStepCondition condition);
// Ad policy.
bool CheckShowForceAd(bool isMatch);
void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback);
void ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess,
                       Brackle::Ads::AdSourceCalled source);
int LastAdTimeStamp();
int TimeToShowRating();
// Analytics.
void LogOutOfRotateClick();

// Replacements for tests; an empty member leaves the real call in place.
struct Overrides {
    std::function<bool()> isDrag;
    std::function<void(bool)> waitToRestartGame;
    std::function<void(bool)> setupNewMatch;
    std::function<void(bool)> setShowAdOnPause;
    std::function<int()> highScore, score;
    std::function<bool()> isShowNewBest;
    std::function<bool()> canOpenBox;
    std::function<void()> openStarBox;
    std::function<std::string(int)> tileIcon;
    std::function<void(Sound)> playSound;
    std::function<void()> sfxSetting, vibrateSetting;
    std::function<bool()> isSfxOn, isVibrateOn;
    std::function<bool()> isRated;
    std::function<int()> gameoverCount;
    std::function<void()> increaseGameover, rated;
    std::function<void(int, bool)> rotateChangeAmount;
    std::function<void()> clearSavedGame;
    std::function<int()> freeRotateOpenGame;
    std::function<bool()> isStreakUnlock;
    std::function<NextStepCondition()> curPassCondition;
    std::function<void(NextStepCondition)> completeStep;
    std::function<bool(bool)> checkShowForceAd;
    std::function<void(int, const std::string&, std::function<void()>)> showForceAd;
    std::function<void(std::function<void(const Brackle::Ads::AdInfo&)>, Brackle::Ads::AdSourceCalled)>
        showRewardedVideo;
    std::function<int()> lastAdTimeStamp, timeToShowRating;
    std::function<void()> logOutOfRotateClick;
};
Overrides& TestOverrides();

}  // namespace Brackle::Quillory::Main::PopupDeps
