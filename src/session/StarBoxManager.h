#pragma once
// The star box on the game screen: stars from broken obstacles fill it across games; once the
// stars pay for the current box it can be opened (by a tap, or by the game-over and new-best
// popups), which rolls a rotation reward and opens the star box popup. The opening arithmetic
// is in session/rules/StarBoxRules.
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "session/SessionLinks.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class Animation;
class Button;
class Image;
class ParticleEmitter;
class RectTransform;
class Text;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main {

class StarBoxManager : public Brackle::Singleton::MonoSingleton<StarBoxManager> {
public:
    // Where the toast and the star box popup open; handed in by the composition root.
    SessionLinksPtr links;
    enum class AnimType : int { None = 0, Jump = 1, Pump = 2 };
    static constexpr float PROGRESS_FILL_DURATION = 0.12f;

    std::vector<int> starBoxStarsNeed{5, 10, 15, 20, 25, 30, 40};
    int starCount = 0;
    int curStarBox = 0;

    // ---- Views (any may be absent).
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgBG;
    std::string sprCanOpen, sprNotOpen;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> progressBar;  // filled image
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtProgress;
    Brackle::Engine::ObjectRef<Brackle::Engine::Animation> boxAnim;
    std::string animClipJumpBox = "JumpBox", animClipPumpBox = "PumpBox";
    Brackle::Engine::ObjectRef<Brackle::Engine::ParticleEmitter> collectEffect;
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnBox;
    Brackle::Engine::Vector2 startAnimPos{0, 0};
    float progressFillDuration = PROGRESS_FILL_DURATION;

    void AddStar(int amount);
    bool CanOpenBox() const;
    void OpenStarBox();
    void OnClickBox();
    int StarCount() const { return starCount; }
    void SetStarCount(int value);
    int CurStarBox() const { return curStarBox; }
    void SetCurStarBox(int value);
    void PlayAnim(AnimType type);
    // Stars needed for the current box.
    int StarsNeed() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ISessionScreens* Screens() const { return links ? links->screens.Get() : nullptr; }
    void ResetBoxPose();
    Brackle::Engine::Tween fillTween;
    std::string progressText;
};

}  // namespace Brackle::Quillory::Main
