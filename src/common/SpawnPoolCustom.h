#pragma once
// A typed pool of visuals copied from one source. Idle elements wait inactive in a FIFO queue;
// a spawned element comes back by being deactivated, never by calling DesSpawn on it. The pool
// never shrinks and never destroys elements; ones destroyed by others are skipped. Elements may
// outlive the pool: their way back then simply leads nowhere.
#include <concepts>
#include <cstddef>
#include <memory>
#include <vector>

#include "common/PoolElem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"

namespace Brackle::Quillory::Main {

template <class T>
    requires std::derived_from<T, PoolElem>
class SpawnPoolCustom {
public:
    using GameObject = Brackle::Engine::GameObject;
    using Vector3 = Brackle::Engine::Vector3;

    SpawnPoolCustom() : state(std::make_shared<State>()) {}
    SpawnPoolCustom(const SpawnPoolCustom&) = delete;
    SpawnPoolCustom& operator=(const SpawnPoolCustom&) = delete;

    // `_source` is the template (or any live element) copied to make new elements.
    void Init(T* _source, int _preload, GameObject* parent) {
        state->source = _source;
        Preload(_preload, parent);
    }

    // Makes `total` idle copies under `parent`.
    void Preload(int total, GameObject* parent) {
        for (int i = 0; i < total; ++i) {
            if (T* copy = MakeCopy(parent)) DesSpawn(copy);
        }
    }

    // Queues `au` as idle and deactivates it.
    void DesSpawn(T* au) { DesSpawnInto(*state, au); }

    // Under `parent`, at world position `pos`, turned to world z rotation `rotation` (degrees).
    T* Spawn(GameObject* parent, Vector3 pos, float rotation) {
        T* e = TakeUnder(parent);
        if (!e) return nullptr;
        e->transform()->SetPosition(pos);
        e->transform()->SetEulerZ(rotation);
        return Activate(e);
    }

    // Under `parent`, at `local` in the parent's space, turned to world z rotation `rotation`:
    // for callers that lay elements out locally, without a trip through world space.
    T* SpawnLocal(GameObject* parent, Vector3 local, float rotation) {
        T* e = TakeUnder(parent);
        if (!e) return nullptr;
        e->transform()->SetLocalPosition(local);
        e->transform()->SetEulerZ(rotation);
        return Activate(e);
    }

    // Under `parent`; a reused element keeps its world position.
    T* Spawn(GameObject* parent) {
        T* e = TakeUnder(parent);
        return e ? Activate(e) : nullptr;
    }

    // At world position `pos`; a new copy is made at the top level of the active scene.
    T* Spawn(Vector3 pos) {
        T* e = TakeIdle();
        if (!e) e = MakeCopy(nullptr);
        if (!e) return nullptr;
        e->transform()->SetPosition(pos);
        return Activate(e);
    }

    T* Spawn(Vector3 pos, float rotation) {
        T* e = TakeIdle();
        if (!e) e = MakeCopy(nullptr);
        if (!e) return nullptr;
        e->transform()->SetPosition(pos);
        e->transform()->SetEulerZ(rotation);
        return Activate(e);
    }

    // Idle elements still alive.
    int IdleCount() const {
        int n = 0;
        for (auto& ref : state->queue_Remain) n += ref.Alive();
        return n;
    }
    T* source() const { return state->source.Get(); }

private:
    // First in, first out over a vector that keeps its storage: a deque frees and takes blocks
    // as elements cycle through it.
    class IdleQueue {
    public:
        bool empty() const { return head == items.size(); }
        void push_back(T* e) {
            if (head > 0 && head == items.size()) {
                items.clear();
                head = 0;
            } else if (head > 32 && head * 2 > items.size()) {
                items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
            items.emplace_back(e);
        }
        Brackle::Engine::ObjectRef<T>& front() { return items[head]; }
        void pop_front() { items[head++].Reset(); }
        auto begin() const { return items.begin() + static_cast<std::ptrdiff_t>(head); }
        auto end() const { return items.end(); }

    private:
        std::vector<Brackle::Engine::ObjectRef<T>> items;
        std::size_t head = 0;
    };

    struct State {
        IdleQueue queue_Remain;
        Brackle::Engine::ObjectRef<T> source;
    };

    static void DesSpawnInto(State& s, T* au) {
        if (!au) return;
        s.queue_Remain.push_back(au);
        au->gameObject()->SetActive(false);
    }

    T* MakeCopy(GameObject* parent) {
        T* src = state->source.Get();
        if (!src) return nullptr;
        return Brackle::Engine::Instantiate(*src, parent);
    }

    T* TakeIdle() {
        while (!state->queue_Remain.empty()) {
            T* e = state->queue_Remain.front().Get();
            state->queue_Remain.pop_front();
            if (e) return e;
        }
        return nullptr;
    }

    // An idle element moved under `parent` (keeping its world place), or a new copy there.
    T* TakeUnder(GameObject* parent) {
        T* e = TakeIdle();
        if (!e) return MakeCopy(parent);
        e->gameObject()->SetParent(parent, true);
        return e;
    }

    T* Activate(T* e) {
        e->gameObject()->SetActive(true);
        // An element back from this pool keeps its hook: setting it again would only count the
        // pool's shared state up and down.
        PoolElem::DespawnHook& hook = e->despawnHook;
        if (hook.giveBack != &GiveBack || hook.state != state.get() || hook.pool.expired())
            hook = {&GiveBack, state, state.get()};
        return e;
    }

    static void GiveBack(void* pool, PoolElem& element) {
        DesSpawnInto(*static_cast<State*>(pool), static_cast<T*>(&element));
    }

    std::shared_ptr<State> state;
};

}  // namespace Brackle::Quillory::Main
