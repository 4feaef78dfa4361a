#pragma once
// The main loop object. It owns the scene manager, event system, task scheduler, delayed calls and
// the destruction queue, and drives the tween manager and the main-loop queue.
//
// Tick() runs one frame in this order:
//   1. time (Time::* from the backend's FrameDelta, capped by Time::maximumDeltaTime),
//      root canvases fitted to the screen
//   2. backend events: pause/resume/quit lifecycle calls, back key, pointer events → EventSystem
//   3. Start of components that have not started
//   4. Update, then LateUpdate
//   5. coroutines and delayed calls
//   6. tweens (TweenManager::Shared().Update(scaled, unscaled))
//   7. posted main-loop work (MainLoopQueue::Shared().Drain())
//   8. deferred destruction, then pending scene loads
//   9. draw: the tree in sibling order, raised canvases by sortingOrder, colours multiplied by
//      CanvasGroup alphas; then WaitForEndOfFrame coroutines.
// One Runtime is current at a time (the last one made); the static APIs (Time, Instantiate,
// Destroy, FindObjectsOfType, SceneManager access) use it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Task.h"

namespace Brackle::Engine {

class Graphic;

class Runtime {
public:
    explicit Runtime(IBackend& backend);
    ~Runtime();  // destroys every scene (OnDisable/OnDestroy) while still current
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    void Tick();
    // Ticks until Application::Quit() or a backend Quit event.
    void Run();
    bool QuitRequested() const;
    bool InFrame() const { return inFrame; }

    SceneManager& Scenes() { return *scenes; }
    EventSystem& Events() { return events; }
    IBackend& Backend() { return backend; }
    IRenderer& Renderer() { return backend.Renderer(); }
    IAudio& Audio() { return backend.Audio(); }

    // Delayed call; `owner` (optional) cancels it when destroyed.
    void Invoke(std::function<void()> action, float seconds, bool unscaled = false, const Object* owner = nullptr);
    void CancelInvokes(const Object* owner);
    int StartCoroutine(Task task, Component* owner);
    void StopCoroutine(int id);
    void StopCoroutines(const Component* owner);
    std::size_t RunningCoroutines() const;

    // Pause/focus/quit as a backend would report them.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Every raycast target and drawable in draw order, as of the last call (reused storage).
    struct DrawItem {
        Graphic* graphic;
        Affine2D localToWorld;
        Rect rect;
        float alpha;
        bool blocksRaycasts;
        int order;
        int sequence;
    };
    const std::vector<DrawItem>& CollectDrawList();
    // Clear colour of the frame.
    Color clearColor{0, 0, 0, 1};
    // Draw calls issued by the last frame (for tests and the benchmark).
    int lastDrawCount = 0;

    // For GameObject/Component/Scene internals.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* g, bool nowActive);
    void OnEnabledChanged(Component* c);
    void DestroyNow(GameObject* g);
    void DestroyNow(Component* c);
    void QueueDestroy(Object* o);
    // While held, Awake/OnEnable of new components wait (Instantiate and scene builders).
    void HoldLifecycle();
    void ReleaseLifecycle();
    void MoveToDontDestroy(GameObject* root);
    static void SetScene(GameObject* g, Scene* s);
    // Copies `original` under `parent` (or as a root of the scene for new objects); no lifecycle.
    static GameObject* CloneInto(const GameObject& original, GameObject* parent, CloneMap& map);
    // Unlinks and frees without lifecycle calls (templates).
    static void DetachAndFree(GameObject* g);
    static void RemoveComponent(Component* c);

private:
    struct Coroutine {
        Task::Handle root;
        ObjectRef<Component> owner;
        int id;
    };
    struct Delayed {
        std::function<void()> action;
        double due;
        bool unscaled;
        bool hasOwner;
        ObjectRef<Object> owner;
    };

    template <class F> void SafeCall(Component* c, F&& f);
    void Awaken(Component* c);
    void EnableIfNeeded(Component* c);
    void DisableIfNeeded(Component* c);
    void RunStarts();
    void RunUpdates(bool late);
    void RunCoroutines(bool endOfFrame);
    void RunDelayed();
    void RunDestroyQueue();
    void Draw();
    void FitCanvases();
    void Collect(GameObject* g, const Affine2D& parentWorld, Vector2 parentSize, Vector2 parentPivot,
                 float alpha, bool blocks, int order);
    void Compact();
    void HandleEvent(const InputEvent& e);
    static void DestroyChain(Task::Handle root);
    void ForEachComponent(const std::function<void(Component*)>& f);

    IBackend& backend;
    Runtime* previous = nullptr;
    std::unique_ptr<SceneManager> scenes;
    EventSystem events;
    std::vector<Component*> registry;  // awakened components, nullptr where one left
    bool registryDirty = false;
    std::vector<Component*> startQueue;
    std::vector<Component*> pendingAwake;
    int lifecycleHold = 0;
    std::vector<Coroutine> coroutines;
    int nextCoroutineId = 1;
    std::vector<Delayed> delayed, delayedIncoming;
    bool runningDelayed = false;
    std::vector<ObjectRef<Object>> destroyQueue;
    std::vector<InputEvent> inputEvents;
    std::vector<DrawItem> drawList;
    int drawSequence = 0;
    bool inFrame = false;
    bool quit = false;
    double realTime = 0;
};

}  // namespace Brackle::Engine
