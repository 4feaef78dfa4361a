#pragma once
// The notice that a rewarded video cannot be shown: no network, or no ad yet.
#include "platform/engine/Text.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Quillory::Main {

class AdErrorPopup : public AnimPopupBase {
public:
    static constexpr const char* TEXT_WITH_NETWORK = "Loading ad...";
    static constexpr const char* TEXT_NO_NETWORK = "No internet connection";

    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtNoti;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objIconNoNetwork, objIconNoAd;

    void ShowPopup() override;
};

}  // namespace Brackle::Quillory::Main
