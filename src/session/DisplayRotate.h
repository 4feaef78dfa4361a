#pragma once
// A stand-alone counter of the rotation total, with a count-up animation for received
// rotations.
#include <string>

#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "session/SessionLinks.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class ParticleEmitter;
class Text;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main {

// Authored timing of the counter's arrival animation.
struct ButtonRotateAnimConfig {
    float maxScaleBtnAnim = 1.6f;
    float timeScaleBtnAnim = 0.5f;
    float minTimePerRotateAmountAnim = 0.2f;
    float maxTimeRotateAnim = 5.0f;
    Brackle::Engine::Ease EaseType = Brackle::Engine::Ease::InOutSine;
};

// The number a rotation text shows, 0 when it is not a whole number.
int ParseShownAmount(const std::string& text);

// What the rotation counter and the rotate buttons show during a playback: its allowance is
// not the recorded player's and fits no counter, so an endless mark stands for it. Written as
// the character itself: the page's fonts keep only the glyphs the sources spell out.
inline constexpr const char* UNLIMITED_ROTATIONS_TEXT = "∞";
// True while a playback runs, whose rotations never run out.
bool RotationsUnlimited();
// The text of a rotation amount: the number, or the endless mark during a playback.
std::string RotationAmountText(int amount);

class DisplayRotate : public Brackle::Engine::Component {
public:
    DisplayRotate() = default;
    DisplayRotate(const DisplayRotate& o);

    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtAmount;
    Brackle::Engine::Color txtActiveColor{1, 1, 1, 1};
    Brackle::Engine::Color txtDeactiveColor{0.82f, 0.83f, 0.87f, 1};
    Brackle::Engine::ObjectRef<Brackle::Engine::ParticleEmitter> doneParticle;
    ButtonRotateAnimConfig IncreaseFxconfig;
    // The screen's links: the controller whose rotation total this counter shows.
    SessionLinksPtr links;

    // Shows the total at once; a count-up still running ends first, so it cannot overwrite it.
    void RotateUpdate(int amount);
    void OnChangeRotateImmediate();
    // Counts up by the rotations of one landed reward, on from where a count-up still running
    // was heading.
    void PlayFXRotate(int rotatedClaimed);
    int ShownAmount() const;

    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Brackle::Engine::CloneMap& map) override;

private:
    void Show(int amount);
    std::string amountText;
    Brackle::Engine::ScopedConnection onRotate, onEffect, onImmediate;
    Brackle::Engine::Tween countUp;
    int countUpEnd = 0;
};

}  // namespace Brackle::Quillory::Main
