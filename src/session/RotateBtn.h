#pragma once
// The rotate button on each piece: shows the rotation total (badge, colours, active or spent
// background), takes clicks only while its piece may turn, pulses when received rotations land
// on it, and bobs as a hint for players who have not learned to rotate yet.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Tween.h"
#include "core/IRotateButton.h"
#include "session/SessionContent.h"
#include "session/SessionLinks.h"
#include "session/Side.h"

namespace Brackle::Engine {
class Button;
class Image;
class ParticleEmitter;
class RectTransform;
class Text;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main {

class RotateBtn : public Brackle::Engine::Component, public IRotateButton {
public:
    static constexpr float WIDE_BADGE_WIDTH = 70.0f;  // for amounts above 99
    static constexpr float BADGE_WIDTH = 50.0f;
    static constexpr float BADGE_HEIGHT = 47.0f;
    // The amount's font size, smaller for longer numbers so they stay inside the badge.
    static int BadgeFontSize(int amount);

    RotateBtn() = default;
    // Listeners and running animations are not copied.
    RotateBtn(const RotateBtn& o);

    Side side = Side::Middle;
    // Timings, curves, pictures and colours, as authored.
    RotateBtnContent settings;

    // ---- Views.
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> button;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgButton;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgBG;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgMask;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtAmount;
    Brackle::Engine::ObjectRef<Brackle::Engine::RectTransform> rectSize;  // the amount badge
    Brackle::Engine::ObjectRef<Brackle::Engine::ParticleEmitter> doneParticle;
    // Where the out-of-rotations offer opens; handed in by the composition root.
    SessionLinksPtr links;

    void RotateUpdate(int amount);
    void OnChangeRotateImmediate();
    void SetActive(bool isActive) override;
    void AddListener(std::function<void()> action) override;
    void ShowOutOfRotate() override;
    void PlayFXRotate(int inRotate);
    void PlayTutRotate(bool isPlay) override;
    Brackle::Engine::Vector3 Position() const override;

    // The amount shown now (what the text says).
    int ShownAmount() const;
    bool IsActive() const { return isActive; }
    bool IsTutRotatePlaying() const override;

    void Start() override;
    void OnDestroy() override;
    void OnCloned(const Brackle::Engine::CloneMap& map) override;

private:
    void PrepareTutTweens();
    void KillPulse(bool complete);
    std::string amountText;
    bool isActive = true;
    float restY = 0;
    // Held while the button lives; not copied with it.
    Brackle::Engine::ScopedConnection onRotate, onEffect, onImmediate;
    Brackle::Engine::Tween tutMove, tutMask, pulse, flash;
};

}  // namespace Brackle::Quillory::Main
