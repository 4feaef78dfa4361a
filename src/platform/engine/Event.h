#pragma once
// Multicast callbacks. Only the owner invokes; listeners subscribe and may hold a
// ScopedConnection that unsubscribes when it goes. Subscribing or unsubscribing while the
// event runs is safe: a handler removed mid-run is not called, one added mid-run waits for
// the next run.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Brackle::Engine {

class ScopedConnection {
public:
    ScopedConnection() = default;
    explicit ScopedConnection(std::function<void()> disconnect) : disconnect(std::move(disconnect)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : disconnect(std::exchange(o.disconnect, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            disconnect = std::exchange(o.disconnect, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (disconnect) std::exchange(disconnect, {})();
    }
    // Keeps the subscription for the event's whole life.
    void Release() { disconnect = {}; }
    bool Connected() const { return static_cast<bool>(disconnect); }

private:
    std::function<void()> disconnect;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for Unsubscribe.
    int Subscribe(Handler handler) {
        int id = state->nextId++;
        state->slots.push_back(Slot{id, std::make_shared<const Handler>(std::move(handler))});
        return id;
    }

    [[nodiscard]] ScopedConnection Connect(Handler handler) {
        int id = Subscribe(std::move(handler));
        std::weak_ptr<State> weak = state;
        return ScopedConnection([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Unsubscribe(int id) { state->Remove(id); }

    void Clear() {
        for (auto& slot : state->slots) slot.id = 0;
        state->dirty = true;
        state->Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& slot : state->slots) n += slot.id != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        auto keep = state;  // a handler may destroy the owner of this event
        const std::size_t n = keep->slots.size();
        ++keep->depth;
        try {
            for (std::size_t i = 0; i < n && i < keep->slots.size(); ++i) {
                if (keep->slots[i].id == 0) continue;
                // Held by a second owner: the handler may unsubscribe itself and the vector may
                // grow; this copies no callback.
                const std::shared_ptr<const Handler> h = keep->slots[i].handler;
                (*h)(args...);
            }
        } catch (...) {
            --keep->depth;
            keep->Compact();
            throw;
        }
        --keep->depth;
        keep->Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Slot {
        int id;
        std::shared_ptr<const Handler> handler;
    };
    struct State {
        std::vector<Slot> slots;
        int nextId = 1;
        int depth = 0;
        bool dirty = false;
        void Remove(int id) {
            for (auto& slot : slots)
                if (slot.id == id) {
                    slot.id = 0;
                    dirty = true;
                }
            Compact();
        }
        void Compact() {
            if (depth > 0 || !dirty) return;
            std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
            dirty = false;
        }
    };
    std::shared_ptr<State> state;
};

// An event only its owner fires: anyone may connect to it, through a scoped connection that
// ends with the subscriber, but only `Owner` (and the friends it names) can invoke it.
template <class Owner, class... Args>
class Signal {
public:
    using Handler = typename Event<Args...>::Handler;
    [[nodiscard]] ScopedConnection Connect(Handler handler) { return event.Connect(std::move(handler)); }
    std::size_t Count() const { return event.Count(); }

private:
    friend Owner;
    void Invoke(Args... args) { event.Invoke(args...); }
    Event<Args...> event;
};

// One-shot actions run in the order added, then forgotten. The list is swapped out before
// it runs, so an action may add to it (for the next run) or clear it without harm.
class ActionList {
public:
    void Add(std::function<void()> action) { actions.push_back(Entry{std::move(action), {}, nullptr}); }
    // `(target->*Method)()` unless the target is gone by then; keeps no callback on the heap,
    // for actions queued on every move.
    template <auto Method, class T>
    void AddFor(T* target) {
        actions.push_back(Entry{{}, ObjectRef<Object>(target), [](Object& o) { (static_cast<T&>(o).*Method)(); }});
    }
    void Clear() { actions.clear(); }
    bool Empty() const { return actions.empty(); }
    std::size_t Count() const { return actions.size(); }

    void Run() {
        std::vector<Entry> running;
        running.swap(actions);
        for (auto& entry : running) {
            if (entry.call) {
                if (Object* o = entry.target.Get()) entry.call(*o);
            } else {
                entry.action();
            }
        }
        // Give the storage back for reuse when nothing was queued meanwhile.
        if (actions.empty()) {
            running.clear();
            actions.swap(running);
        }
    }

private:
    struct Entry {
        std::function<void()> action;
        ObjectRef<Object> target;
        void (*call)(Object&);
    };
    std::vector<Entry> actions;
};

// The adding side of an action list: what the list's owner hands out, so only the owner runs or
// clears it.
class ActionSink {
public:
    explicit ActionSink(ActionList& list) : list(&list) {}
    void Add(std::function<void()> action) { list->Add(std::move(action)); }
    template <auto Method, class T>
    void AddFor(T* target) {
        list->template AddFor<Method>(target);
    }

private:
    ActionList* list;
};

}  // namespace Brackle::Engine
