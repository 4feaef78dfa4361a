#pragma once
// Everything the popups and the game-screen buttons ask of the rest of the game (session
// controller, score, star box, themes, sound, profile, saved game, remote values, tutorial, ad
// policy, analytics). The composition root hands the real one in; tests hand in a recorder.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/framework/AdTypes.h"
#include "core/NextStepCondition.h"

namespace Brackle::Quillory::Main {

class IPopupHost {
public:
    enum class Sound { BACK_SFX, NEW_BEST };

    virtual ~IPopupHost() = default;

    // Session controller.
    virtual bool IsDrag() = 0;
    virtual void WaitToRestartGame(bool isReset) = 0;
    virtual void SetupNewMatch(bool isReset) = 0;
    virtual void SetShowAdOnPause(bool on) = 0;
    // Score manager.
    virtual int HighScore() = 0;
    virtual int Score() = 0;
    // The game over opens the new-best popup: a best was made and no popup celebrated it yet.
    virtual bool IsShowNewBest() = 0;
    // Shares the finished game's result line and replay link (nothing where there is none).
    virtual void ShareResult() {}
    // The daily challenge: whether it is the game on the screen, and the switch to it or back
    // to the player's own game (empty, or why it cannot switch now).
    virtual bool InDaily() { return false; }
    virtual std::string ToggleDaily() { return "the daily challenge is not available here"; }
    // Star box.
    virtual bool CanOpenBox() = 0;
    virtual void OpenStarBox() = 0;
    // Themes: the picture of the tile configuration at `index` (creature value index + 1);
    // empty when unknown.
    virtual std::string TileIcon(int index) = 0;
    // Sound.
    virtual void PlaySound(Sound sound) = 0;
    virtual void SfxSetting() = 0;
    virtual void VibrateSetting() = 0;
    virtual bool IsSfxOn() = 0;
    virtual bool IsVibrateOn() = 0;
    // Profile.
    virtual bool IsRated() = 0;
    virtual int GameoverCount() = 0;
    virtual void IncreaseGameover() = 0;
    virtual void Rated() = 0;
    virtual void RotateChangeAmount(int amount, bool isNeedToShowAnim) = 0;
    // Saved game: the unfinished game is abandoned.
    virtual void ClearSavedGame() = 0;
    // Remote values.
    virtual int FreeRotateOpenGame() = 0;
    // Tutorial.
    virtual bool IsStreakUnlock() = 0;
    virtual NextStepCondition CurPassCondition() = 0;
    virtual void CompleteStep(NextStepCondition condition) = 0;
    // Ad policy.
    virtual bool CheckShowForceAd(bool isMatch) = 0;
    virtual void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) = 0;
    virtual void ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess,
                                   Brackle::Ads::AdSourceCalled source) = 0;
    virtual std::int64_t LastAdTimeStamp() = 0;
    virtual int TimeToShowRating() = 0;
    // Analytics.
    virtual void LogOutOfRotateClick() = 0;
};

}  // namespace Brackle::Quillory::Main
