#pragma once
// Opens popups by kind, creates each kind once and reuses it, stacks open popups by their
// drawing order, closes the top closable popup on the back key, and announces when the last
// open popup has closed. Every popup it makes is handed its host (and so is every piece of the
// popup that takes one).
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "common/MonoSingleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupHostHolder.h"
#include "ui/rules/PopupStack.h"

namespace Brackle::Quillory::Main {

// Builds a popup's object tree as the last child of `parent` and returns its popup component.
// The root is built inactive and activated last, so the creation hook sees a wired popup.
using PopupPrefab = std::function<PopupBase*(Brackle::Engine::GameObject* parent)>;

struct PUConfig {
    PUType type = PUType::GAME_OVER;
    PopupPrefab prefab;
    int order = 0;
};

struct PUConfigs {
    std::vector<PUConfig> configs;

    // The first row of that kind, or nullptr.
    const PUConfig* GetPUByType(PUType type) const;
    // Sets the template of a kind, adding a row (with `order`) when there is none.
    void SetPrefab(PUType type, PopupPrefab prefab, int order);
};

class PopupManager : public Brackle::Singleton::MonoSingleton<PopupManager>, public PopupHostHolder {
public:
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> parentContent;
    PUConfigs puConfigs;
    std::map<PUType, Brackle::Engine::ObjectRef<PopupBase>> dicInitPUs;
    std::vector<Brackle::Engine::ObjectRef<PopupBase>> activePUs;
    // The last open popup closed; only the manager fires it.
    Brackle::Engine::Signal<PopupManager> onCloseAllPU;

    // Opens the popup of `type` (nullptr when no row exists). A kind already shown is
    // returned unchanged and `onClose` is dropped.
    PopupBase* ShowPopup(PUType type, std::function<void()> onClose = {});
    // The same, typed; throws std::bad_cast when the template is not a T, before anything
    // is shown.
    template <class T>
    T* ShowPopup(PUType type, std::function<void()> onClose = {}) {
        PopupBase* p = Acquire(type);
        if (!p) return nullptr;
        T* typed = dynamic_cast<T*>(p);
        if (!typed) throw std::bad_cast();
        Open(p, std::move(onClose));
        return typed;
    }

    // Bookkeeping for a popup that closes itself.
    void ClosePopup(PopupBase* popup);
    bool CloseTopPU();
    void ClosePopupByType(PUType type);
    bool IsHasPopupOpen() const { return !activePUs.empty(); }
    // The popup created for `type`, or nullptr when it has not been requested yet.
    PopupBase* GetCreated(PUType type) const;

    void Awake() override;
    void Update() override;

private:
    // The popup of `type`, created (hidden, recorded, with its row's order) on first request;
    // nullptr when the kind has no row.
    PopupBase* Acquire(PUType type);
    // The opening steps for a popup that exists: nothing when it is already shown.
    void Open(PopupBase* popup, std::function<void()> onClose);
    void InsertIntoStack(PopupBase* popup);
    std::vector<PopupSlot> Slots() const;
};

}  // namespace Brackle::Quillory::Main
