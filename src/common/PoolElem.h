#pragma once
// Base of every pooled visual. When its object is deactivated (by itself, a parent being
// hidden, or its destruction) the element hands itself back through its despawn hook.
// A derived class that overrides OnDisable must call PoolElem::OnDisable().
#include <memory>

#include "platform/engine/Component.h"

namespace Brackle::Quillory::Main {

class PoolElem : public Brackle::Engine::Component {
public:
    PoolElem() = default;
    // A copy is a fresh element: it belongs to no pool until spawned.
    PoolElem(const PoolElem& o) : Brackle::Engine::Component(o) {}

    void OnDisable() override;

    // Set by the pool that spawned the element: a plain function and a weak handle on the
    // pool, so spawning and handing back copy no callback onto the heap. An element whose
    // pool is gone has nowhere to go back to. `state` is the pool the weak handle watches:
    // pools live on the main thread, so a handle not expired says it is there without the
    // shared count's atomic steps of a lock.
    struct DespawnHook {
        void (*giveBack)(void* pool, PoolElem& element) = nullptr;
        std::weak_ptr<void> pool;
        void* state = nullptr;
    };
    DespawnHook despawnHook;
};

}  // namespace Brackle::Quillory::Main
