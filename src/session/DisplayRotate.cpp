/*
 * Keeps a text in step with the game's rotation total and animates it when rewarded rotations
 * land. Start subscribes to the controller and the profile; totals go straight to the text through
 * RotateUpdate, while rewards run a tween in PlayFXRotate. Both paths write through Show, and the
 * text itself is read back as the number a count-up starts from.
 */
#include "session/DisplayRotate.h"

#include <algorithm>
#include <charconv>

#include "data/MatchRecorder.h"
#include "data/UserDataManager.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "session/InGameState.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::TweenManager;
namespace TS = Brackle::Engine::TweenShortcuts;

// Leaves out the connections and the running count-up, so a copy begins unsubscribed and its own
// Start connects it.
DisplayRotate::DisplayRotate(const DisplayRotate& o)
    : Component(o), txtAmount(o.txtAmount), txtActiveColor(o.txtActiveColor), txtDeactiveColor(o.txtDeactiveColor),
      doneParticle(o.doneParticle), IncreaseFxconfig(o.IncreaseFxconfig), links(o.links) {}

void DisplayRotate::OnCloned(const Brackle::Engine::CloneMap& map) {
    txtAmount = map.Remap(txtAmount);
    doneParticle = map.Remap(doneParticle);
}

void DisplayRotate::Start() {
    InGameState* controller = links ? links->controller.Get() : nullptr;
    // onRotate doubles as the mark that the subscriptions exist, so a repeated Start adds none.
    if (controller && !onRotate.Connected()) {
        InGameState& game = *controller;
        onRotate = game.onRotate.Connect([this](int total) { RotateUpdate(total); });
        onEffect = game.onRotateEffectAdd.Connect([this](int amount) { PlayFXRotate(amount); });
        onImmediate = UserDataManager::Instance().OnChangeRotateImmediate.Connect([this] { OnChangeRotateImmediate(); });
        // The events report only later changes, so the current total is fetched once here.
        OnChangeRotateImmediate();
    }
}

void DisplayRotate::OnDestroy() {
    // The handlers capture a bare this, so they must be gone before the component is.
    onRotate.Disconnect();
    onEffect.Disconnect();
    onImmediate.Disconnect();
    countUp.Kill();
}

void DisplayRotate::Show(int amount) {
    if (auto* text = txtAmount.Get()) {
        amountText = RotationAmountText(amount);
        if (text->text != amountText) text->SetText(amountText);
    }
}

void DisplayRotate::RotateUpdate(int amount) {
    // Ended before Show, so that whatever the count-up still writes is replaced by amount.
    if (countUp.IsActive()) countUp.Kill(true);
    Show(amount);
    if (auto* text = txtAmount.Get()) text->color = amount <= 0 ? txtDeactiveColor : txtActiveColor;
}

void DisplayRotate::OnChangeRotateImmediate() {
    if (InGameState* game = links ? links->controller.Get() : nullptr) RotateUpdate(game->RotateAmountTotal());
}

bool RotationsUnlimited() { return MatchRecorder::InMode(MatchMode::Playback); }

std::string RotationAmountText(int amount) { return RotationsUnlimited() ? UNLIMITED_ROTATIONS_TEXT : std::to_string(amount); }

int ParseShownAmount(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be a number in int range: "12" gives 12, while "12a", an empty text
    // and the endless mark give 0.
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

int DisplayRotate::ShownAmount() const {
    const auto* text = txtAmount.Get();
    return text ? ParseShownAmount(text->text) : 0;
}

void DisplayRotate::PlayFXRotate(int rotatedClaimed) {
    auto* text = txtAmount.Get();
    if (!text) return;
    const ButtonRotateAnimConfig& c = IncreaseFxconfig;
    const int start = ShownAmount();
    // A count-up still running is cut short: its rotations are counted on, not lost.
    const int end = (countUp.IsActive() ? countUpEnd : start) + rotatedClaimed;
    countUpEnd = end;
    // With the default timing, 3 rotations take 0.6 seconds, and 30 would take 6 but are capped at
    // 5.
    const float countDuration = std::clamp(c.minTimePerRotateAmountAnim * static_cast<float>(rotatedClaimed),
                                           c.minTimePerRotateAmountAnim, c.maxTimeRotateAnim);
    countUp.Kill();
    auto& m = TweenManager::Shared();
    auto* t = text->transform();
    Brackle::Engine::ObjectRef<DisplayRotate> self(this);
    auto seq = m.CreateSequence();
    seq.Append(TS::DOScale(m, *t, c.maxScaleBtnAnim, c.timeScaleBtnAnim))
        .Append(m.To(0.0f, 1.0f, countDuration,
                     [self, start, end](float k) {
                         // The cast drops the fraction, so from 5 to 8 halfway shows 6.
                         if (self) self->Show(start + static_cast<int>(k * static_cast<float>(end - start)));
                     })
                    .SetEase(c.EaseType))
        .AppendCallback([self, end] {
            if (!self) return;
            if (auto* fx = self->doneParticle.Get()) {
                fx->gameObject()->SetActive(true);
                fx->Play();
            }
            self->Show(end);
        })
        .Append(TS::DOScale(m, *t, 1.0f, c.timeScaleBtnAnim))
        .SetTarget(t);
    countUp = seq;
}

}  // namespace Brackle::Quillory::Main
