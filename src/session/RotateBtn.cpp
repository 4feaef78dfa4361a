/*
 * Keeps a piece's rotation badge in step with the controller and runs its two animations, the
 * reward pulse and the looping hint. Start connects to the controller and the user data: new
 * totals go through RotateUpdate, which redraws the whole badge, while landed rewards go to
 * PlayFXRotate, which adds to the number already shown. The hint tweens are built paused, then
 * started or rewound by PlayTutRotate. Both animations drive the same mask image.
 */
#include "session/RotateBtn.h"

#include "data/UserDataManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "session/DisplayRotate.h"
#include "session/InGameState.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::TweenManager;
namespace TS = Brackle::Engine::TweenShortcuts;

// The view references still point at the source's views until OnCloned remaps them. Connections,
// tweens and the resting height start out empty, and the copy gets its own in Start.
RotateBtn::RotateBtn(const RotateBtn& o)
    : Component(o), side(o.side), settings(o.settings), button(o.button), imgButton(o.imgButton), imgBG(o.imgBG),
      imgMask(o.imgMask), txtAmount(o.txtAmount), rectSize(o.rectSize), doneParticle(o.doneParticle), links(o.links),
      isActive(o.isActive) {}

void RotateBtn::OnCloned(const Brackle::Engine::CloneMap& map) {
    button = map.Remap(button);
    imgButton = map.Remap(imgButton);
    imgBG = map.Remap(imgBG);
    imgMask = map.Remap(imgMask);
    txtAmount = map.Remap(txtAmount);
    rectSize = map.Remap(rectSize);
    doneParticle = map.Remap(doneParticle);
}

void RotateBtn::Start() {
    InGameState* controller = links ? links->controller.Get() : nullptr;
    // The Connected test keeps a repeated Start from subscribing twice. Without a controller
    // nothing is connected, but the hint is still prepared below.
    if (controller && !onRotate.Connected()) {
        InGameState& game = *controller;
        onRotate = game.onRotate.Connect([this](int total) { RotateUpdate(total); });
        onEffect = game.onRotateEffectAdd.Connect([this](int amount) { PlayFXRotate(amount); });
        onImmediate = UserDataManager::Instance().OnChangeRotateImmediate.Connect([this] { OnChangeRotateImmediate(); });
        // Fills the badge at once instead of waiting for the first signal.
        OnChangeRotateImmediate();
    }
    // Must be read before the hint is built, because the hint's end height is calculated from it.
    restY = transform()->anchoredPosition.y;
    PrepareTutTweens();
}

// The connected lambdas capture this and the tweens hold raw pointers to the views, so none may
// outlive the button.
void RotateBtn::OnDestroy() {
    onRotate.Disconnect();
    onEffect.Disconnect();
    onImmediate.Disconnect();
    tutMove.Kill();
    tutMask.Kill();
    KillPulse(false);
}

// Builds the looping bob and mask fade and leaves them paused. Killing the old pair first makes a
// second call harmless, and switching auto-kill off lets the same tweens be rewound and played
// again. With a resting height of 10 and an offset of 6, the bob heads for 16.
void RotateBtn::PrepareTutTweens() {
    tutMove.Kill();
    tutMask.Kill();
    auto& m = TweenManager::Shared();
    auto* t = transform();
    tutMove = m.To([t] { return t->anchoredPosition.y; }, [t](float y) { t->anchoredPosition.y = y; }, restY + settings.offsetYPos,
                   settings.durationTutRotate)
                  .SetTarget(t)
                  .SetLoops(-1)
                  .SetAutoKill(false);
    if (settings.easeTutRotate) tutMove.SetEase(settings.easeTutRotate);
    tutMove.Pause();
    if (auto* mask = imgMask.Get()) {
        tutMask = TS::DOFade(m, *mask, settings.maxAlphaTutRotate, settings.durationTutRotate).SetLoops(-1).SetAutoKill(false);
        if (settings.easeTutRotate) tutMask.SetEase(settings.easeTutRotate);
        tutMask.Pause();
    }
}

// The minus sign takes room too, so negative amounts shrink one digit earlier: 99 and -9 get 32,
// 100 and -10 get 24, 1000 and -100 get 19.
int RotateBtn::BadgeFontSize(int amount) {
    if (amount > 999 || amount < -99) return 19;
    if (amount > 99 || amount < -9) return 24;
    return 32;
}

void RotateBtn::RotateUpdate(int amount) {
    // During a playback the badge shows the endless mark, sized as a one-digit amount.
    const bool unlimited = RotationsUnlimited();
    const bool wide = !unlimited && amount > 99;
    // Zero and negative totals both look spent.
    const bool spent = !unlimited && amount < 1;
    if (auto* badge = rectSize.Get()) badge->SetSize({wide ? WIDE_BADGE_WIDTH : BADGE_WIDTH, BADGE_HEIGHT});
    if (auto* bg = imgBG.Get()) bg->SetSprite(spent ? settings.sprBGDeactive : settings.sprBGActive);
    if (auto* text = txtAmount.Get()) {
        amountText = RotationAmountText(amount);
        if (text->text != amountText) text->SetText(amountText);
        text->fontSize = unlimited ? BadgeFontSize(0) : BadgeFontSize(amount);
        text->color = spent ? settings.txtDeactiveColor : settings.txtActiveColor;
    }
}

void RotateBtn::OnChangeRotateImmediate() {
    if (InGameState* game = links ? links->controller.Get() : nullptr) RotateUpdate(game->RotateAmountTotal());
}

void RotateBtn::SetActive(bool value) {
    isActive = value;
    if (auto* b = button.Get()) b->interactable = value;
    // Drawn with the theme's grey material while the piece cannot turn.
    if (auto* img = imgButton.Get()) img->greyed = !value;
}

void RotateBtn::AddListener(std::function<void()> action) {
    if (auto* b = button.Get()) b->onClick.Subscribe(std::move(action));
}

void RotateBtn::ShowOutOfRotate() {
    if (ISessionScreens* screens = links ? links->screens.Get() : nullptr) screens->ShowOutOfRotate(Position(), side);
}

Brackle::Engine::Vector3 RotateBtn::Position() const { return transform()->Position(); }

// Reads the number back from the text, so it includes rewards already added by PlayFXRotate.
int RotateBtn::ShownAmount() const {
    const auto* text = txtAmount.Get();
    return text ? ParseShownAmount(text->text) : 0;
}

// With complete set, the tweens jump to their end state; without it they stop where they are.
void RotateBtn::KillPulse(bool complete) {
    pulse.Kill(complete);
    flash.Kill(complete);
}

void RotateBtn::PlayFXRotate(int inRotate) {
    if (auto* fx = doneParticle.Get()) fx->Stop();
    // The sum starts from the shown number, not the controller's total, so rewards landing one
    // after another count up visibly: 3 shown, then 2 and 1 landing, gives 5 and then 6. The next
    // RotateUpdate replaces it with the real total.
    const int start = ShownAmount();
    // Finishes a pulse still running, so that overlapping rewards do not animate the same scale
    // and alpha together.
    KillPulse(true);
    auto& m = TweenManager::Shared();
    if (auto* bg = imgBG.Get()) {
        auto* t = bg->transform();
        t->localScale = {1, 1, 1};
        auto grow = TS::DOScale(m, *t, settings.endScale, settings.scaleDuration);
        if (settings.scaleCurve) grow.SetEase(settings.scaleCurve);
        // The pulse settles back to rest, so later pulses start from the same size.
        auto settle = TS::DOScale(m, *t, 1.0f, settings.scaleDuration).SetEase(Brackle::Engine::Ease::OutQuad);
        Brackle::Engine::ObjectRef<Brackle::Engine::ParticleEmitter> fxRef = doneParticle;
        auto seq = m.CreateSequence();
        // The particles burst at the peak, between growing and settling.
        seq.Append(grow).AppendCallback([fxRef] {
               if (auto* fx = fxRef.Get()) fx->Play();
           })
            .Append(settle)
            .SetTarget(t);
        pulse = seq;
    } else if (auto* fx = doneParticle.Get()) {
        // With no background there is no pulse to time the burst by, so it plays immediately.
        fx->Play();
    }
    if (auto* text = txtAmount.Get()) text->SetText(RotationAmountText(start + inRotate));
    if (auto* mask = imgMask.Get()) {
        auto up = TS::DOFade(m, *mask, settings.maxAlphaTutRotate, settings.scaleDuration);
        if (settings.scaleCurve) up.SetEase(settings.scaleCurve);
        auto down = TS::DOFade(m, *mask, 0.0f, settings.scaleDuration);
        auto seq = m.CreateSequence();
        // Fading in and out takes two scale durations, the same length as the pulse.
        seq.Append(up).Append(down).SetTarget(mask);
        flash = seq;
    }
}

bool RotateBtn::IsTutRotatePlaying() const { return tutMove.IsPlaying(); }

void RotateBtn::PlayTutRotate(bool isPlay) {
    // Rebuilds the hint if its tweens were killed or never made.
    if (!tutMove.IsActive()) PrepareTutTweens();
    if (isPlay) {
        tutMove.Play();
        tutMask.Play();
        return;
    }
    // Rewinding returns the button and mask to where the hint began; a mere pause would leave them
    // stuck partway.
    tutMove.Rewind();
    tutMask.Rewind();
}

}  // namespace Brackle::Quillory::Main
