#pragma once
// Unity's CanvasGroup: an opacity group. Alphas of nested groups multiply; blocksRaycasts =
// false makes the subtree transparent to hits; interactable = false disables Buttons below it.
// ignoreParentGroups starts a new chain at this group.
#include "platform/engine/Component.h"

namespace Brackle::Engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() { engineKind = KIND_CANVAS_GROUP; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined state of every enabled group from `object` up (to the first ignoreParentGroups).
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject* object);

}  // namespace Brackle::Engine
