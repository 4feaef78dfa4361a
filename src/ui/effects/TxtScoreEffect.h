/*
 * Declares the pooled score text with its authored timing, easing and colours. SetupAndPlay can be
 * called again on a running text, as it first kills the tweens held here; OnDisable kills them
 * too.
 */
#pragma once
// The rising "+N" text that marks a move's score.
#include <cstdint>
#include <vector>

#include "common/PoolElem.h"
#include "platform/engine/Backend.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class Text;
class CanvasGroup;
}

namespace Brackle::Quillory::Main {

class TxtScoreEffect : public PoolElem {
public:
    TxtScoreEffect() = default;
    TxtScoreEffect(const TxtScoreEffect& o);

    Brackle::Engine::Text* txtScoreInfo = nullptr;
    Brackle::Engine::CanvasGroup* canvasGroup = nullptr;
    float durationFirst = 0.6f;
    float startingScale = 4;
    Brackle::Engine::Ease scaleEase = Brackle::Engine::Ease::OutCubic;
    float yDeltaPos = 50;
    Brackle::Engine::Ease moveEase = Brackle::Engine::Ease::InBack;
    // Wait between the end of the first phase and the start of the second, not before the first.
    float delay = 1;
    float durationSecond = 0.8f;
    Brackle::Engine::Color colorIsNotStreak{1, 1, 1, 1};
    Brackle::Engine::Color colorIsStreak{1, 0.878f, 0.4f, 1};
    std::int32_t score = 0;

    void SetupAndPlay(int inScore, bool isStreak);
    void OnCloned(const Brackle::Engine::CloneMap& map) override;
    void OnDisable() override;

private:
    void KillTweens();
    // Handles of the current run, kept because their targets and callbacks refer to this object.
    std::vector<Brackle::Engine::Tween> tweens;
};

}  // namespace Brackle::Quillory::Main
