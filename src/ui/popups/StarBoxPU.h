#pragma once
// The star box popup: the box idles until tapped, opens, shows the rolled reward and offers to
// claim it, or to claim it twice by watching a rewarded video.
#include <string>
#include <vector>

#include "ads/framework/AdTypes.h"
#include "platform/engine/Object.h"
#include "ui/popups/AnimPopupBase.h"

namespace Brackle::Engine {
class Animation;
class Button;
class Image;
class CanvasGroup;
class GameObject;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main {

class ObjReward;

class StarBoxPU : public AnimPopupBase {
public:
    enum class AnimType : int { Idle = 0, Open = 1 };
    static constexpr float CLAIM_FADE_DURATION = 0.2f;

    StarBoxPU() = default;
    StarBoxPU(const StarBoxPU& o);

    int rotate = 0;
    int coin = 0;
    float delaySpawnReward = 0.4f;
    float delayOpen = 1.0f;
    float startingY = 200.0f;
    float offsetX = 400.0f;
    Brackle::Engine::ObjectRef<ObjReward> objRewardPrefab;  // inactive template under the popup
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> rewardParent;
    std::vector<Brackle::Engine::ObjectRef<ObjReward>> objRewards;
    Brackle::Engine::ObjectRef<Brackle::Engine::CanvasGroup> imgBtnVideo;   // claim-double group
    Brackle::Engine::ObjectRef<Brackle::Engine::CanvasGroup> imgBtnDouble;  // claim-normal group
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnClaimNormal;
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnClaimDouble;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objTapToContinue;
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnTapToContinue;
    Brackle::Engine::ObjectRef<Brackle::Engine::Animation> boxAnim;
    std::string animClipIdle = "Idle", animClipOpen = "Open";
    Brackle::Engine::Vector2 boxRestPos{0, 0};
    // The box picture: closed while idle, open from openSpriteTime into the opening clip.
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgBox;
    std::string sprBoxIdle, sprBoxOpen;
    float openSpriteTime = 0.4f;

    void Setup(int inRotate, int inCoin);
    void ShowPopup() override;
    void ClosePopup() override;
    void OnClickTapToContinue();
    void ShowReward();
    void EndAnim();
    void ClaimNormal();
    void ClaimDouble();
    void ClaimDoubleReward(const Brackle::Ads::AdInfo& adInfo);
    void DestroyObjReward();
    void PlayAnim(AnimType type);

    void Awake() override;
    void OnCloned(const Brackle::Engine::CloneMap& map) override;

private:
    void SetClaimGroups(float alpha, bool input);
    void WireButtons();
    bool wired = false;
    int openStep = 0;  // counts openings, so delayed steps of an earlier opening are dropped
};

}  // namespace Brackle::Quillory::Main
