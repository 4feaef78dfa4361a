/*
 * Plays combo and streak banners one at a time over a single content group. A request either
 * starts at once or, while another banner runs, waits in a queue; the end of each fade-out pulls
 * the next one. Every banner is a set of overlapping tweens (fade in, shrink, then rise and fade
 * out) timed from one start delay, and starting a banner kills the previous set.
 */
#include "ui/effects/BonusInfo.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "sound/SoundManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
namespace TS = Brackle::Engine::TweenShortcuts;

namespace {
void AppendSprite(std::string& out, int index) {
    out += "<sprite=";
    out += std::to_string(index);
    out += '>';
}
}  // namespace

// The Main:: qualifier selects the free function; an unqualified call would find this member again
// and recurse without end.
SoundInfoType BonusInfo::StreakSoundFor(int multiply) { return Main::StreakSoundFor(multiply); }

void BonusInfo::PlayStreakSound(int multiply) {
    PlaySound(StreakSoundFor(multiply));
}

void BonusInfo::BuildBonusString(std::string& out, ScoreType type, int multiply, const std::string& combo,
                                 const std::string& streak) {
    out.clear();
    const bool isCombo = type == ScoreType::COMBO;
    out += isCombo ? combo : streak;
    // Streak digits sit 12 sprites after the combo digits. Multiplier 12 gives sprites 1 and 2 for
    // a combo, 13 and 14 for a streak; below 10 the tens sprite is left out.
    const int offset = isCombo ? 0 : 12;
    if (multiply > 9) AppendSprite(out, offset + multiply / 10);
    AppendSprite(out, offset + multiply % 10);
}

void BonusInfo::Start() {
    // Runs once, so the engine's own call after an early PlayBonus cannot record a mid-animation
    // position as the resting place.
    if (started) return;
    started = true;
    if (!parentContent) return;
    localPos = parentContent->transform()->LocalPosition();
    parentContent->alpha = 0;
}

void BonusInfo::KillTweens() {
    for (auto& t : tweens) t.Kill();
    tweens.clear();
}

void BonusInfo::PlayBonus(ScoreType scoreType, int multiply) {
    Start();  // a request before the first frame still starts from the captured place
    if (isPlayingAnim) {
        tweensValue.push_back(AnimValue{scoreType, multiply, 0});
        return;
    }
    isPlayingAnim = true;
    Play(scoreType, multiply, delayFirstTime);
}

void BonusInfo::Play(ScoreType type, int multiply, float d) {
    KillTweens();
    // With nothing to show, the request counts as finished, so the queue still advances.
    if (!parentContent) {
        OnBannerDone();
        return;
    }
    RectTransform& content = *parentContent->transform();
    // The previous banner ended deltaPosY higher and transparent, so place and opacity are reset
    // first.
    content.SetLocalPosition(localPos);
    parentContent->alpha = 0;
    if (txtCombo) txtCombo->gameObject()->SetActive(type == ScoreType::COMBO);
    if (txtStreak) txtStreak->gameObject()->SetActive(type == ScoreType::STREAK);
    if (type != ScoreType::MATCH) {
        BuildBonusString(str, type, multiply, comboText, streakText);
        if (Text* t = type == ScoreType::COMBO ? txtCombo : txtStreak) t->SetText(str);
    }
    const float big = 1 + desScaleValue;
    content.localScale = Vector3{big, big, big};

    TweenManager& m = TweenManager::Shared();
    tweens.push_back(TS::DOFade(m, *parentContent, 1.0f, deltaTimeFadeIn).SetDelay(d));
    if (type != ScoreType::MATCH)
        tweens.push_back(m.DelayedCall(d, [type, multiply] {
            if (type == ScoreType::STREAK) PlayStreakSound(multiply);
            else if (SoundManager::IsAlive()) SoundManager::Instance().PlaySoundByTypeName(SoundInfoType::COMBO);
        }));
    auto scale = TS::DOScale(m, content, 1.0f, punchScaleDuration).SetDelay(d);
    if (scaleCurve) scale.SetEase(scaleCurve);
    else scale.SetEase(Ease::Linear);
    tweens.push_back(scale);
    // With the default settings a first banner (d = 1) starts leaving at 1.8 s and ends at 2.1 s;
    // a queued one (d = 0) at 0.8 s and 1.1 s.
    const float outStart = d + punchScaleDuration + delayFadeOut;
    tweens.push_back(TS::DOLocalMoveY(m, content, localPos.y + deltaPosY, fadeOutDuration).SetDelay(outStart));
    tweens.push_back(TS::DOFade(m, *parentContent, 0.0f, fadeOutDuration).SetDelay(outStart).OnComplete([this] {
        OnBannerDone();
    }));
}

void BonusInfo::OnBannerDone() {
    if (tweensValue.empty()) {
        isPlayingAnim = false;
        return;
    }
    // Copied, because pop_front destroys the element.
    const AnimValue next = tweensValue.front();
    tweensValue.pop_front();
    Play(next.scoreType, next.multiplier, 0.0f);
}

void BonusInfo::RestartGame() {
    // A banner still on screen plays out; a new request takes over its tweens.
    if (parentContent) parentContent->transform()->SetLocalPosition(localPos);
    tweensValue.clear();
    isPlayingAnim = false;
}

void BonusInfo::OnDestroy() {
    KillTweens();
    MonoSingleton::OnDestroy();
}

}  // namespace Brackle::Quillory::Main
