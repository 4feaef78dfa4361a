/*
 * Keeps the star count and current box index, mirrors them in the views and saves changes to the
 * user data. Count changes pass through SetStarCount, which redraws the background, text and fill
 * bar and starts the pump once the box is paid for. A tap either opens the box or shows a toast
 * with the stars needed. The box index must be set before the count, because the views are drawn
 * against that box's need.
 */
#include "session/StarBoxManager.h"

#include "data/UserDataManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "sound/SoundManager.h"
#include "session/rules/StarBoxRules.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::TweenManager;
namespace TS = Brackle::Engine::TweenShortcuts;

void StarBoxManager::Awake() {
    if (!AwakeSingleton()) return;
    if (auto* b = btnBox.Get()) b->onClick.Subscribe([this] { OnClickBox(); });
}

void StarBoxManager::Start() {
    const UserDataModel& profile = UserDataManager::Instance().DataModel();
    SetCurStarBox(profile.curStarBox);
    // The rest position is taken before SetStarCount, which may start the pump clip and move the
    // box away from it.
    if (auto* anim = boxAnim.Get()) startAnimPos = anim->transform()->anchoredPosition;
    SetStarCount(profile.starCount);
}

void StarBoxManager::OnDestroy() {
    // The tween drives the progress bar, so it is ended before the object goes away.
    fillTween.Kill();
    MonoSingleton::OnDestroy();
}

int StarBoxManager::StarsNeed() const { return StarsNeeded(starBoxStarsNeed, curStarBox); }

bool StarBoxManager::CanOpenBox() const { return Main::CanOpenBox(starCount, starBoxStarsNeed, curStarBox); }

void StarBoxManager::SetCurStarBox(int value) { curStarBox = ClampStarBoxIndex(value, starBoxStarsNeed); }

// Redraws all views for the new count but does not save it; AddStar and OpenStarBox do that. With
// 3 stars and a need of 5 the text reads "3/5" and the closed look is shown, while 5 of 5 switches
// to the open look and the pump.
void StarBoxManager::SetStarCount(int value) {
    starCount = value;
    const int need = StarsNeed();
    if (value < need) {
        if (auto* bg = imgBG.Get()) bg->SetSprite(sprNotOpen);
        if (auto* anim = boxAnim.Get()) {
            auto* t = anim->transform();
            t->localScale = {1, 1, 1};
            t->localEulerAngles = {0, 0, 0};
        }
    } else {
        if (auto* bg = imgBG.Get()) bg->SetSprite(sprCanOpen);
        PlayAnim(AnimType::Pump);
    }
    if (auto* text = txtProgress.Get()) {
        progressText = std::to_string(value);
        progressText += "/";
        progressText += std::to_string(need);
        text->SetText(progressText);
    }
    if (auto* bar = progressBar.Get()) {
        // A fill still running from the previous count would compete with the new one for the same
        // bar.
        fillTween.Kill();
        fillTween = TS::DOFillAmount(TweenManager::Shared(), *bar, StarBoxFill(value, need), progressFillDuration);
    }
}

void StarBoxManager::AddStar(int amount) {
    SetStarCount(starCount + amount);
    UserDataManager::Instance().SetStarCount(starCount);
    PlaySound(SoundInfoType::STAR_COLLECT);
    if (auto* fx = collectEffect.Get()) fx->Play();
    // A full box keeps the pump its count started.
    if (!CanOpenBox()) PlayAnim(AnimType::Jump);
}

void StarBoxManager::OnClickBox() {
    if (CanOpenBox()) {
        OpenStarBox();
        return;
    }
    if (ISessionScreens* screens = Screens()) screens->ShowToast(StarBoxToastText(StarsNeed()));
}

void StarBoxManager::OpenStarBox() {
    const StarBoxReward reward = Main::OpenStarBox(starCount, starBoxStarsNeed, curStarBox);
    // Without a paid box there is nothing to show or claim.
    if (reward.opening.openings == 0) return;
    // Set before the count, so that SetStarCount compares the remaining stars with the next box's
    // need.
    curStarBox = reward.opening.curStarBox;
    SetStarCount(reward.opening.starCount);
    // The reward reaches the items once, through the popup (with its arrival effect).
    UserDataManager::Instance().SetStarCount(starCount, curStarBox, 0, 0);
    if (ISessionScreens* screens = Screens()) screens->ShowStarBox(reward.rotate);
    // None has no clip, so this stops whatever is playing and returns the box to its rest pose.
    PlayAnim(AnimType::None);
}

void StarBoxManager::ResetBoxPose() {
    if (auto* anim = boxAnim.Get()) {
        auto* t = anim->transform();
        t->anchoredPosition = startAnimPos;
        t->localEulerAngles = {0, 0, 0};
    }
}

void StarBoxManager::PlayAnim(AnimType type) {
    auto* anim = boxAnim.Get();
    if (!anim) return;
    const std::string* clip = type == AnimType::Jump ? &animClipJumpBox : type == AnimType::Pump ? &animClipPumpBox : nullptr;
    // A clip that is already running is left alone, so further stars on a full box do not restart
    // the pump.
    if (clip && anim->IsPlaying(*clip)) return;
    if (anim->isPlaying()) {
        anim->Stop();
        // Stopping can leave the box part way through a movement; resetting position and rotation
        // lets the next clip start from rest. Scale is not touched here.
        ResetBoxPose();
    }
    if (clip) anim->Play(*clip);
}

}  // namespace Brackle::Quillory::Main
