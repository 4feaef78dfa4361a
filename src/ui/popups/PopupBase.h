#pragma once
// Base of every popup: a root opacity group, an optional background close button and an
// optional content panel. Shown and hidden at once; AnimPopupBase animates.
#include <functional>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/Tween.h"
#include "ui/popups/PopupHostHolder.h"
#include "ui/rules/PopupStack.h"

namespace Brackle::Quillory::Main {

// The host is handed in by the popup manager when it makes the popup.
class PopupBase : public Brackle::Engine::Component, public PopupHostHolder {
public:
    PopupBase();
    PopupBase(const PopupBase& o);

    Brackle::Engine::ObjectRef<Brackle::Engine::CanvasGroup> parentCanvasGroup;
    Brackle::Engine::ObjectRef<Brackle::Engine::Button> btnCloseBG;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> contentParent;
    PUType id = PUType::GAME_OVER;
    bool isBackClose = true;
    int order = 0;
    // One-shot: run when the popup has finished closing, then forgotten.
    Brackle::Engine::ActionList onCloseEvent;
    bool isNowActive = false;

    // The creation hook: wires the background button and hides the popup.
    void Awake() override;
    void OnDestroy() override;
    virtual void ClosePopup();
    virtual void ShowPopup();

    void SetCanInteract(bool isOn);
    PUType Id() const { return id; }
    bool IsNowActive() const { return isNowActive; }
    bool IsBackClose() const { return isBackClose; }

    // A close animation still running (its callbacks not yet fired).
    bool IsClosing() const;
    // Runs a close animation still in progress to its end, so its callbacks fire before the
    // popup is shown again.
    void FinishClosing();

    friend bool operator==(const PopupBase& a, const PopupBase& b) { return a.id == b.id; }

protected:
    // Every tween and delayed call of this popup carries this id, so they all die with it.
    int TweenId() const { return tweenId; }
    // Remembers a tween of the close animation (for FinishClosing).
    void TrackClosing(const Brackle::Engine::Tween& t);
    void ClearClosing();
    // Root group: opacity, catches input, interactable.
    void SetRoot(float alpha, bool blocks, bool interactable);

private:
    int tweenId;
    std::vector<Brackle::Engine::Tween> closingTweens;
};

}  // namespace Brackle::Quillory::Main
