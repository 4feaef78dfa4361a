/*
 * Turns raw pointer positions into handler calls on game objects. Each down, move or up first
 * finds the topmost hit object, then updates hover, and then sends press, drag and click calls,
 * with handler exceptions logged rather than stopping the rest. A per-pointer state carries the
 * press, drag and hover targets between calls as object references, since handlers may destroy
 * objects at any point. The event data holds plain pointers that are copied from those references
 * before handlers see them.
 */
#include "platform/engine/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {
// Calls every enabled component on the target that implements Handler, not just the first. The
// result tells whether one was called.
template <class Handler, class F>
bool Execute(GameObject* target, F&& call) {
    if (!target) return false;
    bool handled = false;
    // The matches are gathered as references before the first call, because a handler may add,
    // remove or destroy components while this runs.
    std::vector<ObjectRef<Component>> comps;
    for (auto& c : target->Components())
        if (dynamic_cast<Handler*>(c.get())) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.Get();
        // Checked just before each call, so a component that an earlier handler destroyed or
        // disabled is skipped.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<Handler*>(c));
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        // A handler that threw still counts as having handled the event.
        handled = true;
    }
    return handled;
}

template <class Handler, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* h = EventSystem::GetEventHandler<Handler>(start);
    if (h) Execute<Handler>(h, call);
    return h;
}
}  // namespace

template <class Handler>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->parent())
        for (auto& c : g->Components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

// The template's body lives in this source file, so other files can link only against the
// instantiations listed here. A new handler interface needs its own line before they can search
// for it.
template GameObject* EventSystem::GetEventHandler<IPointerDownHandler>(GameObject*);
template GameObject* EventSystem::GetEventHandler<IPointerUpHandler>(GameObject*);
template GameObject* EventSystem::GetEventHandler<IPointerClickHandler>(GameObject*);
template GameObject* EventSystem::GetEventHandler<IPointerEnterHandler>(GameObject*);
template GameObject* EventSystem::GetEventHandler<IPointerExitHandler>(GameObject*);
template GameObject* EventSystem::GetEventHandler<IBeginDragHandler>(GameObject*);
template GameObject* EventSystem::GetEventHandler<IDragHandler>(GameObject*);
template GameObject* EventSystem::GetEventHandler<IEndDragHandler>(GameObject*);

GameObject* EventSystem::RaycastTop(Vector2 position) {
    // The frame's own draw list when nothing has moved since: most pointer events come
    // before anything of the frame has run.
    const auto& list = runtime.HitTestList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Skipped graphics don't stop the search, so the pointer passes through them to whatever
        // was drawn beneath.
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        const Vector2 local = it->localToWorld.Inverse().Apply(position);
        if (it->graphic->HitTest(local, it->rect)) return it->graphic->gameObject();
    }
    return nullptr;
}

// Creates the entry on a pointer's first event and keeps it afterwards, so hover and click count
// outlast a single press.
EventSystem::PointerState& EventSystem::State(int id) {
    for (auto& p : pointers)
        if (p.id == id) return p;
    pointers.push_back({});
    pointers.back().id = id;
    pointers.back().data.pointerId = id;
    return pointers.back();
}

void EventSystem::Refresh(PointerState& st) {
    st.data.pointerPress = st.press.Get();
    st.data.rawPointerPress = st.rawPress.Get();
    st.data.pointerDrag = st.drag.Get();
    st.data.pointerEnter = st.enter.Get();
}

// Objects that contain both the old and the new target get neither call. Moving from one button to
// its sibling exits the first and enters the second, while their shared panel hears nothing. With
// no hit, the exits run up to the root.
void EventSystem::UpdateEnter(PointerState& st, GameObject* hit) {
    GameObject* old = st.enter.Get();
    if (old == hit) return;
    // Exit from the old object up to the first common ancestor, enter from the new one likewise.
    GameObject* common = nullptr;
    for (GameObject* a = old; a && !common; a = a->parent())
        if (hit && hit->IsChildOf(a)) common = a;
    // Stored before any handler runs, so exit handlers already see the new object as pointerEnter.
    st.enter = hit;
    Refresh(st);
    // Chains taken first: a handler may destroy objects on them.
    std::vector<ObjectRef<GameObject>> exits, enters;
    for (GameObject* g = old; g && g != common; g = g->parent()) exits.emplace_back(g);
    for (GameObject* g = hit; g && g != common; g = g->parent()) enters.emplace_back(g);
    for (auto& g : exits)
        Execute<IPointerExitHandler>(g.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
    for (auto& g : enters)
        Execute<IPointerEnterHandler>(g.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
}

void EventSystem::PointerDown(int id, Vector2 position) {
    if (!enabled) return;
    PointerState& st = State(id);
    st.down = true;
    st.data.delta = {};
    st.data.position = st.data.pressPosition = position;
    st.data.dragging = false;
    st.data.used = false;
    ObjectRef<GameObject> hit = RaycastTop(position);
    st.data.pointerCurrentRaycast = hit.Get();
    UpdateEnter(st, hit.Get());
    st.rawPress = hit;
    // Targets of the previous press are cleared first, so pointerPress is still null while
    // OnPointerDown runs.
    st.press = nullptr;
    st.drag = nullptr;
    Refresh(st);
    ObjectRef<GameObject> pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(st.data); });
    // Without a down handler, the press goes to the click handler, which lets a click-only object
    // still be matched on release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit.Get());
    st.press = pressed;
    st.drag = GetEventHandler<IDragHandler>(hit.Get());
    st.data.eligibleForClick = true;
    Refresh(st);
}

void EventSystem::PointerMove(int id, Vector2 position) {
    if (!enabled) return;
    PointerState& st = State(id);
    st.data.delta = position - st.data.position;
    st.data.position = position;
    GameObject* hit = RaycastTop(position);
    st.data.pointerCurrentRaycast = hit;
    UpdateEnter(st, hit);
    if (!st.down) return;
    GameObject* drag = st.drag.Get();
    // Distance is measured from the press point, not the last position. With a threshold of 10, a
    // press at (100, 100) starts dragging at (106, 108), exactly 10 away, but not at (106, 107).
    if (drag && !st.data.dragging &&
        Vector2::Distance(position, st.data.pressPosition) >= static_cast<float>(dragThreshold)) {
        st.data.dragging = true;
        Refresh(st);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(st.data); });
        // A drag that belongs to another object than the press ends the press without a click.
        if (st.press.Get() && st.press.Get() != st.drag.Get()) {
            GameObject* press = st.press.Get();
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
            st.data.eligibleForClick = false;
            // With the press cleared, the later release sends neither a second up nor a click.
            // When press and drag are the same object, this branch is skipped and a click stays
            // possible.
            st.press = nullptr;
            Refresh(st);
        }
    }
    // The move that starts a drag also sends its first OnDrag. The target is read again because
    // OnBeginDrag may have destroyed it.
    if (st.data.dragging && st.drag.Get()) {
        Refresh(st);
        Execute<IDragHandler>(st.drag.Get(), [&](IDragHandler& h) { h.OnDrag(st.data); });
    }
}

void EventSystem::PointerUp(int id, Vector2 position) {
    if (!enabled) return;
    PointerState& st = State(id);
    st.data.delta = position - st.data.position;
    st.data.position = position;
    ObjectRef<GameObject> hit = RaycastTop(position);
    st.data.pointerCurrentRaycast = hit.Get();
    Refresh(st);
    if (GameObject* press = st.press.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
        // The release point is resolved upward to its click handler, so letting go over a button's
        // child still clicks the button. If a child took the down itself and only its parent
        // handles clicks, the two differ and no click is sent.
        if (st.data.eligibleForClick && st.press.Get() &&
            GetEventHandler<IPointerClickHandler>(hit.Get()) == st.press.Get()) {
            ++st.data.clickCount;
            Execute<IPointerClickHandler>(st.press.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(st.data); });
        }
    }
    // Sent after up and click, while dragging is still true in the event data.
    if (st.data.dragging && st.drag.Get())
        Execute<IEndDragHandler>(st.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(st.data); });
    st.down = false;
    st.data.dragging = false;
    st.data.eligibleForClick = false;
    st.press = nullptr;
    st.rawPress = nullptr;
    st.drag = nullptr;
    // A finger lifted is no longer over anything; a mouse still is.
    UpdateEnter(st, id == 0 ? hit.Get() : nullptr);
    Refresh(st);
}

// Here the drag ends before the up call, the reverse of PointerUp. It works even while the system
// is disabled, and pointers that aren't down keep their hover.
void EventSystem::CancelAll() {
    for (auto& st : pointers) {
        if (!st.down) continue;
        if (st.data.dragging && st.drag.Get())
            Execute<IEndDragHandler>(st.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(st.data); });
        if (GameObject* press = st.press.Get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
        st.down = false;
        st.data.dragging = false;
        st.data.eligibleForClick = false;
        st.press = st.rawPress = st.drag = nullptr;
        UpdateEnter(st, nullptr);
    }
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // Reports the hover target of the pointer's last handled event without a new hit test; an
    // unknown pointer gives false.
    for (auto& p : pointers)
        if (p.id == id) return p.enter.Alive();
    return false;
}

bool EventSystem::IsPointerDown(int id) const {
    for (auto& p : pointers)
        if (p.id == id) return p.down;
    return false;
}

}  // namespace Brackle::Engine
