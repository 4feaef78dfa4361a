#include "tutorial/TutorialOverlay.h"

#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

// Bookkeeping only: the layer's views come with the overlay's own build.
void TutorialOverlay::Awake() {}
void TutorialOverlay::Start() {}

void TutorialOverlay::SetParentForComponent(bool isOn, GameObject* object, int inSortOrder) {
    if (isOn) parentDic[object] = inSortOrder;
    else parentDic.erase(object);
}

bool TutorialOverlay::IsRaised(const GameObject* object) const { return parentDic.contains(object); }

void TutorialOverlay::SetupCanvas(bool isOn, bool isEnd) {
    if (isOn) panelCatchTouch = true;
    else if (isEnd) panelCatchTouch = false;
}

void TutorialOverlay::SetupContent(bool isOn, Vector3, Vector2, bool, const std::string& content, TutorialPointer) {
    textShowing = isOn;
    if (isOn) text = content;
}

void TutorialOverlay::SetupBtn(bool isOn) {
    buttonShown = isOn;
    buttonClickable = false;
}

void TutorialOverlay::PlayHandAnim(HandBehavior) { handShown = true; }
void TutorialOverlay::StopHandAnim() { handShown = false; }
void TutorialOverlay::SetLayerAlpha(float) {}
void TutorialOverlay::SetBlocker(bool on) { blockerOn = on; }
void TutorialOverlay::SetPanelCatchTouch(bool on) { panelCatchTouch = on; }

TutorialOverlay* BuildTutorialOverlay(GameObject* root) {
    return GameObject::Create("Tutorial", root)->AddComponent<TutorialOverlay>();
}

}  // namespace Brackle::Quillory::Main
