#pragma once
// The game-over popup: the final score; opening offers the new-best popup or the star box;
// closing starts the next game, may ask for a rating and may show a forced ad.
#include "platform/engine/Text.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Quillory::Main {

class GameOverPopup : public AnimPopupBase {
public:
    // The rating prompt is offered on every this-many-th closed game-over popup.
    static constexpr int RATING_EVERY_GAMEOVERS = 3;

    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtScore, txtScoreInfo, txtNormalScoreInfo;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> trophy;

    void SetupUI(bool isHighscore, int score);
    void ShowPopup() override;
    void ClosePopup() override;
    // The retry button's close, once its own ad check has run: as a close, without the
    // game-over ad (the retry asked for its "Reset" ad instead).
    void CloseForRetry();
    // The result line and the replay link to the platform's sharing.
    void Share() { Host().ShareResult(); }

private:
    void Close(bool withAdStep);
    void OnOpened();
    void AdStep();
};

}  // namespace Brackle::Quillory::Main
