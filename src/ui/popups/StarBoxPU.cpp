/*
 * Runs the star box popup from closed box to claimed reward. Setup stores the amounts and grants
 * the rotations; showing the popup hides the claim buttons and plays the idle clip. A tap starts
 * the open clip and two delayed calls, one for the reward icons and one that fades in the claim
 * buttons. Both claim paths end in ClosePopup, the double one after a rewarded video. The delayed
 * calls share openStep with ShowPopup, which lets them recognise that they belong to an earlier
 * opening.
 */
#include "ui/popups/StarBoxPU.h"

#include "data/UserDataManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "session/ObjReward.h"
#include "sound/SoundManager.h"
#include "session/rules/StarBoxRules.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::TweenManager;
namespace TS = Brackle::Engine::TweenShortcuts;

// Leaves out wired, rotate, coin, openStep and objRewards, which belong to one live popup. Copying
// a true wired would make WireButtons return early and leave the clone's buttons dead.
StarBoxPU::StarBoxPU(const StarBoxPU& o)
    : AnimPopupBase(o), delaySpawnReward(o.delaySpawnReward), delayOpen(o.delayOpen), startingY(o.startingY),
      offsetX(o.offsetX), objRewardPrefab(o.objRewardPrefab), rewardParent(o.rewardParent), imgBtnVideo(o.imgBtnVideo),
      imgBtnDouble(o.imgBtnDouble), btnClaimNormal(o.btnClaimNormal), btnClaimDouble(o.btnClaimDouble),
      objTapToContinue(o.objTapToContinue), btnTapToContinue(o.btnTapToContinue), boxAnim(o.boxAnim),
      animClipIdle(o.animClipIdle), animClipOpen(o.animClipOpen), boxRestPos(o.boxRestPos), imgBox(o.imgBox),
      sprBoxIdle(o.sprBoxIdle), sprBoxOpen(o.sprBoxOpen), openSpriteTime(o.openSpriteTime) {}

// The copied references still point into the source's hierarchy; remapping moves them to the
// clone's own objects. A new reference field needs a line both here and in the copy constructor.
void StarBoxPU::OnCloned(const Brackle::Engine::CloneMap& map) {
    AnimPopupBase::OnCloned(map);
    objRewardPrefab = map.Remap(objRewardPrefab);
    rewardParent = map.Remap(rewardParent);
    imgBtnVideo = map.Remap(imgBtnVideo);
    imgBtnDouble = map.Remap(imgBtnDouble);
    btnClaimNormal = map.Remap(btnClaimNormal);
    btnClaimDouble = map.Remap(btnClaimDouble);
    objTapToContinue = map.Remap(objTapToContinue);
    btnTapToContinue = map.Remap(btnTapToContinue);
    boxAnim = map.Remap(boxAnim);
    imgBox = map.Remap(imgBox);
}

void StarBoxPU::Awake() {
    AnimPopupBase::Awake();
    WireButtons();
}

void StarBoxPU::WireButtons() {
    // A second subscription would run each handler twice per tap.
    if (wired) return;
    wired = true;
    if (auto* b = btnClaimNormal.Get()) b->onClick.Subscribe([this] { ClaimNormal(); });
    if (auto* b = btnClaimDouble.Get()) b->onClick.Subscribe([this] { ClaimDouble(); });
    if (auto* b = btnTapToContinue.Get()) b->onClick.Subscribe([this] { OnClickTapToContinue(); });
}

// The rotations are granted here, before the box is opened, so closing without the video loses
// nothing.
void StarBoxPU::Setup(int inRotate, int inCoin) {
    rotate = inRotate;
    coin = inCoin;
    // Shown arriving when the last popup closes.
    UserDataManager::Instance().RotateChangeAmount(rotate, true);
}

void StarBoxPU::SetClaimGroups(float alpha, bool input) {
    for (auto* group : {imgBtnVideo.Get(), imgBtnDouble.Get()})
        if (group) {
            group->alpha = alpha;
            group->blocksRaycasts = input;
            group->interactable = input;
        }
}

void StarBoxPU::ShowPopup() {
    // Outdates delayed calls from an earlier opening: a call that captured step 4 does nothing
    // once this makes it 5.
    ++openStep;
    onShowPopup.Add([] { PlaySound(SoundInfoType::BOX_RECEIVE); });
    // A fade still running from the last opening would raise the alpha again after the reset
    // below.
    TweenManager::Shared().KillTarget(imgBtnVideo.Get());
    TweenManager::Shared().KillTarget(imgBtnDouble.Get());
    SetClaimGroups(0, false);
    if (auto* tap = objTapToContinue.Get()) tap->SetActive(true);
    if (auto* b = btnTapToContinue.Get()) b->interactable = true;
    PlayAnim(AnimType::Idle);
    AnimPopupBase::ShowPopup();
}

void StarBoxPU::OnClickTapToContinue() {
    if (auto* tap = objTapToContinue.Get()) tap->SetActive(false);
    // One tap per opening; another would schedule the reward and the end step again.
    if (auto* b = btnTapToContinue.Get()) b->interactable = false;
    PlayAnim(AnimType::Open);
    const int step = openStep;
    Brackle::Engine::ObjectRef<StarBoxPU> self(this);
    auto& m = TweenManager::Shared();
    m.DelayedCall(delaySpawnReward, [self, step] {
         if (self && self->openStep == step && self->isNowActive) self->ShowReward();
     }).SetId(TweenId());
    // Stays 0 when no clip has the open name, so the end step then waits for delayOpen alone. With
    // a clip of 1.2 s and a delayOpen of 0.3 it runs after 1.5 s.
    float openLength = 0;
    if (auto* anim = boxAnim.Get())
        for (const auto& clip : anim->clips)
            if (clip.name == animClipOpen) openLength = clip.length;
    m.DelayedCall(openLength + delayOpen, [self, step] {
         if (self && self->openStep == step && self->isNowActive) self->EndAnim();
     }).SetId(TweenId());
}

void StarBoxPU::ShowReward() {
    PlaySound(SoundInfoType::BOX_OPEN);
    DestroyObjReward();
    auto* prefab = objRewardPrefab.Get();
    Brackle::Engine::GameObject* parent = rewardParent.Get();
    if (!prefab || !parent) return;
    struct Entry {
        RewardType type;
        int amount;
    };
    // Amounts of zero or less get no icon, and n feeds the layout: coin 0 and rotate 2 give n = 1,
    // a single icon placed as the only one.
    Entry entries[2];
    int n = 0;
    if (coin > 0) entries[n++] = {RewardType::COIN, coin};
    if (rotate > 0) entries[n++] = {RewardType::ROTATE, rotate};
    for (int k = 0; k < n; ++k) {
        Brackle::Engine::GameObject* copy = Brackle::Engine::Instantiate(*prefab->gameObject(), parent);
        copy->name = "Reward" + std::to_string(k);
        copy->SetActive(true);
        auto* icon = copy->GetComponent<ObjReward>();
        copy->transform()->anchoredPosition = {RewardIconX(k, n, offsetX), startingY};
        icon->SetupAndPlayEffect(entries[k].type, entries[k].amount);
        objRewards.emplace_back(icon);
    }
}

void StarBoxPU::EndAnim() {
    PlaySound(SoundInfoType::BOX_REWARD);
    Brackle::Engine::ObjectRef<StarBoxPU> self(this);
    auto& m = TweenManager::Shared();
    for (auto* group : {imgBtnVideo.Get(), imgBtnDouble.Get()}) {
        if (!group) continue;
        Brackle::Engine::ObjectRef<Brackle::Engine::CanvasGroup> g(group);
        // Input comes on only once the fade is complete, so a half-visible button cannot be
        // tapped. The reference covers a group destroyed in the meantime.
        TS::DOFade(m, *group, 1.0f, CLAIM_FADE_DURATION).OnComplete([g] {
            if (!g) return;
            g->blocksRaycasts = true;
            g->interactable = true;
        });
    }
}

// Grants nothing, as Setup has already given the rotations.
void StarBoxPU::ClaimNormal() { ClosePopup(); }

void StarBoxPU::ClaimDouble() {
    Brackle::Engine::ObjectRef<StarBoxPU> self(this);
    Host().ShowRewardedVideo(
        [self](const Brackle::Ads::AdInfo& info) {
            if (self) self->ClaimDoubleReward(info);
        },
        Brackle::Ads::AdSourceCalled::StarBoxPU);
}

// Adds the same amount a second time: with rotate 3, Setup gave 3 and this gives 3 more, 6 in
// total.
void StarBoxPU::ClaimDoubleReward(const Brackle::Ads::AdInfo& /*adInfo*/) {
    UserDataManager::Instance().RotateChangeAmount(rotate, true);
    ClosePopup();
}

void StarBoxPU::ClosePopup() {
    // Claim buttons stop at once, so a second tap during the close cannot claim again.
    TweenManager::Shared().KillTarget(imgBtnVideo.Get());
    TweenManager::Shared().KillTarget(imgBtnDouble.Get());
    // Passing the current alpha back cuts input without making the buttons vanish before the popup
    // has closed.
    SetClaimGroups(imgBtnVideo ? imgBtnVideo->alpha : 0, false);
    AnimPopupBase::ClosePopup();
    DestroyObjReward();
}

// Icons that are already gone are skipped, and clearing the list makes repeated calls harmless.
void StarBoxPU::DestroyObjReward() {
    for (auto& ref : objRewards)
        if (auto* r = ref.Get()) Brackle::Engine::Destroy(r->gameObject());
    objRewards.clear();
}

void StarBoxPU::PlayAnim(AnimType type) {
    auto* anim = boxAnim.Get();
    if (!anim) return;
    const std::string& clip = type == AnimType::Open ? animClipOpen : animClipIdle;
    if (anim->IsPlaying(clip)) return;
    // A clip stopped midway leaves the box wherever it had moved, so its resting position and
    // rotation are restored before the next one starts.
    if (anim->isPlaying()) {
        anim->Stop();
        auto* t = anim->transform();
        t->anchoredPosition = boxRestPos;
        t->localEulerAngles = {0, 0, 0};
    }
    if (auto* box = imgBox.Get()) box->SetSprite(sprBoxIdle);
    anim->Play(clip);
    // The open sprite appears partway into the clip. The call holds its own image reference and
    // sprite name, so it doesn't touch the popup when it fires.
    if (type == AnimType::Open && imgBox) {
        Brackle::Engine::ObjectRef<Brackle::Engine::Image> box = imgBox;
        const std::string open = sprBoxOpen;
        TweenManager::Shared()
            .DelayedCall(openSpriteTime, [box, open] {
                if (auto* b = box.Get()) b->SetSprite(open);
            })
            .SetId(TweenId());
    }
}

}  // namespace Brackle::Quillory::Main
