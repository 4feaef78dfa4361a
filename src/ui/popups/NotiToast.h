#pragma once
// Short messages shown one after another: each rises, fades and gives way to the next; the
// toast closes itself after the last one. Takes no input.
#include <string>
#include <vector>

#include "platform/engine/MathTypes.h"
#include "platform/engine/Text.h"
#include "ui/popups/PopupBase.h"

namespace Brackle::Quillory::Main {

class NotiToast : public PopupBase {
public:
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtNotiInfo;
    float animDuration = 1.0f;
    float fadeDuration = 0.5f;
    float delayFade = 0.5f;
    float delayTime = 1.0f;
    float yDeltaPos = 150.0f;
    bool isPlayingAnim = false;
    float yStartPos = 0;
    Brackle::Engine::Color startingColor{1, 1, 1, 1};
    bool isGetStartPos = false;
    std::vector<std::string> listNoti;

    void OnEnable() override;
    void ShowPopup() override;
    void SetText(const std::string& txtInfo);

private:
    void Play(const std::string& message);
    void NextMessage();
};

// Opens the toast and shows (or queues) `text`.
void ShowNotiToast(const std::string& text);

}  // namespace Brackle::Quillory::Main
