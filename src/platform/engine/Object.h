#pragma once
// Base of everything in the object tree (game objects and components), and the weak handle
// that knows when its object is gone. An object is "gone" once it is really destroyed: after
// Destroy() that is at the end of the frame, after DestroyImmediate() at once.
#include <memory>
#include <string>

namespace Brackle::Engine {

class Object;

// Shared between an object and its handles; cleared when the object dies.
struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object() : life(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    // A copy is a new object with its own life.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life->object = nullptr; }

    const std::shared_ptr<ObjectLife>& Life() const { return life; }
    // Destroy() was called and the end of the frame has not come yet.
    bool IsDestroyPending() const { return destroyPending; }

private:
    std::shared_ptr<ObjectLife> life;
    bool destroyPending = false;
    friend class Runtime;
    friend class GameObject;
};

// Weak handle: Get() is nullptr once the object is gone.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}  // NOLINT
    ObjectRef(T* object)  // NOLINT: handles are made from raw pointers everywhere
        : life(object ? object->Life() : nullptr), ptr(object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ObjectRef(const ObjectRef<U>& o) : ObjectRef(static_cast<T*>(o.Get())) {}  // NOLINT

    bool Alive() const { return life && life->object != nullptr; }
    T* Get() const { return Alive() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Alive(); }
    void Reset() { life.reset(); ptr = nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const ObjectRef& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectLife> life;
    T* ptr = nullptr;
};

}  // namespace Brackle::Engine
