#pragma once
// The combo and streak banner: a queue of requests played one after the other, and the table
// that picks the streak sound.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Tween.h"
#include "sound/SoundInfoType.h"

namespace Brackle::Engine {
class CanvasGroup;
class Text;
}

namespace Brackle::Quillory::Main {

enum class ScoreType : std::int32_t { MATCH = 0, STREAK = 1, COMBO = 2 };

struct AnimValue {
    ScoreType scoreType = ScoreType::MATCH;
    std::int32_t multiplier = 0;
    std::int32_t score = 0;
};

class BonusInfo : public Brackle::Singleton::MonoSingleton<BonusInfo> {
public:
    Brackle::Engine::Text* txtCombo = nullptr;
    Brackle::Engine::Text* txtStreak = nullptr;
    Brackle::Engine::CanvasGroup* parentContent = nullptr;
    float deltaPosY = 100;
    float punchScaleDuration = 0.3f;
    float deltaTimeFadeIn = 0.05f;
    float delayFirstTime = 1;
    float desScaleValue = 0.2f;
    float delayFadeOut = 0.5f;
    float fadeOutDuration = 0.3f;
    std::shared_ptr<const Brackle::Engine::AnimationCurve> scaleCurve;  // null: linear
    Brackle::Engine::Vector3 localPos;
    bool isPlayingAnim = false;
    std::deque<AnimValue> tweensValue;
    std::string comboText = "<sprite=10> <sprite=11>";
    std::string streakText = "<sprite=22> <sprite=23>";
    std::string str;

    void PlayBonus(ScoreType scoreType, int multiply);
    void RestartGame();
    static void PlayStreakSound(int multiply);
    // The streak sound for a multiplier (2 → STREAK ... 6 and anything else → STREAK5).
    static SoundInfoType StreakSoundFor(int multiply);
    // The banner text for a combo or streak of `multiply` (see the sprite sheet layout).
    static void BuildBonusString(std::string& out, ScoreType type, int multiply, const std::string& comboText,
                                 const std::string& streakText);

    void Start() override;
    void OnDestroy() override;

private:
    void Play(ScoreType type, int multiply, float startDelay);
    void OnBannerDone();
    void KillTweens();
    bool started = false;
    std::vector<Brackle::Engine::Tween> tweens;
};

}  // namespace Brackle::Quillory::Main
