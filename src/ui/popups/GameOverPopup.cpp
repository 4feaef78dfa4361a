// Game over: offers the new-best popup or the star box once open; closing starts the next
// game at once, under the closing popup.
#include "ui/popups/GameOverPopup.h"

#include <string>

#include "common/Helper.h"
#include "ui/popups/NewbestPU.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void GameOverPopup::SetupUI(bool isHighscore, int score) {
    if (trophy) trophy->SetActive(isHighscore);
    if (txtScoreInfo) txtScoreInfo->gameObject()->SetActive(isHighscore);
    if (txtNormalScoreInfo) txtNormalScoreInfo->gameObject()->SetActive(!isHighscore);
    if (txtScore) txtScore->SetText(std::to_string(score));
}

void GameOverPopup::ShowPopup() {
    onShowPopup.Add([this] { OnOpened(); });
    AnimPopupBase::ShowPopup();
}

void GameOverPopup::OnOpened() {
    if (Host().IsShowNewBest()) {
        if (auto* nb = PopupManager::Instance().ShowPopup<NewbestPU>(PUType::NEW_BEST)) nb->RealShowPopup();
    } else if (Host().CanOpenBox()) {
        Host().OpenStarBox();
    }
}

void GameOverPopup::ClosePopup() { Close(true); }

void GameOverPopup::CloseForRetry() { Close(false); }

void GameOverPopup::Close(bool withAdStep) {
    // A second close (a button and the back key in one frame) must not start another game.
    if (!isNowActive) return;
    if (withAdStep) onCloseEvent.Add([this] { AdStep(); });
    Host().WaitToRestartGame(false);
    AnimPopupBase::ClosePopup();
    if (Host().IsRated()) return;
    Host().IncreaseGameover();
    const int count = Host().GameoverCount();
    const std::int64_t sinceAd = Helper::GetTimestampSecond() - Host().LastAdTimeStamp();
    if (count > 0 && count % RATING_EVERY_GAMEOVERS == 0 && sinceAd >= Host().TimeToShowRating())
        PopupManager::Instance().ShowPopup(PUType::RATING_GAME);
}

void GameOverPopup::AdStep() {
    if (Host().CheckShowForceAd(false)) Host().ShowForceAd(1, "GameOver", {});
}

}  // namespace Brackle::Quillory::Main
