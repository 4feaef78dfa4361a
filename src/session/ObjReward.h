#pragma once
// One reward icon of the star box popup: the picture of the reward kind growing in, then its
// amount ("x5") fading in.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class Image;
class Text;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main {

enum class RewardType : int { COIN = 0, ROTATE = 1 };

class ObjReward : public Brackle::Engine::Component {
public:
    ObjReward() = default;
    ObjReward(const ObjReward& o)
        : Component(o), imgIcon(o.imgIcon), txtAmount(o.txtAmount), sprReward(o.sprReward),
          durationAnim(o.durationAnim), delayAnim(o.delayAnim) {}

    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgIcon;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtAmount;
    std::vector<std::string> sprReward;  // indexed by RewardType
    float durationAnim = 0.3f;
    float delayAnim = 0.6f;

    void SetupAndPlayEffect(RewardType rewardType, int amount);

    void OnCloned(const Brackle::Engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    Brackle::Engine::Tween grow, fade;
};

}  // namespace Brackle::Quillory::Main
