/*
 * Shows the player's sound and vibration settings and passes each click on to the host, the popup
 * manager or a web link. The popup holds no setting itself: a click changes the host's value, and
 * a refresh then reads it back to switch the pictures.
 */
#pragma once
// The settings popup: sound and vibration toggles, restart, guide, rating and web links.
#include <string>

#include "platform/engine/Text.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Quillory::Main {

class PausePopup : public AnimPopupBase {
public:
    static constexpr const char* VERSION_PREFIX = "Version ";
    // Toast text for a restart asked for before the streak is unlocked.
    static constexpr const char* RESET_REFUSED = "Complete tutorial first";

    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtVersion;
    // On and off pictures, switched as pairs.
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objSoundOn, objSoundOff, objVibrateOn, objVibrateOff;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> iOSBottomButtons, androidBottomButtons;

    void Start() override;
    void ShowPopup() override;

    void OnClickReset();
    void OnClickGuide();
    void OnClickSfx();
    void OnClickVibrate();
    void ShowRatingPopup();
    void Policy();
    void TermofUse();
    void OnClickRecommendedApp();

    void RefreshSoundToggle();
    void RefreshVibrateToggle();
};

}  // namespace Brackle::Quillory::Main
