#include "game/ObjectPaths.h"

#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Device.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Scene.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

// Walks the loaded scenes in load order, depth first in sibling order; stops when `f` says so.
template <class F>
bool Walk(GameObject* g, F& f) {
    // An inactive object hides its whole subtree, even children that are themselves set active.
    if (!g->activeSelf()) return false;
    if (f(g)) return true;
    for (const auto& child : g->Children())
        if (Walk(child.get(), f)) return true;
    return false;
}

template <class F>
void WalkScenes(F f) {
    for (Scene* s : LoadedScenesOfCurrentRuntime())
        for (const auto& root : s->RootObjects())
            if (Walk(root.get(), f)) return;
}

bool EndsWithAtBoundary(const std::string& full, std::string_view tail) {
    if (tail.size() > full.size()) return false;
    if (full.compare(full.size() - tail.size(), tail.size(), tail) != 0) return false;
    // The tail must begin at a whole name: "BtnClose" fits "GuidePopup/BtnClose", but "Close" does
    // not, as the character before it is "n". Equal sizes are tested first, which keeps the index
    // from falling below zero.
    return tail.size() == full.size() || full[full.size() - tail.size() - 1] == '/';
}

bool TakesPointer(const GameObject* g) {
    // A button's own state decides, whatever press feedback sits beside it: the feedback
    // answers a press the button does not take yet (a popup still revealing itself).
    bool handler = false;
    for (const auto& c : g->Components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* b = dynamic_cast<const Button*>(c.get())) return b->IsInteractable();
        if (dynamic_cast<const IPointerClickHandler*>(c.get()) || dynamic_cast<const IPointerDownHandler*>(c.get()))
            handler = true;
    }
    return handler;
}

// The path without the panel containers named "Content" that every popup puts its parts in.
std::string WithoutContent(const std::string& path) {
    std::string out;
    std::size_t start = 0;
    // Each pass takes one name; the last has no slash after it, so its end is the path's size and
    // the next start passes the limit.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view name(path.data() + start, end - start);
        if (name != "Content") {
            if (!out.empty()) out += '/';
            out += name;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string ObjectPath(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &object; g; g = g->parent()) chain.push_back(g);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

GameObject* FindObjectByPath(std::string_view path) {
    if (path.empty()) return nullptr;
    // A whole path from a scene root wins; a path's tail ("GameOverPopup/BtnContinue") is
    // accepted when no whole path matches.
    GameObject* exact = nullptr;
    GameObject* tail = nullptr;
    GameObject* shortTail = nullptr;
    WalkScenes([&](GameObject* g) {
        const std::string p = ObjectPath(*g);
        if (p == path) {
            exact = g;
            return true;
        }
        // The first tail is only remembered, since a whole match may still come later in the walk.
        if (!tail && EndsWithAtBoundary(p, path)) tail = g;
        // Tried only until a plain tail is found, because that one outranks it.
        if (!tail && !shortTail && EndsWithAtBoundary(WithoutContent(p), path)) shortTail = g;
        return false;
    });
    return exact ? exact : tail ? tail : shortTail;
}

Vector2 ScreenCentre(const GameObject& object) {
    Vector3 corners[4];
    object.transform()->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their mean is the centre. The y axis is then flipped: 500
    // up on a 1920 high screen becomes 1420 down.
    const float x = (corners[0].x + corners[2].x) * 0.5f;
    const float y = (corners[0].y + corners[2].y) * 0.5f;
    return {x, static_cast<float>(Screen::height) - y};
}

std::vector<std::string> ClickableObjectPaths(Runtime& runtime) {
    runtime.CollectDrawList();
    std::vector<std::string> out;
    WalkScenes([&](GameObject* g) {
        if (!TakesPointer(g)) return false;
        const Vector2 s = ScreenCentre(*g);
        // The raycast takes y up, so the flip made by ScreenCentre is undone.
        GameObject* hit = runtime.Events().RaycastTop({s.x, static_cast<float>(Screen::height) - s.y});
        if (hit && hit->IsChildOf(g)) {
            // The hit must reach this object's handler, not one nearer the hit.
            GameObject* handler = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
            // Press handlers count only when the hit has no click handler, so a press-only object
            // inside a clickable one is left out.
            if (!handler) handler = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
            if (handler == g) out.push_back(ObjectPath(*g));
        }
        return false;
    });
    return out;
}

}  // namespace Brackle::Quillory::Main
