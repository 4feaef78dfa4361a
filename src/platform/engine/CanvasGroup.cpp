/*
 * Folds the enabled groups from an object up through its parents into one state, where alphas
 * multiply and a single false flag wins.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace Brackle::Engine {

GroupState EffectiveGroupState(const GameObject* object) {
    GroupState st;
    for (const GameObject* g = object; g; g = g->parent()) {
        bool stop = false;
        for (auto& c : g->Components()) {
            // By the engine's kind, not a dynamic_cast: every button asks this every frame.
            if (c->engineKind != Component::KIND_CANVAS_GROUP || !c->isEnabled) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            st.alpha *= group->alpha;
            st.interactable = st.interactable && group->interactable;
            st.blocksRaycasts = st.blocksRaycasts && group->blocksRaycasts;
            // Breaking waits until this object's components are all read, so the group that
            // ignores its parents still counts itself.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return st;
}

}  // namespace Brackle::Engine
