#pragma once
// The answers of a game with none of the managers loaded: queries give neutral answers and
// commands do nothing (logged where a lost command would matter). What a popup handed no host
// talks to, and what the real host falls back on for a manager that is absent.
#include <memory>

#include "core/CoreLinks.h"
#include "data/remote/RemoteValues.h"
#include "ui/popups/IPopupHost.h"

namespace Brackle::Quillory::Main {

class NoPopupHost final : public IPopupHost {
public:
    // One shared instance, for holders that were handed no host.
    static const std::shared_ptr<IPopupHost>& Shared();

    bool IsDrag() override { return false; }
    void WaitToRestartGame(bool isReset) override;
    void SetupNewMatch(bool isReset) override;
    void SetShowAdOnPause(bool) override {}
    int HighScore() override { return 0; }
    int Score() override { return 0; }
    bool IsShowNewBest() override { return false; }
    bool CanOpenBox() override { return false; }
    void OpenStarBox() override;
    std::string TileIcon(int) override { return {}; }
    void PlaySound(Sound) override {}
    void SfxSetting() override {}
    void VibrateSetting() override {}
    // Without a sound manager nothing is muted.
    bool IsSfxOn() override { return true; }
    bool IsVibrateOn() override { return true; }
    bool IsRated() override { return false; }
    int GameoverCount() override { return 0; }
    void IncreaseGameover() override {}
    void Rated() override {}
    void RotateChangeAmount(int amount, bool isNeedToShowAnim) override;
    void ClearSavedGame() override {}
    // The built-in remote value, for a scene without the remote configuration.
    int FreeRotateOpenGame() override { return RemoteValues::BuiltIn().FreeRotateOpenGame(); }
    // Without a tutorial nothing is locked and no step waits.
    bool IsStreakUnlock() override { return StreakUnlocked(nullptr); }
    NextStepCondition CurPassCondition() override { return NextStepCondition::NONE; }
    void CompleteStep(NextStepCondition) override {}
    bool CheckShowForceAd(bool) override { return false; }
    // No ad plays, so what was to follow it follows at once.
    void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) override;
    void ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess,
                           Brackle::Ads::AdSourceCalled source) override;
    std::int64_t LastAdTimeStamp() override { return 0; }
    int TimeToShowRating() override { return 0; }
    void LogOutOfRotateClick() override {}
};

}  // namespace Brackle::Quillory::Main
