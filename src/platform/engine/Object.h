#pragma once
// Base of everything in the object tree (game objects and components), and the weak handle
// that knows when its object is gone. An object is "gone" once it is really destroyed: after
// Destroy() that is at the end of the frame, after DestroyImmediate() at once.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Brackle::Engine {

class Object;

// Shared between an object and its handles; cleared when the object dies, freed with the last
// handle. The tree and its handles live on the main thread, so the count is a plain integer: a
// handle is copied for every component an activation walks, and atomic counting was a good part
// of that walk.
struct ObjectLife {
    Object* object = nullptr;
    std::uint32_t refs = 0;
};

// A counted reference to an ObjectLife (main thread only, like the objects themselves).
class LifeRef {
public:
    LifeRef() = default;
    explicit LifeRef(ObjectLife* l) : life(l) {
        if (life) ++life->refs;
    }
    LifeRef(const LifeRef& o) : LifeRef(o.life) {}
    LifeRef(LifeRef&& o) noexcept : life(std::exchange(o.life, nullptr)) {}
    LifeRef& operator=(const LifeRef& o) {
        LifeRef copy(o);
        std::swap(life, copy.life);
        return *this;
    }
    LifeRef& operator=(LifeRef&& o) noexcept {
        std::swap(life, o.life);
        return *this;
    }
    ~LifeRef() {
        if (life && --life->refs == 0) Free(life);
    }
    ObjectLife* operator->() const { return life; }
    ObjectLife* get() const { return life; }
    explicit operator bool() const { return life != nullptr; }
    void reset() { LifeRef().swap(*this); }
    void swap(LifeRef& o) noexcept { std::swap(life, o.life); }

private:
    // Out of line: a compiler that sees two handles of one life end in a row cannot tell that
    // the first did not free it.
    static void Free(ObjectLife* life);
    ObjectLife* life = nullptr;
};

class Object {
public:
    Object() : life(new ObjectLife{this, 0}) {}
    // A copy is a new object with its own life.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life->object = nullptr; }

    const LifeRef& Life() const { return life; }
    // Destroy() was called and the end of the frame has not come yet.
    bool IsDestroyPending() const { return destroyPending; }

private:
    LifeRef life;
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
        : life(object ? object->Life() : LifeRef{}), ptr(object) {}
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
    LifeRef life;
    T* ptr = nullptr;
};

}  // namespace Brackle::Engine
