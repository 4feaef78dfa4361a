#pragma once
// The side menu the pause button opens: its panel slides in from the left.
#include "platform/engine/MathTypes.h"
#include "platform/engine/Text.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Quillory::Main {

class MenuPU : public AnimPopupBase {
public:
    // The panel hides this far beyond its own width to the left.
    static constexpr float SLIDE_EXTRA = 55.0f;
    static constexpr const char* LEADERBOARD_TOAST = "Coming Soon";

    Brackle::Engine::Vector3 inPos{};
    Brackle::Engine::Vector3 outPos{};
    bool isGetPos = false;

    void OnEnable() override;
    void ShowPopup() override;
    void ClosePopup() override;

    void OnClickLeaderBoard();
    void OnClickSettings();
    void OnClickDaily();

    // Reads "Daily", or "My game" while the daily is on the screen.
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> dailyLabel;

private:
    void CapturePositions();
};

}  // namespace Brackle::Quillory::Main
