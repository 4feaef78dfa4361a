#pragma once
// The tutorial-complete popup: plays its clip once open, then shows its text and lets the
// background close it.
#include <string>

#include "platform/engine/Animation.h"
#include "platform/engine/CanvasGroup.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Quillory::Main {

class TutorialPopup : public AnimPopupBase {
public:
    Brackle::Engine::ObjectRef<Brackle::Engine::Animation> animPopup;
    std::string animClip = "TutorialComplete";
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objText;
    Brackle::Engine::ObjectRef<Brackle::Engine::CanvasGroup> canvasGroupContent;

    void ShowPopup() override;
    void ClosePopup() override;
};

}  // namespace Brackle::Quillory::Main
