#pragma once
// A node of the object tree: a name, an active flag, an ordered list of children (sibling order
// is draw order), a RectTransform and components.
//
// Ownership: a parent owns its children; a scene owns its root objects; a template (prefab) made
// with CreateTemplate is owned by whoever holds the unique_ptr and lives outside every scene, so
// its components get no lifecycle calls. Raw pointers stay valid until the object is destroyed;
// keep ObjectRef when an object may go away meanwhile.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"

namespace Brackle::Engine {

class Component;
class Scene;

class GameObject final : public Object {
public:
    // A new object in the active scene (parent nullptr: a root of the active scene; with a
    // parent: a child of it, in the parent's scene or template). Local values kept (as Unity's
    // worldPositionStays = false). Throws std::logic_error without a runtime for a root.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // A template outside every scene, for Instantiate.
    static std::unique_ptr<GameObject> CreateTemplate(std::string name);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    // Free-form; "keep across scene switches" is DontDestroyOnLoad, see there.
    std::string tag;

    // Counts changes to the tree that no layout value shows: objects made or gone, parents,
    // sibling order, active flags, components attached, removed or switched on and off.
    // A cached walk of the tree (the hit test's draw list) is still good while it stands.
    static std::uint64_t TreeRevision() { return treeRevision; }
    static void NoteTreeChange() { ++treeRevision; }

    bool activeSelf() const { return active; }
    // Kept up to date by SetActive, SetParent and cloning: queried for every component on
    // every frame, so it must not walk to the root.
    bool activeInHierarchy() const { return activeInTree; }
    // Sends OnEnable/OnDisable (and a first Awake) to the subtree whose state changes.
    void SetActive(bool value);

    RectTransform* transform() { return &rectTransform; }
    const RectTransform* transform() const { return &rectTransform; }

    // The scene the object lives in; nullptr for templates.
    Scene* scene() const;
    bool IsTemplate() const { return scene() == nullptr; }
    bool IsDontDestroyOnLoad() const;

    GameObject* parent() const { return parentObject; }
    GameObject* root();
    // Moves the object under `newParent` (nullptr: a root of its scene), appended last.
    // worldPositionStays keeps world position, rotation and scale; otherwise local values stay.
    // Moving between a template and a scene is not allowed (std::logic_error).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by "a/b/c" path of names (Unity's Transform.Find); nullptr if none.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject* ancestor) const;  // true for itself too

    // Adds a component; it is awakened at once when the object is active in a scene.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_copy_constructible_v<T>)
            raw->SetCloner([](const Component& src) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(src));
            });
        Attach(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Throws std::logic_error when missing (for required wiring).
    template <class T> T* RequireComponent() const {
        if (auto* t = GetComponent<T>()) return t;
        throw std::logic_error("GameObject '" + name + "' has no required component");
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object first; inactive objects skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && !IsTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && !IsTemplate()) return;
        GetComponents(out);
        for (auto& ch : children) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    // activeInTree of this object and its subtree, from the parent's state; stops where
    // nothing changes.
    void RefreshActiveInTree();

    static inline std::uint64_t treeRevision = 0;  // main thread only, as the whole tree is
    bool active = true;
    bool activeInTree = true;
    bool destroying = false;
    Scene* ownerScene = nullptr;
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    RectTransform rectTransform;
    friend class Runtime;
    friend class Scene;
};

// ---- Object lifetime (Unity's static Object functions).

// A deep copy of `original` (template or live object) with its components and children, under
// `parent` (nullptr: a root of the active scene), local values kept. The copy's root is named
// original.name + "(Clone)". Awake/OnEnable run after the whole copy is built.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
template <class T>
T* Instantiate(const T& originalComponent, GameObject* parent = nullptr) {
    GameObject* copy = Instantiate(*originalComponent.gameObject(), parent);
    return copy->GetComponent<T>();
}
// Destroyed in the destruction step of the current frame (of the next one when called outside
// a frame); until then the object stays alive. Destroying a component removes only it.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroyed now: OnDisable, OnDestroy, then freed. Not for templates of other owners.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Moves the object's root into the scene that survives single scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Brackle::Engine

#include "platform/engine/Component.h"
