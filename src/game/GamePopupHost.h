#pragma once
// The popups' host in the game: each call goes to the manager in the loaded scenes. A manager
// that is absent (a scene being torn down, a test scene without it) gets NoPopupHost's answer.
#include "ui/popups/IPopupHost.h"
#include "ui/popups/NoPopupHost.h"

namespace Brackle::Quillory::Main {

class GamePopupHost final : public IPopupHost {
public:
    bool IsDrag() override;
    void WaitToRestartGame(bool isReset) override;
    void SetupNewMatch(bool isReset) override;
    void SetShowAdOnPause(bool on) override;
    int HighScore() override;
    void ShareResult() override;
    bool InDaily() override;
    std::string ToggleDaily() override;
    int Score() override;
    bool IsShowNewBest() override;
    bool CanOpenBox() override;
    void OpenStarBox() override;
    std::string TileIcon(int index) override;
    void PlaySound(Sound sound) override;
    void SfxSetting() override;
    void VibrateSetting() override;
    bool IsSfxOn() override;
    bool IsVibrateOn() override;
    bool IsRated() override;
    int GameoverCount() override;
    void IncreaseGameover() override;
    void Rated() override;
    void RotateChangeAmount(int amount, bool isNeedToShowAnim) override;
    void ClearSavedGame() override;
    int FreeRotateOpenGame() override;
    bool IsStreakUnlock() override;
    NextStepCondition CurPassCondition() override;
    void CompleteStep(NextStepCondition condition) override;
    bool CheckShowForceAd(bool isMatch) override;
    void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) override;
    void ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess,
                           Brackle::Ads::AdSourceCalled source) override;
    std::int64_t LastAdTimeStamp() override;
    int TimeToShowRating() override;
    void LogOutOfRotateClick() override;

private:
    NoPopupHost absent;
};

}  // namespace Brackle::Quillory::Main
