/*
 * Keeps the object tree consistent and routes creation, copying and destruction through the
 * runtime where one is involved. Each linked node is owned by one list, its parent's children or
 * its scene's roots, while parentObject, ownerScene and activeInTree mirror that place and must
 * change with it. Methods update the tree first and tell the runtime last, so the code it runs
 * sees the finished state. Objects outside a scene skip those notifications and are freed
 * directly.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Brackle::Engine {

namespace {
// ownerScene is private, so the body further down goes through Runtime, which is a friend of
// GameObject.
void SetSceneRecursive(GameObject* g, Scene* s);
// Lists an object's own components before those of its children; Instantiate makes its calls in
// this order.
void CollectComponents(GameObject* g, std::vector<Component*>& out) {
    for (auto& c : g->Components()) out.push_back(c.get());
    for (auto& ch : g->Children()) CollectComponents(ch.get(), out);
}
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)) {
    rectTransform.owner = this;
    NoteTreeChange();
}

GameObject::~GameObject() {
    NoteTreeChange();
    // Children and components go first, while their owner pointer is still good.
    children.clear();
    // Both lists are cleared by hand because members die in reverse order of declaration:
    // rectTransform would go first, and components before children.
    components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // Owned here until a list takes it over, so the throw below frees it. The constructor is
    // private, which rules out make_unique.
    std::unique_ptr<GameObject> g(new GameObject(std::move(name)));
    GameObject* raw = g.get();
    if (parent) {
        raw->parentObject = parent;
        raw->ownerScene = parent->ownerScene;
        // A new object starts with activeInTree true; under an inactive parent this turns it off.
        raw->RefreshActiveInTree();
        parent->children.push_back(std::move(g));
        return raw;
    }
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("GameObject::Create: no runtime for a root object '" + raw->name + "'");
    Scene* s = rt->Scenes().SceneForNewObjects();
    raw->ownerScene = s;
    s->roots.push_back(std::move(g));
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void GameObject::RefreshActiveInTree() {
    const bool now = active && (!parentObject || parentObject->activeInTree);
    if (now == activeInTree) return;  // the subtree below depends only on this value
    activeInTree = now;
    for (auto& ch : children) ch->RefreshActiveInTree();
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    NoteTreeChange();
    const bool was = activeInHierarchy();
    active = value;
    RefreshActiveInTree();
    const bool now = activeInHierarchy();
    Runtime* rt = Runtime::Current();
    // Only a change of the effective state is reported. Switching on an object under an inactive
    // parent sets its own flag and sends nothing until the parent becomes active.
    if (was != now && rt && ownerScene) rt->OnActiveChanged(this, now);
}

Scene* GameObject::scene() const { return ownerScene; }

// The scene that survives loads is recognised by buildIndex -1 alone, so no other scene may use
// that value.
bool GameObject::IsDontDestroyOnLoad() const { return ownerScene && ownerScene->buildIndex == -1; }

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parentObject) g = g->parentObject;
    return g;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("GetChild: index " + std::to_string(index) + " of " + name);
    return children[static_cast<std::size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    if (!parentObject && !ownerScene) return 0;  // a template root is alone
    const auto& list = parentObject ? parentObject->children : ownerScene->roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parentObject && !ownerScene) return;
    auto& list = parentObject ? parentObject->children : ownerScene->roots;
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    NoteTreeChange();
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // The index means the final position, so removal needs no correction: moving A from 0 to 2 in
    // A B C D leaves B C D, then gives B C A D.
    list.insert(list.begin() + to, std::move(self));
}

// Far past any real list; the clamp turns it into the last index.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows the first child of each name and never backtracks: with two children "a", "a/b" looks
// for "b" only in the first. Inactive children count too. An empty path gives nullptr, and a
// trailing slash is ignored.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* g = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : g->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        g = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return g == this ? nullptr : const_cast<GameObject*>(g);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parentObject)
        if (g == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    // IsChildOf is true for the object itself, so this also refuses making it its own parent. The
    // checks all come before the first change, so a throw leaves the tree as it was.
    if (newParent && newParent->IsChildOf(this)) throw std::logic_error("SetParent: '" + name + "' under its own child");
    const bool isTemplate = ownerScene == nullptr;
    if (newParent && (newParent->ownerScene == nullptr) != isTemplate)
        throw std::logic_error("SetParent: cannot move '" + name + "' between a template and a scene");
    if (!newParent && isTemplate && parentObject)
        throw std::logic_error("SetParent: a template child cannot become a root");

    // Read before relinking, because world values depend on the parent chain that is about to
    // change.
    const Vector3 worldPos = rectTransform.Position();
    const float worldRot = rectTransform.EulerZ();
    const Vector3 worldScale = rectTransform.LossyScale();
    const bool wasActive = activeInHierarchy();
    NoteTreeChange();

    // Holds ownership between the two lists; erasing the old entry would otherwise destroy the
    // object.
    std::unique_ptr<GameObject> self;
    auto& from = parentObject ? parentObject->children : ownerScene->roots;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    if (newParent) {
        parentObject = newParent;
        if (newParent->ownerScene != ownerScene) SetSceneRecursive(this, newParent->ownerScene);
        newParent->children.push_back(std::move(self));
    } else {
        parentObject = nullptr;
        ownerScene->roots.push_back(std::move(self));
    }
    RefreshActiveInTree();
    if (worldPositionStays) {
        rectTransform.SetPosition(worldPos);
        rectTransform.SetEulerZ(worldRot);
        const Vector3 ps = parentObject ? parentObject->rectTransform.LossyScale() : Vector3::One();
        // World scale divided by the parent's: 2 under a parent of 4 becomes 0.5. An axis where
        // the parent's scale is 0 has no such value and gets 0.
        rectTransform.localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    const bool nowActive = activeInHierarchy();
    Runtime* rt = Runtime::Current();
    if (wasActive != nowActive && rt && ownerScene) rt->OnActiveChanged(this, nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner = this;
    components.push_back(std::move(c));
    NoteTreeChange();
    Runtime* rt = Runtime::Current();
    // The owner is already set, so the runtime can reach the object from the component. In a
    // template nothing is announced.
    if (rt && ownerScene) rt->OnComponentAttached(raw);
}

namespace {
void SetSceneRecursive(GameObject* g, Scene* s) { Runtime::SetScene(g, s); }
}  // namespace

// ---- Lifetime functions.

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    Runtime* rt = Runtime::Current();
    if (!parent && !rt) throw std::logic_error("Instantiate: no runtime for a root copy of '" + original.name + "'");
    // Holds back lifecycle calls until the copy is complete. Each hold needs its release, hence
    // one on the normal path and one in the outer catch.
    if (rt) rt->HoldLifecycle();
    GameObject* raw = nullptr;
    try {
        CloneMap map;
        raw = Runtime::CloneInto(original, parent, map);
        // Collected before the first OnCloned, so a component added during those calls is not in
        // the list; Attach announces it by itself.
        std::vector<Component*> all;
        CollectComponents(raw, all);
        for (Component* c : all) {
            // A standard exception from one component is logged and the others still get their
            // call. Anything else reaches the outer catch and leaves Instantiate.
            try {
                c->OnCloned(map);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
        // A separate pass, so every copied component has had OnCloned before the first is
        // announced.
        if (rt && raw->scene())
            for (Component* c : all) rt->OnComponentAttached(c);
    } catch (...) {
        if (rt) rt->ReleaseLifecycle();
        throw;
    }
    if (rt) rt->ReleaseLifecycle();
    return raw;
}

void Destroy(GameObject* object) {
    if (!object) return;
    // Without a runtime or a scene there is no later step to wait for: the object is freed at
    // once, and the caller's pointer is dead on return.
    if (Runtime* rt = Runtime::Current(); rt && object->scene()) rt->QueueDestroy(object);
    else DestroyImmediate(object);
}

void Destroy(Component* component) {
    if (!component) return;
    if (Runtime* rt = Runtime::Current(); rt && component->gameObject() && component->gameObject()->scene())
        rt->QueueDestroy(component);
    else DestroyImmediate(component);
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    if (Runtime* rt = Runtime::Current(); rt && object->scene()) {
        rt->DestroyNow(object);
        return;
    }
    Runtime::DetachAndFree(object);
}

void DestroyImmediate(Component* component) {
    if (!component) return;
    if (Runtime* rt = Runtime::Current(); rt && component->gameObject() && component->gameObject()->scene()) {
        rt->DestroyNow(component);
        return;
    }
    Runtime::RemoveComponent(component);
}

void DontDestroyOnLoad(GameObject* object) {
    Runtime* rt = Runtime::Current();
    if (!object || !rt || !object->scene()) return;
    // The root moves, not the object alone, because a child shares its parent's scene.
    rt->MoveToDontDestroy(object->root());
}

}  // namespace Brackle::Engine
