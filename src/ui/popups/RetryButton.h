#pragma once
// A restart button: restarts the game (after a forced ad when one is due).
#include <functional>

#include "platform/engine/Component.h"
#include "ui/popups/PopupHostHolder.h"

namespace Brackle::Quillory::Main {

class RetryButton : public Brackle::Engine::Component, public PopupHostHolder {
public:
    // What the restart is, when it is not the game screen's reset of a running game (the
    // game-over popup's button starts the next game of a game that has already ended).
    std::function<void()> restart;

    void Awake() override;
    void ShowForceAd();
};

}  // namespace Brackle::Quillory::Main
