#pragma once
// Pointer events with Unity's EventSystem semantics:
// - Hit test in reverse draw order (the last drawn graphic is hit first). Raycast targets are
//   enabled Graphics (Image, Text) with raycastTarget on, active in the hierarchy, under no
//   CanvasGroup with blocksRaycasts = false. Transparency does not matter (as in Unity).
// - A raised Canvas (overrideSorting) is drawn, and so hit, by its sortingOrder.
// - The handler is searched from the hit object upward through its parents; the first enabled
//   component implementing the interface gets the event.
// - Down → IPointerDownHandler (pointerPress = that object, else the click handler's object).
//   Moving more than dragThreshold pixels from the press starts a drag on the IDragHandler found
//   from the pressed object: IBeginDragHandler, then IDragHandler on every move, IEndDragHandler
//   on release. A drag that starts on another object than the press cancels the click.
// - Up → IPointerUpHandler on the press object; IPointerClickHandler only when released over
//   the same click handler that got the down.
// - Enter/exit follow the object under the pointer (also while pressed), so a finger that leaves
//   a button sends IPointerExitHandler.
#include <vector>

#include "platform/engine/MathTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Brackle::Engine {

class GameObject;
class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // world pixels, y up
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;
    GameObject* pointerPress = nullptr;     // the object that took the down (or the click handler)
    GameObject* rawPointerPress = nullptr;  // the object hit at the down
    GameObject* pointerDrag = nullptr;
    GameObject* pointerEnter = nullptr;     // the object under the pointer
    GameObject* pointerCurrentRaycast = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
    // A handler may set this to stop the event going to parents (only for searches that walk up).
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

class Runtime;

class EventSystem {
public:
    explicit EventSystem(Runtime& runtime) : runtime(runtime) {}

    int dragThreshold = 10;  // pixels
    // False: pointer events are dropped (Unity's EventSystem disabled).
    bool enabled = true;

    // World pixels (y up). Called by the runtime from backend events; tests may call them too.
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // Ends every press without clicks (app paused).
    void CancelAll();

    // The topmost raycast target at `position`, or nullptr.
    GameObject* RaycastTop(Vector2 position);
    // The first object from `start` upward with an enabled component implementing Handler.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start);
    bool IsPointerOverGameObject(int pointerId = 0) const;
    bool IsPointerDown(int pointerId) const;

private:
    struct PointerState {
        int id = 0;
        bool down = false;
        PointerEventData data;
        ObjectRef<GameObject> press, rawPress, drag, enter;
    };
    PointerState& State(int id);
    void UpdateEnter(PointerState& st, GameObject* hit);
    void Refresh(PointerState& st);

    Runtime& runtime;
    std::vector<PointerState> pointers;
};

}  // namespace Brackle::Engine
