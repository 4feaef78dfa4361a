/*
 * Plays a reward's entrance as two separate tweens, one scaling the picture up from nothing and
 * one fading the amount in after a delay. Both handles are kept, so a replay or the object's
 * destruction stops them before they write to the views again.
 */
#include "session/ObjReward.h"

#include <string>
#include <utility>

#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/TweenShortcuts.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::TweenManager;
namespace TS = Brackle::Engine::TweenShortcuts;

void ObjReward::OnCloned(const Brackle::Engine::CloneMap& map) {
    imgIcon = map.Remap(imgIcon);
    txtAmount = map.Remap(txtAmount);
}

void ObjReward::OnDestroy() {
    grow.Kill();
    fade.Kill();
}

void ObjReward::SetupAndPlayEffect(RewardType rewardType, int amount) {
    const auto k = static_cast<std::size_t>(rewardType);
    auto& m = TweenManager::Shared();
    if (auto* icon = imgIcon.Get()) {
        // A kind beyond the end of sprReward leaves the sprite already set; a negative one becomes
        // a huge index and is kept out the same way.
        if (k < sprReward.size()) icon->SetSprite(sprReward[k]);
        auto* t = icon->transform();
        t->localScale = {0, 0, 1};
        grow.Kill();
        grow = TS::DOScale(m, *t, 1.0f, durationAnim).SetEase(Brackle::Engine::Ease::OutBack);
    }
    if (auto* text = txtAmount.Get()) {
        // Appended rather than "x" + to_string: GCC 12 at -O3 sees a false overlap there (-Wrestrict).
        std::string label = "x";
        label += std::to_string(amount);
        text->SetText(std::move(label));
        text->color.a = 0;
        fade.Kill();
        fade = TS::DOFade(m, *text, 1.0f, durationAnim).SetDelay(delayAnim);
    }
}

}  // namespace Brackle::Quillory::Main
