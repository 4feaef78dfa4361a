#pragma once
// Base of every component (Unity's Component + Behaviour + MonoBehaviour in one).
//
// Lifecycle, per component, as Unity calls it:
//   Awake      once, when the component's object is first active in the hierarchy (at once
//              for AddComponent on an active object; after the whole tree is built for
//              Instantiate and scene builders; later for an object created inactive).
//   OnEnable   after Awake, and whenever the component becomes enabled and active again.
//   Start      once, before the component's first Update, in the "start" step of a frame
//              (a component added during a frame starts in the next frame).
//   Update     every frame while enabled and active; then LateUpdate, after every Update.
//   OnDisable  when disabled, deactivated, or before OnDestroy.
//   OnDestroy  when destroyed, if Awake ran.
//   OnApplicationPause(bool) / OnApplicationFocus(bool) / OnApplicationQuit: sent to every
//              awakened component of the loaded scenes.
// An exception thrown by any of these is caught per call and logged with Debug::LogException;
// the frame goes on with the next call.
//
// Copying: Instantiate copies components with their copy constructor (AddComponent<T>
// records how), so components with plain fields need no extra code. References to objects
// inside the copied tree can be redirected to the copies in OnCloned.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/Object.h"

namespace Brackle::Engine {

class GameObject;
class RectTransform;
class Task;
struct GroupState;
GroupState EffectiveGroupState(const GameObject* object);

// Maps originals to copies during Instantiate.
class CloneMap {
public:
    // The copy of `original` when it was part of the copied tree, else `original` itself.
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const void*>(original));
        return it == map.end() ? original : static_cast<T*>(const_cast<void*>(it->second));
    }
    template <class T>
    ObjectRef<T> Remap(const ObjectRef<T>& original) const { return ObjectRef<T>(Remap(original.Get())); }
    void Add(const void* original, const void* copy) { map[original] = copy; }

private:
    std::unordered_map<const void*, const void*> map;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    RectTransform* transform() const;
    const std::string& name() const;

    // Behaviour.enabled: a disabled component gets no Update and no events.
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Coroutines run on the main loop and die with this component's object (also when the
    // object is deactivated, as in Unity). The body runs at once up to its first co_await.
    // Returns an id for StopCoroutine.
    int StartCoroutine(Task task);
    void StopCoroutine(int id);
    void StopAllCoroutines();
    // A delayed call tied to this component; `unscaled` ignores Time::timeScale.
    void Invoke(std::function<void()> action, float seconds, bool unscaled = false);
    void CancelInvoke();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions do nothing and say so, and the loop stops calling them on this
    // component: most components have no Update of their own. An override never calls them.
    virtual void Update() { hasUpdate = false; }
    virtual void LateUpdate() { hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // After Instantiate copied this component: redirect references into the copied tree.
    virtual void OnCloned(const CloneMap& map) {}

    // The copy used by Instantiate; throws std::logic_error for a type that cannot be copied.
    std::unique_ptr<Component> Clone() const;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    void SetCloner(Cloner c) { cloner = c; }

    // The type's name for messages (the dynamic type).
    std::string TypeName() const;

protected:
    // Copies the user-visible state (enabled); the copy belongs to no object yet.
    Component(const Component& o) : Object(o), engineKind(o.engineKind), isEnabled(o.isEnabled), cloner(o.cloner) {}
    Component& operator=(const Component&) = delete;

    // Lets the draw walk recognise engine types without a dynamic_cast per component per frame.
    enum EngineKind : unsigned char { KIND_GRAPHIC = 1, KIND_CANVAS_GROUP = 2, KIND_CANVAS = 4 };
    unsigned char engineKind = 0;

private:
    GameObject* owner = nullptr;
    bool isEnabled = true;
    Cloner cloner = nullptr;
    // Lifecycle state kept by the runtime.
    bool awoken = false, started = false, enableSent = false, startQueued = false;
    bool hasUpdate = true, hasLateUpdate = true;  // false once the base version ran
    int registryIndex = -1;
    friend class GameObject;
    friend class Runtime;
    friend GroupState EffectiveGroupState(const GameObject* object);
};

using Behaviour = Component;
using MonoBehaviour = Component;

}  // namespace Brackle::Engine

#include "platform/engine/GameObject.h"

namespace Brackle::Engine {
template <class T> T* Component::GetComponent() const { return owner ? owner->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const { return owner ? owner->GetComponentInParent<T>() : nullptr; }
}  // namespace Brackle::Engine
