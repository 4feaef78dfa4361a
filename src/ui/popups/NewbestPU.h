#pragma once
// The new-best-score popup: grants rotation items when it opens, offers a doubled claim for a
// rewarded video, and offers the star box when it has closed.
#include <string>

#include "platform/engine/Animation.h"
#include "platform/engine/Text.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Quillory::Main {

class NewbestPU : public AnimPopupBase {
public:
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtScore, txtReward;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objBtn1, objBtn2, objBtnTut;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> explosionEffect;
    Brackle::Engine::ObjectRef<Brackle::Engine::Animation> startingAnim;
    std::string startingAnimClip = "NewBestStart";
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objBanner, objTrophy;
    float delayStart = 1.0f;
    float scaleDownTime = 0.45f;
    float delayObjs = 0.07f;
    int reward = 100;

    void ShowPopup() override;
    void RealShowPopup();
    void ClaimNormal();
    void ClaimDouble();
    void ClosePopup() override;

private:
    float StartingAnimLength() const;
    void OnFadedOut();
};

}  // namespace Brackle::Quillory::Main
