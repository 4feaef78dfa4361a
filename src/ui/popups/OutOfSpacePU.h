#pragma once
// The out-of-space banner: ends the match's bookkeeping, shows its text rising for 2.5 s and
// closes itself, which opens the game-over popup.
#include "ui/popups/PopupBase.h"

namespace Brackle::Quillory::Main {

class OutOfSpacePU : public PopupBase {
public:
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objText;
    float yStartPos = 0;
    bool isGetStartPos = false;
    float startDelay = 0.5f;
    float startFadeDuration = 0.5f;
    float animDuration = 1.0f;
    float fadeDuration = 0.5f;
    float delayFade = 0.5f;
    float delayTime = 1.0f;
    float yDeltaPos = 150.0f;

    void OnEnable() override;
    void ShowPopup() override;
    void ClosePopup() override;
};

}  // namespace Brackle::Quillory::Main
