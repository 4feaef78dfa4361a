/*
 * Runs the game's main loop: each Tick advances time, feeds input, calls component lifecycle
 * methods, resumes coroutines and delayed calls, updates tweens, destroys queued objects, loads
 * scenes and draws. Components enter one registry when they awake and leave a null entry when
 * destroyed, which a later compaction removes, so walks by index survive changes made by game
 * code. Drawing flattens the tree into a sorted list that hit tests reuse. Whether the recorded
 * picture changed decides what reaches the screen and how long Run may sleep.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <typeinfo>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Device.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Threads.h"
#include "platform/engine/Time.h"
#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine {

namespace {
Runtime* current = nullptr;

// `c` may be null for a call that belongs to no component, such as a delayed call; the message
// then names only the kind of call.
void LogUnknown(const Component* c, const char* what) {
    Logger::Get().Log(LogType::Exception, std::string("Unknown exception in ") + what +
                                              (c ? " of " + c->TypeName() + " on '" + c->name() + "'" : std::string()));
}

// `onlyActiveSelf` skips children whose own flag is off (the root is always taken).
void CollectSubtree(GameObject* g, std::vector<ObjectRef<Component>>& out, bool onlyActiveSelf) {
    // Parents come before their children, so callbacks reach an object before its descendants. The
    // list holds references, not pointers, because a callback run over it may destroy later
    // entries.
    for (auto& c : g->Components()) out.emplace_back(c.get());
    for (auto& ch : g->Children())
        if (!onlyActiveSelf || ch->activeSelf()) CollectSubtree(ch.get(), out, onlyActiveSelf);
}

void CollectObjects(GameObject* g, std::vector<ObjectRef<GameObject>>& out) {
    out.emplace_back(g);
    for (auto& ch : g->Children()) CollectObjects(ch.get(), out);
}

template <class T>
void NullOut(std::vector<T*>& list, const T* item) {
    // Entries are emptied, not erased: the list may be in the middle of a walk by index, and
    // erasing would shift what follows.
    for (auto& p : list)
        if (p == item) p = nullptr;
}
}  // namespace

template <class F>
void Runtime::SafeCall(Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        LogUnknown(c, "a component call");
    }
}

// Keeps the runtime that was current so that the destructor can put it back; nested runtimes
// therefore have to end in the reverse order of their creation.
Runtime::Runtime(IBackend& b) : backend(b), previous(current), scenes(std::make_unique<SceneManager>()), events(*this),
      recorder(b.Renderer()) {
    current = this;
    MainThread::MarkCurrent();
    Time::Reset();
    Input::Reset();
    Application::quitRequested = false;
    Application::isFocused = true;
    Application::isPaused = false;
    const std::string dir = backend.DataDirectory();
    if (!dir.empty()) Application::persistentDataPath = dir;
    PlayerPrefs::Unload();
    Screen::width = backend.Renderer().Width();
    Screen::height = backend.Renderer().Height();
    Screen::dpi = backend.Dpi();
    // Capacity only, taken up front to spare reallocations in the first frames; the lists still
    // grow past it.
    registry.reserve(1024);
    registryCalls.reserve(1024);
    startQueue.reserve(256);
    coroutines.reserve(64);
    delayed.reserve(64);
    delayedIncoming.reserve(64);
    inputEvents.reserve(64);
    drawList.reserve(2048);
    sortBuffer.reserve(2048);
    walkedTransforms.reserve(4096);
    walkedSettings.reserve(256);
    destroyQueue.reserve(64);
    activeChangeBuffer.reserve(256);
}

Runtime::~Runtime() {
    // Tear down while still current, so OnDestroy code can use the static APIs.
    current = this;
    // Coroutine frames go before the scenes and once more after them, since an OnDestroy may have
    // started new ones. Stopped entries have a null root, for which DestroyChain does nothing.
    for (auto& c : coroutines) DestroyChain(c.root);
    coroutines.clear();
    while (!scenes->scenes.empty()) scenes->Unload(scenes->scenes.back().get());
    if (scenes->dontDestroy) {
        auto& roots = scenes->dontDestroy->roots;
        while (!roots.empty()) DestroyNow(roots.back().get());
    }
    for (auto& c : coroutines) DestroyChain(c.root);
    coroutines.clear();
    scenes.reset();
    // Tweens of this runtime's objects must not outlive them.
    TweenManager::Shared().KillAll();
    current = previous;
}

Runtime* Runtime::Current() { return current; }

bool Runtime::QuitRequested() const { return quit || Application::quitRequested; }

// ---- Lifecycle.

void Runtime::HoldLifecycle() { ++lifecycleHold; }

// Only the outermost release runs the waiting Awakes. The list is swapped out and turned into
// references before game code runs, because an Awake may attach or destroy other components. A
// component on an inactive object is dropped from the wait here; OnActiveChanged awakes it when
// its object becomes active.
void Runtime::ReleaseLifecycle() {
    if (--lifecycleHold > 0) return;
    lifecycleHold = 0;
    std::vector<Component*> now;
    now.swap(pendingAwake);
    std::vector<ObjectRef<Component>> refs(now.begin(), now.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (c && c->owner && c->owner->activeInHierarchy()) Awaken(c);
    }
}

// Under a hold, Awake waits until the tree being built is complete; otherwise it runs at once on
// an active object.
void Runtime::OnComponentAttached(Component* c) {
    if (lifecycleHold > 0) {
        pendingAwake.push_back(c);
        return;
    }
    if (c->owner->activeInHierarchy()) Awaken(c);
}

// The component is registered before its Awake runs, so that one destroyed during Awake can
// already be found through registryIndex and taken out. registry and registryCalls are parallel
// and must grow together. Both call bits start set, because whether a type has its own Update is
// learned by calling it once. A component that is already awake only gets its OnEnable.
void Runtime::Awaken(Component* c) {
    if (c->awoken) {
        EnableIfNeeded(c);
        return;
    }
    c->awoken = true;
    c->registryIndex = static_cast<int>(registry.size());
    registry.push_back(c);
    registryCalls.push_back(CALLS_UPDATE | CALLS_LATE_UPDATE);
    if (!c->startQueued) {
        c->startQueued = true;
        startQueue.push_back(c);
    }
    // Awake may destroy its own component, so the reference is asked before `c` is touched again.
    ObjectRef<Component> ref(c);
    SafeCall(c, [&] { c->Awake(); });
    if (ref.Alive()) EnableIfNeeded(c);
}

// enableSent pairs the two callbacks: OnDisable goes out only after an OnEnable did. Here and in
// DisableIfNeeded the flag changes before the callback, so a nested call made from inside it does
// not send the same one again.
void Runtime::EnableIfNeeded(Component* c) {
    if (c->enableSent || !c->isEnabled || !c->owner->activeInHierarchy()) return;
    c->enableSent = true;
    SafeCall(c, [&] { c->OnEnable(); });
}

void Runtime::DisableIfNeeded(Component* c) {
    if (!c->enableSent) return;
    c->enableSent = false;
    SafeCall(c, [&] { c->OnDisable(); });
}

void Runtime::OnEnabledChanged(Component* c) {
    if (c->isEnabled) EnableIfNeeded(c);
    else DisableIfNeeded(c);
}

void Runtime::OnActiveChanged(GameObject* g, bool nowActive) {
    // Only the objects whose own flag is on change state with `g`. One buffer for every call:
    // a nested call (an OnEnable that activates something) appends after this call's part
    // and trims back to it, so this part is walked by index.
    const std::size_t begin = activeChangeBuffer.size();
    CollectSubtree(g, activeChangeBuffer, true);
    const std::size_t end = activeChangeBuffer.size();
    // A destructor does the trimming, so the length the outer call expects comes back on every way
    // out, an exception included.
    struct Trim {
        std::vector<ObjectRef<Component>>& list;
        std::size_t to;
        ~Trim() { list.resize(to); }
    } trim{activeChangeBuffer, begin};
    for (std::size_t i = begin; i < end; ++i) {
        Component* c = activeChangeBuffer[i].Get();
        if (!c || !c->owner) continue;
        if (nowActive) {
            // An inactive ancestor may still keep the object off, or an earlier callback in this
            // loop may have switched it off again.
            if (!c->owner->activeInHierarchy()) continue;
            if (lifecycleHold > 0 && !c->awoken) {
                pendingAwake.push_back(c);
                continue;
            }
            Awaken(c);
        } else {
            // Coroutines die with deactivation, as in Unity.
            StopCoroutines(c);
            DisableIfNeeded(c);
        }
    }
}

// The flag turns repeated requests for one object into a single queue entry; RunDestroyQueue does
// the work later in the frame.
void Runtime::QueueDestroy(Object* o) {
    if (o->destroyPending) return;
    o->destroyPending = true;
    destroyQueue.emplace_back(o);
}

// Sends OnDisable, then OnDestroy if Awake ran, then drops the tweens, coroutines and delayed
// calls tied to the component, and frees it last. Liveness is checked after each callback, because
// either one may already have destroyed the component.
void Runtime::DestroyNow(Component* c) {
    if (!c) return;
    ObjectRef<Component> ref(c);
    DisableIfNeeded(c);
    if (ref.Alive() && c->awoken) SafeCall(c, [&] { c->OnDestroy(); });
    if (!ref.Alive()) return;
    TweenManager::Shared().KillTarget(c);
    StopCoroutines(c);
    CancelInvokes(c);
    RemoveComponent(c);
}

void Runtime::RemoveComponent(Component* c) {
    if (Runtime* rt = current) {
        // The entry is emptied only if it still holds this component. It stays behind as null for
        // Compact, since a loop may be walking the registry right now.
        if (c->registryIndex >= 0 && c->registryIndex < static_cast<int>(rt->registry.size()) &&
            rt->registry[static_cast<std::size_t>(c->registryIndex)] == c) {
            rt->registry[static_cast<std::size_t>(c->registryIndex)] = nullptr;
            rt->registryDirty = true;
        }
        NullOut(rt->startQueue, c);
        NullOut(rt->pendingAwake, c);
    }
    GameObject* g = c->owner;
    if (!g) return;
    auto& list = g->components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // Moved out before the erase, so the list is already consistent when `keep` frees the
            // component at the end of this block.
            auto keep = std::move(*it);
            list.erase(it);
            break;
        }
}

// Works in passes over the whole tree, inactive objects included: every OnDisable, then every
// OnDestroy, then the clean-up, and the free last. An OnDestroy can therefore still reach the rest
// of the tree. The destroying flag, set on all objects beforehand, makes a nested request for one
// of them return at once instead of freeing it under this walk.
void Runtime::DestroyNow(GameObject* g) {
    if (!g || g->destroying) return;
    ObjectRef<GameObject> self(g);
    std::vector<ObjectRef<GameObject>> objects;
    CollectObjects(g, objects);
    for (auto& o : objects)
        if (o) o->destroying = true;
    std::vector<ObjectRef<Component>> list;
    CollectSubtree(g, list, false);
    for (auto& r : list)
        if (Component* c = r.Get()) DisableIfNeeded(c);
    for (auto& r : list)
        if (Component* c = r.Get(); c && c->awoken) SafeCall(c, [&] { c->OnDestroy(); });
    // Tweens made by the shortcuts target a transform or a component; they would write freed memory.
    TweenManager& tweens = TweenManager::Shared();
    for (auto& o : objects)
        if (GameObject* obj = o.Get()) tweens.KillTarget(obj->transform());
    for (auto& r : list)
        if (Component* c = r.Get()) {
            tweens.KillTarget(c);
            StopCoroutines(c);
            CancelInvokes(c);
            if (c->registryIndex >= 0 && c->registryIndex < static_cast<int>(registry.size()) &&
                registry[static_cast<std::size_t>(c->registryIndex)] == c) {
                registry[static_cast<std::size_t>(c->registryIndex)] = nullptr;
                registryDirty = true;
            }
            NullOut(startQueue, c);
            NullOut(pendingAwake, c);
        }
    if (self.Alive()) DetachAndFree(g);
}

// A child is owned by its parent's list and a root by its scene's, so where the object hangs
// decides which list gives it up. An object with neither is logged and left as it is.
void Runtime::DetachAndFree(GameObject* g) {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (g->parentObject) list = &g->parentObject->children;
    else if (g->ownerScene) list = &g->ownerScene->roots;
    if (!list) {
        Logger::Get().Log(LogType::Error, "DestroyImmediate: '" + g->name + "' is a template root owned elsewhere");
        return;
    }
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == g) {
            auto keep = std::move(*it);
            list->erase(it);
            return;  // `keep` frees the subtree here
        }
}

void Runtime::SetScene(GameObject* g, Scene* s) {
    g->ownerScene = s;
    for (auto& c : g->children) SetScene(c.get(), s);
}

// Needs a root that has an owning scene, because that scene's root list holds the pointer to move.
// The object keeps its address, so pointers to it stay good, and SetScene then rewrites the scene
// of the whole tree.
void Runtime::MoveToDontDestroy(GameObject* root) {
    Scene& dd = scenes->DontDestroyOnLoadScene();
    if (root->ownerScene == &dd) return;
    auto& from = root->ownerScene->roots;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == root) {
            GameObject::NoteTreeChange();
            dd.roots.push_back(std::move(*it));
            from.erase(it);
            break;
        }
    SetScene(root, &dd);
}

// Copies the tree depth first and enters each object, transform and component in the map beside
// its copy, so that references can be redirected once the whole tree exists. Neither Awake nor
// OnCloned is called here. Only the top object's name gets the suffix.
GameObject* Runtime::CloneInto(const GameObject& src, GameObject* parent, CloneMap& map) {
    struct Cloner {
        static std::unique_ptr<GameObject> Tree(const GameObject& s, CloneMap& m) {
            std::unique_ptr<GameObject> g(new GameObject(s.name));
            g->tag = s.tag;
            g->active = s.active;
            g->activeInTree = s.active;  // the root's parent is applied once the copy is placed
            g->rectTransform = s.rectTransform;
            // The copied transform has to belong to the new object, whatever the assignment left
            // in its owner.
            g->rectTransform.owner = g.get();
            m.Add(&s, g.get());
            m.Add(&s.rectTransform, &g->rectTransform);
            for (auto& c : s.components) {
                auto copy = c->Clone();
                copy->owner = g.get();
                m.Add(c.get(), copy.get());
                g->components.push_back(std::move(copy));
            }
            for (auto& ch : s.children) {
                auto cc = Tree(*ch, m);
                cc->parentObject = g.get();
                cc->RefreshActiveInTree();
                g->children.push_back(std::move(cc));
            }
            return g;
        }
    };
    auto tree = Cloner::Tree(src, map);
    tree->name += "(Clone)";
    GameObject* raw = tree.get();
    if (parent) {
        raw->parentObject = parent;
        raw->RefreshActiveInTree();
        SetScene(raw, parent->ownerScene);
        parent->children.push_back(std::move(tree));
    } else {
        Runtime* rt = current;
        Scene* s = rt->scenes->SceneForNewObjects();
        SetScene(raw, s);
        s->roots.push_back(std::move(tree));
    }
    return raw;
}

// ---- Coroutines and delayed calls.

void Runtime::DestroyChain(Task::Handle root) {
    // Follows the child links from the outermost task to the innermost and destroys in reverse, so
    // an awaited task goes before the one that awaits it. A null root gives an empty chain.
    std::vector<Task::Handle> chain;
    for (Task::Handle h = root; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

// Returns 0 when nothing was started. Otherwise the body runs here up to its first wait, and one
// that finishes at once is destroyed without ever being listed; its id is still returned and later
// matches nothing.
int Runtime::StartCoroutine(Task task, Component* owner) {
    if (!task.Valid()) return 0;
    if (owner && !owner->isActiveAndEnabled()) {
        Logger::Get().Log(LogType::Error, "Coroutine couldn't be started because the game object '" + owner->name() +
                                              "' is inactive!");
        return 0;
    }
    Task::Handle h = task.Release();
    h.promise().scheduled = true;
    const int id = nextCoroutineId++;
    h.resume();
    if (h.promise().done) {
        h.destroy();
        return id;
    }
    coroutines.push_back({h, ObjectRef<Component>(owner), id});
    return id;
}

// Leaves the entry in place with a null root. RunCoroutines erases such entries at the end of a
// pass, so a coroutine that stops another during the pass shifts nothing.
void Runtime::StopCoroutine(int id) {
    for (auto& c : coroutines)
        if (c.id == id && c.root) {
            DestroyChain(c.root);
            c.root = {};
        }
}

void Runtime::StopCoroutines(const Component* owner) {
    for (auto& c : coroutines)
        if (c.root && c.owner.Get() == owner) {
            DestroyChain(c.root);
            c.root = {};
        }
}

std::size_t Runtime::RunningCoroutines() const {
    std::size_t n = 0;
    for (auto& c : coroutines) n += c.root ? 1 : 0;
    return n;
}

// Runs twice a frame: after the updates for waits on frames, time and conditions, and after
// drawing for end-of-frame waits. The count is taken first, so coroutines begun during the pass,
// which have already run to their first wait, are looked at in the next one. Entries are reached
// by index because a resume can grow the vector.
void Runtime::RunCoroutines(bool endOfFrame) {
    const std::size_t n = coroutines.size();
    for (std::size_t i = 0; i < n && i < coroutines.size(); ++i) {
        Coroutine& co = coroutines[i];
        if (!co.root) continue;
        if (!co.owner.Alive()) {
            DestroyChain(co.root);
            co.root = {};
            continue;
        }
        // The innermost awaited task is the one that waits.
        Task::Handle leaf = co.root;
        while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None: ready = true; break;
            // With `until` at 10, the wait ends in frame 11.
            case WaitKind::NextFrame: ready = !endOfFrame && Time::frameCount > static_cast<int>(p.until); break;
            case WaitKind::ScaledSeconds: ready = !endOfFrame && Time::time >= p.until; break;
            case WaitKind::RealSeconds: ready = !endOfFrame && Time::realtimeSinceStartup >= p.until; break;
            case WaitKind::Until:
                if (!endOfFrame) {
                    try {
                        ready = p.predicate && p.predicate();
                    } catch (const std::exception& e) {
                        Debug::LogException(e);
                        DestroyChain(co.root);
                        coroutines[i].root = {};
                        continue;
                    }
                }
                break;
            case WaitKind::EndOfFrame: ready = endOfFrame; break;
            case WaitKind::Child: ready = false; break;
        }
        if (!ready) continue;
        // Cleared before the resume, because the task sets its next wait while it runs.
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        Task::Handle h = leaf;
        h.resume();
        // Finished tasks hand control back to the task that awaited them.
        while (h.promise().done) {
            // The parent's link is cleared before the finished child is destroyed, so DestroyChain
            // cannot reach a freed frame. The loop repeats because the resumed parent may finish
            // too: with A awaiting B and B awaiting C, the end of C can carry B and then A to
            // their ends in one pass.
            Task::Handle parent = h.promise().parent;
            if (!parent) break;
            parent.promise().child = {};
            parent.promise().wait = WaitKind::None;
            h.destroy();
            h = parent;
            h.resume();
        }
        // The vector may have grown during resume.
        Coroutine& again = coroutines[i];
        if (again.root && again.root.promise().done) {
            again.root.destroy();
            again.root = {};
        }
    }
    std::erase_if(coroutines, [](const Coroutine& c) { return !c.root; });
}

void Runtime::Invoke(std::function<void()> action, float seconds, bool unscaled, const Object* owner) {
    // The due time is absolute on the chosen clock: 2 seconds asked for at time 10 fall due at 12.
    // hasOwner tells a call that never had an owner from one whose owner has died. While
    // RunDelayed walks its list, new calls go to the incoming list, because growing the walked one
    // would invalidate its references.
    Delayed d{std::move(action), (unscaled ? Time::realtimeSinceStartup : double(Time::time)) + double(seconds),
              unscaled, owner != nullptr, ObjectRef<Object>(const_cast<Object*>(owner))};
    (runningDelayed ? delayedIncoming : delayed).push_back(std::move(d));
}

// Only empties the actions; RunDelayed skips and then erases such entries. A running delayed call
// may therefore cancel others, in either list.
void Runtime::CancelInvokes(const Object* owner) {
    for (auto& d : delayed)
        if (d.hasOwner && d.owner.Get() == owner) d.action = nullptr;
    for (auto& d : delayedIncoming)
        if (d.hasOwner && d.owner.Get() == owner) d.action = nullptr;
}

void Runtime::RunDelayed() {
    if (delayed.empty()) return;
    runningDelayed = true;
    for (std::size_t i = 0; i < delayed.size(); ++i) {
        Delayed& d = delayed[i];
        if (!d.action) continue;
        if (d.hasOwner && !d.owner.Alive()) {
            d.action = nullptr;
            continue;
        }
        const double now = d.unscaled ? Time::realtimeSinceStartup : double(Time::time);
        if (now < d.due) continue;
        // Moved out and marked as done before the call, so an action that cancels its owner's
        // calls does not destroy the function it is running in.
        auto action = std::move(d.action);
        d.action = nullptr;
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            LogUnknown(nullptr, "a delayed call");
        }
    }
    runningDelayed = false;
    std::erase_if(delayed, [](const Delayed& d) { return !d.action; });
    for (auto& d : delayedIncoming) delayed.push_back(std::move(d));
    delayedIncoming.clear();
}

// ---- The frame.

void Runtime::RunStarts() {
    // Only entries queued before this step are considered. An inactive or disabled component keeps
    // its place and is tried again next frame. The started flag is set and the slot emptied before
    // Start runs, so it cannot be sent twice, and the queue is compacted only if something
    // changed.
    const std::size_t n = startQueue.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = startQueue[i];
        if (!c) {
            any = true;
            continue;
        }
        if (c->started || !c->isActiveAndEnabled()) continue;
        c->started = true;
        startQueue[i] = nullptr;
        any = true;
        SafeCall(c, [&] { c->Start(); });
    }
    if (any) std::erase_if(startQueue, [](Component* c) { return c == nullptr || c->started; });
}

// The count is taken first, so components registered during the pass are left for later. One that
// has not had its Start is passed over, so a component awoken by another's Update gets its own
// first Update only after the next start step. When the base version ran and cleared hasUpdate or
// hasLateUpdate, the matching bit is dropped and the component is not called for it again.
void Runtime::RunUpdates(bool late) {
    const unsigned char call = late ? CALLS_LATE_UPDATE : CALLS_UPDATE;
    const std::size_t n = registry.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Most components have no Update of their own: once that is known, the loop passes
        // them by without touching them.
        if (!(registryCalls[i] & call)) continue;
        Component* c = registry[i];
        // isActiveAndEnabled, spelled out: this runs for every component of every frame.
        if (!c || !c->started || !c->isEnabled || !c->owner || !c->owner->activeInTree) continue;
        if (late) SafeCall(c, [&] { c->LateUpdate(); });
        else SafeCall(c, [&] { c->Update(); });
        // Still there (a component that destroyed itself left its entry empty)?
        if (registry[i] == c && !(late ? c->hasLateUpdate : c->hasUpdate))
            registryCalls[i] = static_cast<unsigned char>(registryCalls[i] & ~call);
    }
}

// Closes the gaps while keeping the order, and moves the call bits along with each component. [A,
// null, B] becomes [A, B], and B's registryIndex goes from 2 to 1. It must not run during a walk
// of the registry, so Tick calls it after destruction and scene loads.
void Runtime::Compact() {
    if (!registryDirty) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        if (!registry[i]) continue;
        registry[kept] = registry[i];
        registryCalls[kept] = registryCalls[i];
        registry[kept]->registryIndex = static_cast<int>(kept);
        ++kept;
    }
    registry.resize(kept);
    registryCalls.resize(kept);
    registryDirty = false;
}

void Runtime::RunDestroyQueue() {
    // An OnDestroy may queue further objects, so the queue is swapped out and worked off in
    // rounds. After 8 rounds the remainder waits for the next frame, which keeps objects that go
    // on queueing others from hanging this one.
    for (int round = 0; round < 8 && !destroyQueue.empty(); ++round) {
        std::vector<ObjectRef<Object>> now;
        now.swap(destroyQueue);
        for (auto& r : now) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) DestroyNow(g);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyNow(c);
        }
    }
}

void Runtime::HandleEvent(const InputEvent& e) {
    const float h = static_cast<float>(Screen::height);
    // Events count y down from the top, the game counts it up from the bottom: on a screen 1920
    // high, y 100 becomes 1820.
    const Vector2 world{e.x, h - e.y};
    switch (e.type) {
        case InputEventType::PointerDown:
            // Input is updated before the event system is told, so a handler that reads Input sees
            // the state that belongs to its event.
            Input::SetPointer(world, true, 1);
            events.PointerDown(e.pointerId, world);
            break;
        case InputEventType::PointerMove:
            Input::SetPointer(world, Input::GetMouseButton(0), Input::touchCount());
            events.PointerMove(e.pointerId, world);
            break;
        case InputEventType::PointerUp:
            Input::SetPointer(world, false, 0);
            events.PointerUp(e.pointerId, world);
            break;
        case InputEventType::Back: Input::PressBack(); break;
        case InputEventType::Key: Input::PressKey(e.key); break;
        case InputEventType::Text: Input::TypeText(e.text); break;
        case InputEventType::Pause: SendApplicationPause(true); break;
        case InputEventType::Resume: SendApplicationPause(false); break;
        case InputEventType::Quit: SendApplicationQuit(); break;
    }
}

void Runtime::SendApplicationPause(bool paused) {
    // A second pause (or resume) in a row is no new departure (or return).
    if (paused == Application::isPaused) return;
    Application::isPaused = paused;
    Application::isFocused = !paused;
    if (paused) events.CancelAll();
    // Components that awake during these callbacks are not told, since the count is taken
    // beforehand.
    const std::size_t n = registry.size();
    // Android order: focus lost then paused; on return, resumed then focused.
    for (int pass = 0; pass < 2; ++pass) {
        // When pausing, pass 0 sends the focus change and pass 1 the pause; when resuming, the two
        // swap.
        const bool focusPass = paused ? pass == 0 : pass == 1;
        for (std::size_t i = 0; i < n && i < registry.size(); ++i) {
            Component* c = registry[i];
            if (!c) continue;
            if (focusPass) SafeCall(c, [&] { c->OnApplicationFocus(!paused); });
            else SafeCall(c, [&] { c->OnApplicationPause(paused); });
        }
    }
    // Comes after both passes, so values that components store in their callbacks are written too;
    // a paused app may be ended without a resume.
    if (paused) PlayerPrefs::Save();
}

void Runtime::SendApplicationQuit() {
    // A phone pauses an app before it ends it, so the pause path keeps what a quit alone would
    // lose: the last stretch's play time, the session's ad counts, the departure. No resume
    // follows, so none of the ads a return may bring shows.
    SendApplicationPause(true);
    const std::size_t n = registry.size();
    for (std::size_t i = 0; i < n && i < registry.size(); ++i)
        if (Component* c = registry[i]) SafeCall(c, [&] { c->OnApplicationQuit(); });
    // Saved again for what OnApplicationQuit stored, since the pause path saved before those
    // calls, or did nothing if the app was already paused.
    PlayerPrefs::Save();
    quit = true;
}

// Tick calls this before input, so events meet canvases fitted to the current screen size, and
// again before drawing, for canvases created or loaded during the frame.
void Runtime::FitCanvases() {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    for (auto& s : scenes->scenes)
        for (auto& root : s->roots)
            if (auto* cv = root->GetComponent<Canvas>()) cv->FitToScreen(w, h);
    if (scenes->dontDestroy)
        for (auto& root : scenes->dontDestroy->roots)
            if (auto* cv = root->GetComponent<Canvas>()) cv->FitToScreen(w, h);
}

// Walks depth first and hands alpha, blocks and order down by value, so a group or canvas affects
// its own subtree and not its siblings. Nested alphas of 0.5 and 0.5 give 0.25; with
// ignoreParentGroups on the inner group the result is 0.5. What the walk read is noted in
// walkedTransforms and walkedSettings, from which DrawListStillValid later tells whether the list
// still holds.
void Runtime::Collect(GameObject* g, const RectTransform::World* parentWorld, float alpha, bool blocks, int order) {
    if (!g->active) return;
    RectTransform& t = g->rectTransform;
    // The cached world state: most of the tree stands still from frame to frame.
    const RectTransform::World& state = t.ResolveUnder(parentWorld);
    walkedTransforms.push_back({&t, state.stamp});
    const Affine2D& world = state.localToWorld;
    const Vector2 size = state.size;
    bool hasGraphic = false;
    for (auto& comp : g->components) {
        Component* c = comp.get();
        if (!c->isEnabled) continue;
        if (c->engineKind == Component::KIND_GRAPHIC) {
            hasGraphic = true;
        } else if (c->engineKind == Component::KIND_CANVAS_GROUP) {
            auto* group = static_cast<CanvasGroup*>(c);
            // Alpha is left out of the note: only hit tests reuse the list, while Draw collects a
            // fresh one and so has the current alpha.
            walkedSettings.push_back({c, group->blocksRaycasts, group->ignoreParentGroups, false, 0});
            if (group->ignoreParentGroups) {
                alpha = group->alpha;
                blocks = group->blocksRaycasts;
            } else {
                alpha *= group->alpha;
                blocks = blocks && group->blocksRaycasts;
            }
        } else if (c->engineKind == Component::KIND_CANVAS) {
            auto* canvas = static_cast<Canvas*>(c);
            walkedSettings.push_back({c, false, false, canvas->overrideSorting, canvas->sortingOrder});
            // A canvas on a root object sets the order even without overrideSorting; a nested one
            // without it keeps the inherited order.
            if (!g->parentObject || canvas->overrideSorting) order = canvas->sortingOrder;
        }
    }
    if (hasGraphic) {
        // Local coordinates with the pivot at the origin: a pivot of 0.5 and a width of 200 put
        // the left edge at -100.
        const Rect rect{-t.pivot.x * size.x, -t.pivot.y * size.y, size.x, size.y};
        // A second pass over the components, so that a group or canvas listed after a graphic on
        // the same object still counts for it.
        for (auto& comp : g->components)
            if (comp->isEnabled && comp->engineKind == Component::KIND_GRAPHIC)
                drawList.push_back({static_cast<Graphic*>(comp.get()), world, rect, alpha, blocks, order, drawSequence++});
    }
    // Children get later sequence numbers than their parent, so at equal order they are drawn over
    // it.
    for (auto& ch : g->children) Collect(ch.get(), &state, alpha, blocks, order);
}

void Runtime::SortDrawList() {
    // The walk made the sequence ascending, so the list is already in draw order unless a
    // raised canvas came before a lower one; then a stable pass by order puts it right. There
    // are only a few orders, so they are counted and each item placed once.
    const auto byOrder = [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; };
    if (std::is_sorted(drawList.begin(), drawList.end(), byOrder)) return;
    // Up to 16 different orders are counted. A seventeenth falls back to a comparison sort, in
    // which the sequence breaks ties and gives the same result as the stable pass.
    constexpr std::size_t MAX_ORDERS = 16;
    std::array<int, MAX_ORDERS> orders{};
    std::array<std::size_t, MAX_ORDERS> starts{};
    std::size_t count = 0;
    for (const DrawItem& item : drawList) {
        std::size_t k = 0;
        while (k < count && orders[k] != item.order) ++k;
        if (k == count) {
            if (count == MAX_ORDERS) {
                std::sort(drawList.begin(), drawList.end(), [](const DrawItem& a, const DrawItem& b) {
                    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
                });
                return;
            }
            orders[count++] = item.order;
        }
    }
    const auto end = orders.begin() + static_cast<std::ptrdiff_t>(count);
    std::sort(orders.begin(), end);
    auto slot = [&](int order) { return static_cast<std::size_t>(std::find(orders.begin(), end, order) - orders.begin()); };
    for (const DrawItem& item : drawList) ++starts[slot(item.order)];
    // Counts become the first place of each order.
    for (std::size_t k = 0, at = 0; k < count; ++k) {
        // Counts of 3, 2 and 4 become starts of 0, 3 and 5.
        const std::size_t n = starts[k];
        starts[k] = at;
        at += n;
    }
    sortBuffer.resize(drawList.size());
    // Each placement moves the start of its order on by one, so items of equal order stay in the
    // sequence of the walk.
    for (const DrawItem& item : drawList) sortBuffer[starts[slot(item.order)]++] = item;
    std::swap(drawList, sortBuffer);  // both keep their capacity
}

const std::vector<Runtime::DrawItem>& Runtime::CollectDrawList() {
    drawList.clear();
    walkedTransforms.clear();
    walkedSettings.clear();
    drawSequence = 0;
    auto walk = [&](Scene& s) {
        for (auto& root : s.roots) Collect(root.get(), nullptr, 1.0f, true, 0);
    };
    for (auto& s : scenes->scenes) walk(*s);
    // Walked last, so at equal order these objects are drawn over those of the loaded scenes.
    if (scenes->dontDestroy) walk(*scenes->dontDestroy);
    SortDrawList();
    drawListRevision = GameObject::TreeRevision();
    drawListCollected = true;
    return drawList;
}

bool Runtime::DrawListStillValid() const {
    // The tree's shape and flags first: when they stand, the same objects are walked in the
    // same order, so comparing what each of them showed the walk is enough.
    if (!drawListCollected || drawListRevision != GameObject::TreeRevision()) return false;
    for (const WalkedTransform& w : walkedTransforms)
        if (!w.transform->StillResolvedAs(w.stamp)) return false;
    for (const WalkedSetting& w : walkedSettings) {
        // Starts from the noted values and overwrites just the fields this kind of component has,
        // so one comparison serves both kinds.
        WalkedSetting now = w;
        if (w.component->engineKind == Component::KIND_CANVAS_GROUP) {
            const auto* group = static_cast<const CanvasGroup*>(w.component);
            now.blocksRaycasts = group->blocksRaycasts;
            now.ignoreParentGroups = group->ignoreParentGroups;
        } else {
            const auto* canvas = static_cast<const Canvas*>(w.component);
            now.overrideSorting = canvas->overrideSorting;
            now.sortingOrder = canvas->sortingOrder;
        }
        if (!(now == w)) return false;
    }
    return true;
}

// Several events of one frame can share a list; it is collected again once a handler has changed
// something the walk noted.
const std::vector<Runtime::DrawItem>& Runtime::HitTestList() {
    return DrawListStillValid() ? drawList : CollectDrawList();
}

void Runtime::Draw() {
    // With skipping on, the graphics draw into the recorder, and the result is shown only if it
    // differs from the picture on screen or a redraw was forced.
    IRenderer& r = skipUnchangedFrames ? static_cast<IRenderer&>(recorder) : backend.Renderer();
    CollectDrawList();
    r.BeginFrame(clearColor);
    // Maps world y, which points up, to screen y, which points down: at a height of 1920, 100
    // becomes 1820.
    const Affine2D flip{1, 0, 0, -1, 0, static_cast<float>(Screen::height)};
    DrawContext ctx;
    ctx.renderer = &r;
    lastDrawCount = 0;
    for (auto& item : drawList) {
        if (item.alpha <= 0.0f) continue;
        ctx.toScreen = flip * item.localToWorld;
        ctx.rect = item.rect;
        ctx.alpha = item.alpha;
        // The square root of the determinant's size is the mean scale of the transform, and
        // rotation does not change it: scales of 2 and 8 give 4.
        ctx.pixelScale = std::sqrt(std::fabs(item.localToWorld.a * item.localToWorld.d -
                                             item.localToWorld.b * item.localToWorld.c));
        try {
            item.graphic->Draw(ctx);
            ++lastDrawCount;
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    r.EndFrame();
    if (!skipUnchangedFrames) {
        lastFrameDrawn = true;
        return;
    }
    if (forceRedraw || backend.TakeRepaintRequest()) recorder.Invalidate();
    forceRedraw = false;
    lastFrameDrawn = !recorder.SameAsShown();
    if (lastFrameDrawn) recorder.Show();
    // Counts unchanged frames in a row. Reaching SETTLE_FRAMES permits idle waits and arms one
    // whole redraw for the next input.
    unchangedFrames = lastFrameDrawn ? 0 : unchangedFrames + 1;
    if (unchangedFrames >= SETTLE_FRAMES) inputRepaintDue = true;
}

// Finds how long the loop may sleep before something falls due: the least of the tween, delayed
// call and coroutine deadlines, capped at MAX_IDLE_WAIT. Zero means the normal pace, which is kept
// while the picture has not settled, work is queued, or a coroutine waits on something other than
// a clock.
double Runtime::IdleWaitSeconds() const {
    if (!skipUnchangedFrames || unchangedFrames < SETTLE_FRAMES) return 0;
    // A Start waiting on an inactive object runs only once something else activates it.
    const bool startDue = std::any_of(startQueue.begin(), startQueue.end(), [](const Component* c) {
        return c && !c->started && c->isActiveAndEnabled();
    });
    if (startDue || !destroyQueue.empty() || !scenes->pending.empty() || MainLoopQueue::Shared().Pending() > 0)
        return 0;
    double wait = MAX_IDLE_WAIT;
    // Scaled deadlines come in real time stretched by the time scale; frozen time never brings them.
    auto until = [&](double due, bool unscaled) {
        if (unscaled) return due - Time::realtimeSinceStartup;
        if (!(Time::timeScale > 0)) return MAX_IDLE_WAIT;
        // A deadline 3 game seconds away is 6 real seconds off at a time scale of 0.5, and 1.5 at
        // a scale of 2.
        return (due - double(Time::time)) / double(Time::timeScale);
    };
    // A paused tween, or one still in its delay, changes nothing on screen meanwhile.
    const TweenManager::Stillness still = TweenManager::Shared().StillFor(MAX_IDLE_WAIT);
    wait = std::min(wait, still.unscaled);
    if (Time::timeScale > 0) wait = std::min(wait, still.scaled / double(Time::timeScale));
    if (!(wait > 0)) return 0;
    for (const Delayed& d : delayed)
        if (d.action) wait = std::min(wait, until(d.due, d.unscaled));
    for (const Delayed& d : delayedIncoming)
        if (d.action) wait = std::min(wait, until(d.due, d.unscaled));
    for (const Coroutine& co : coroutines) {
        if (!co.root) continue;
        Task::Handle leaf = co.root;
        while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
        const auto& p = leaf.promise();
        switch (p.wait) {
            case WaitKind::ScaledSeconds: wait = std::min(wait, until(p.until, false)); break;
            case WaitKind::RealSeconds: wait = std::min(wait, until(p.until, true)); break;
            default: return 0;  // every frame: the next frame, a condition, the end of frame
        }
    }
    // A deadline already past gives a negative difference, which becomes no wait.
    return std::max(0.0, wait);
}

void Runtime::Tick() {
    inFrame = true;
    // 1. Time and screen.
    double raw = backend.FrameDelta();
    // Written as a negated test so that NaN also becomes 0; a plain `raw < 0` would let it
    // through.
    if (!(raw >= 0)) raw = 0;
    realTime += raw;
    // The game clocks take a clamped step, so a stall does not make everything jump, while
    // realTime keeps the full length. With a maximum of 0.1 and a time scale of 1, a 5 second
    // stall moves `time` by 0.1 and realtimeSinceStartup by 5.
    const float dt = std::min(static_cast<float>(raw), Time::maximumDeltaTime);
    Time::frameCount += 1;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup = realTime;
    Screen::width = backend.Renderer().Width();
    Screen::height = backend.Renderer().Height();
    Input::BeginFrame();
    FitCanvases();

    // 2. Backend events.
    inputEvents.clear();
    backend.PollEvents(inputEvents);
    if (!queuedInput.empty()) {
        inputEvents.insert(inputEvents.end(), std::make_move_iterator(queuedInput.begin()), std::make_move_iterator(queuedInput.end()));
        queuedInput.clear();
    }
    for (std::size_t i = 0; i < inputEvents.size(); ++i) HandleEvent(inputEvents[i]);
    // Input after a still stretch is when a stale picture would be noticed: draw it whole
    // whatever the comparison says. Once, not at every motion of a drag that follows.
    if (!inputEvents.empty() && inputRepaintDue) {
        forceRedraw = true;
        inputRepaintDue = false;
    }

    // 3-4. Start, Update, LateUpdate.
    RunStarts();
    RunUpdates(false);
    RunUpdates(true);

    // 5. Coroutines and delayed calls.
    RunCoroutines(false);
    RunDelayed();

    // 6. Tweens: scaled ones by the game clock, unscaled ones by real time.
    TweenManager::Shared().Update(Time::deltaTime, Time::unscaledDeltaTime);

    // 7. Work posted from other threads.
    MainLoopQueue::Shared().Drain();

    // 8. Destruction, then scene loads.
    RunDestroyQueue();
    // Has to be asked before ProcessPending works through the list.
    if (!scenes->pending.empty()) forceRedraw = true;
    scenes->ProcessPending(true);
    Compact();

    // 9. Draw, then end-of-frame waits. A window that is closing shows nothing more: the frame
    // after a quit would be drawn (whole, after the pause) for no one to see.
    FitCanvases();
    if (quit && skipUnchangedFrames) {
        lastFrameDrawn = false;
    } else {
        Draw();
    }
    RunCoroutines(true);
    inFrame = false;
}

void Runtime::Run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    // Work posted from another thread ends an idle wait at once.
    MainLoopQueue::Shared().SetWaker([this] { backend.Wake(); });
    // Clears the waker on every way out of Run, an exception included, because the lambda holds
    // this runtime and the queue is shared.
    struct StopWaking {
        ~StopWaking() { MainLoopQueue::Shared().SetWaker(nullptr); }
    } stopWaking;
    while (!QuitRequested()) {
        const double frameStart = seconds();
        Tick();
        // Reports the time Tick took, without the wait that follows.
        if (onFrameTimed) onFrameTimed(seconds() - frameStart, lastFrameDrawn);
        if (QuitRequested()) break;
        // Early frames sleep out their slot; a still picture waits longer, but input ends that wait.
        const double pace = FrameSleepSeconds(seconds(), frameStart, Application::targetFrameRate);
        const double idle = IdleWaitSeconds();
        // The second value is only what idling adds to the pace: a pace of 0.01 and an idle time
        // of 0.5 give 0.49.
        backend.Wait(pace, std::max(0.0, idle - pace));
    }
}

}  // namespace Brackle::Engine
