// Opening by kind, stacking by drawing order, back key and close bookkeeping.
#include "ui/popups/PopupManager.h"

#include <algorithm>

#include "common/Utils.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

// The pointer refers into `configs`, so a later SetPrefab that adds a row can leave it dangling;
// Acquire uses it at once and does not keep it.
const PUConfig* PUConfigs::GetPUByType(PUType type) const {
    for (const auto& c : configs)
        if (c.type == type) return &c;
    return nullptr;
}

void PUConfigs::SetPrefab(PUType type, PopupPrefab prefab, int order) {
    for (auto& c : configs)
        if (c.type == type) {
            // An existing row keeps its own order; the `order` argument counts just for a new row.
            // Popups already built stay as they are.
            c.prefab = std::move(prefab);
            return;
        }
    configs.push_back(PUConfig{type, std::move(prefab), order});
}

void PopupManager::Awake() {
    if (!AwakeSingleton()) return;
}

PopupBase* PopupManager::GetCreated(PUType type) const {
    auto it = dicInitPUs.find(type);
    // A popup destroyed with its scene leaves an empty reference here, which reads as not created,
    // so Acquire builds the kind again.
    return it == dicInitPUs.end() ? nullptr : it->second.Get();
}

PopupBase* PopupManager::ShowPopup(PUType type, std::function<void()> onClose) {
    PopupBase* p = Acquire(type);
    if (p) Open(p, std::move(onClose));
    return p;
}

PopupBase* PopupManager::Acquire(PUType type) {
    if (PopupBase* p = GetCreated(type)) return p;
    const PUConfig* row = puConfigs.GetPUByType(type);
    if (!row || !row->prefab) return nullptr;
    if (!parentContent) throw std::logic_error("PopupManager has no parentContent");
    PopupBase* p = row->prefab(parentContent.Get());
    if (!p) return nullptr;
    if (p->id != type)
        Debug::LogError(std::string("Popup template of ") + PUTypeName(type) + " has the id " + PUTypeName(p->id));
    p->order = row->order;
    // The prefab has already activated the tree by now, so its creation hook ran before this host
    // arrived. Pieces inactive at this moment are reached too.
    HandHost(*p->gameObject(), SharedHost());
    dicInitPUs[type] = p;
    return p;
}

void PopupManager::Open(PopupBase* p, std::function<void()> onClose) {
    // Already shown: returned unchanged, the new close callback dropped.
    if (p->isNowActive) return;
    // A popup asked for again while it still animates out finishes closing first.
    if (p->IsClosing()) p->FinishClosing();
    // Stacked before it is shown, so IsHasPopupOpen already holds while ShowPopup runs.
    InsertIntoStack(p);
    if (onClose) p->onCloseEvent.Add(std::move(onClose));
    p->ShowPopup();
}

std::vector<PopupSlot> PopupManager::Slots() const {
    std::vector<PopupSlot> slots;
    slots.reserve(activePUs.size());
    for (const auto& ref : activePUs) {
        const PopupBase* p = ref.Get();
        if (!p) continue;
        slots.push_back(PopupSlot{p->id, p->order, p->isBackClose, p->gameObject()->GetSiblingIndex()});
    }
    return slots;
}

void PopupManager::InsertIntoStack(PopupBase* popup) {
    // Dead entries (a popup destroyed with its scene) would skew the indices.
    std::erase_if(activePUs, [](const ObjectRef<PopupBase>& r) { return !r; });
    auto slots = Slots();
    GameObject* go = popup->gameObject();
    const StackPlacement plan = PlanShow(slots, popup->order, go->GetSiblingIndex());
    if (plan.toTop) {
        activePUs.push_back(popup);
        go->SetAsLastSibling();
        return;
    }
    // The child index and the list index are separate: closed popups stay as children of the
    // parent but have no entry in `activePUs`.
    if (plan.moveChild) go->SetSiblingIndex(plan.childIndex);
    activePUs.insert(activePUs.begin() + plan.listIndex, ObjectRef<PopupBase>(popup));
}

void PopupManager::ClosePopup(PopupBase* popup) {
    if (popup) {
        auto it = std::find_if(activePUs.begin(), activePUs.end(), [popup](const ObjectRef<PopupBase>& r) {
            return r && *r.Get() == *popup;
        });
        // The popup may be missing already, since CloseTopPU takes it off the stack before closing
        // it.
        if (it != activePUs.end()) activePUs.erase(it);
    }
    std::erase_if(activePUs, [](const ObjectRef<PopupBase>& r) { return !r; });
    // Fires whenever the stack is empty after the call, even if `popup` was null or not found.
    if (activePUs.empty()) onCloseAllPU.Invoke();
}

bool PopupManager::CloseTopPU() {
    // Slots() skips dead entries, so they must go first; otherwise the index from BackKeyTarget
    // would point at the wrong element of `activePUs`.
    std::erase_if(activePUs, [](const ObjectRef<PopupBase>& r) { return !r; });
    if (activePUs.empty()) return false;
    const int index = BackKeyTarget(Slots());
    if (index < 0) return false;
    // Fetched before the erase, because afterwards the same index means another popup or the end
    // of the list.
    PopupBase* p = activePUs[static_cast<std::size_t>(index)].Get();
    activePUs.erase(activePUs.begin() + index);
    p->ClosePopup();
    return true;
}

void PopupManager::ClosePopupByType(PUType type) {
    std::erase_if(activePUs, [](const ObjectRef<PopupBase>& r) { return !r; });
    const int index = LowestOfType(Slots(), type);
    if (index < 0) return;
    // The entry is left in place here; the popup's own closing reports back through ClosePopup,
    // which removes it.
    activePUs[static_cast<std::size_t>(index)]->ClosePopup();
}

void PopupManager::Update() {
    // Through the panel stack, so a panel pushed above the popups (the admin panel) keeps
    // the back key for itself.
    if (!Utils::IsPressedBackButton(nullptr)) return;
    // Plays on each accepted press, even when no popup is open or the stack has none that the back
    // key may close.
    Host().PlaySound(IPopupHost::Sound::BACK_SFX);
    if (IsHasPopupOpen()) CloseTopPU();
}

}  // namespace Brackle::Quillory::Main
