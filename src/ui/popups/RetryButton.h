#pragma once
// A restart button: restarts the game (after a forced ad when one is due).
#include "platform/engine/Component.h"
#include "ui/popups/PopupHostHolder.h"

namespace Brackle::Quillory::Main {

class RetryButton : public Brackle::Engine::Component, public PopupHostHolder {
public:
    void Awake() override;
    void ShowForceAd();
};

}  // namespace Brackle::Quillory::Main
