#pragma once
// The popups the session opens, through the popup manager of the loaded scenes. The composition
// root puts one on the game screen and hands it to the session as its screens.
#include "platform/engine/Component.h"
#include "session/SessionLinks.h"

namespace Brackle::Quillory::Main {

class SessionScreens : public Brackle::Engine::Component, public ISessionScreens {
public:
    void ShowForceUpdate() override;
    void ShowOutOfSpace() override;
    void ShowLoadingAd(bool show) override;
    void ShowNewBest() override;
    void ShowOutOfRotate(Brackle::Engine::Vector3 from, Side side) override;
    void ShowToast(const std::string& text) override;
    void ShowStarBox(int rotate) override;
    [[nodiscard]] Brackle::Engine::ScopedConnection ConnectCloseAll(std::function<void()> action) override;
};

}  // namespace Brackle::Quillory::Main
