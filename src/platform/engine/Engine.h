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
// With skipUnchangedFrames (the desktop window) step 9 records the draw calls and hands them to
// the backend only when they differ from the frame on screen, and a renderer that keeps its
// pixels redraws only the rectangles where they differ; Run() then paces frames to
// Application::targetFrameRate and, while the picture stays still, waits for input or the next
// timer instead of ticking.
// One Runtime is current at a time (the last one made); the static APIs (Time, Instantiate,
// Destroy, FindObjectsOfType, SceneManager access) use it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/FramePacing.h"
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
    // Ticks until Application::Quit() or a backend Quit event, waiting between frames as the
    // backend allows (IBackend::Wait).
    void Run();
    // Told after each frame Run ticks: the seconds its Tick took (drawing and presenting
    // included) and whether it drew; for a benchmark's frame log.
    std::function<void(double tickSeconds, bool drawn)> onFrameTimed;
    // Off (every frame drawn) unless the loop owner turns it on; headless runs and the simulator
    // keep it off, so their frames and screenshots are as before.
    bool skipUnchangedFrames = false;
    // Whether the last Tick handed a frame to the backend.
    bool LastFrameDrawn() const { return lastFrameDrawn; }
    // Where the last drawn frame was drawn, with skipUnchangedFrames (the whole screen for a
    // frame drawn whole).
    const std::vector<DamageRect>& LastDamage() const { return recorder.LastDamage(); }
    // Longest the loop may wait for input before the next Tick without missing a change on
    // screen: 0 while anything animates or runs every frame, else the time to the earliest
    // delayed call, timed coroutine wait or tween leaving its delay (a paused one waits for
    // whoever plays it), at most MAX_IDLE_WAIT.
    double IdleWaitSeconds() const;
    // Caps the idle wait: what changes the picture from an Update that polls the clock shows
    // at most this late (work posted from another thread wakes the loop at once).
    static constexpr double MAX_IDLE_WAIT = 0.1;
    // Unchanged frames in a row before the loop may idle (a change can take a frame to settle).
    static constexpr int SETTLE_FRAMES = 2;
    bool QuitRequested() const;
    bool InFrame() const { return inFrame; }

    // Input that a driver inside the game makes (a replay's playback): handled in the next frame
    // right after the backend's own events, exactly as if the backend had delivered it.
    void QueueInput(InputEvent e) { queuedInput.push_back(std::move(e)); }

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
    // The draw list as a hit test needs it: the last one collected while nothing it depends
    // on has changed since (layout values, the tree and its active and enabled flags, groups'
    // raycast blocking, canvases' sorting), else a fresh one. Alphas may be stale.
    const std::vector<DrawItem>& HitTestList();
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
    void Collect(GameObject* g, const RectTransform::World* parentWorld, float alpha, bool blocks, int order);
    void SortDrawList();
    bool DrawListStillValid() const;
    void Compact();
    void HandleEvent(const InputEvent& e);
    static void DestroyChain(Task::Handle root);
    void ForEachComponent(const std::function<void(Component*)>& f);

    IBackend& backend;
    Runtime* previous = nullptr;
    std::unique_ptr<SceneManager> scenes;
    EventSystem events;
    std::vector<Component*> registry;  // awakened components, nullptr where one left
    // Per registry entry: which of Update and LateUpdate it still needs to be called for.
    static constexpr unsigned char CALLS_UPDATE = 1, CALLS_LATE_UPDATE = 2;
    std::vector<unsigned char> registryCalls;
    bool registryDirty = false;
    std::vector<Component*> startQueue;
    std::vector<Component*> pendingAwake;
    int lifecycleHold = 0;
    std::vector<Coroutine> coroutines;
    int nextCoroutineId = 1;
    std::vector<Delayed> delayed, delayedIncoming;
    bool runningDelayed = false;
    std::vector<ObjectRef<Object>> destroyQueue;
    std::vector<ObjectRef<Component>> activeChangeBuffer;  // OnActiveChanged's, reused
    std::vector<InputEvent> inputEvents;
    std::vector<InputEvent> queuedInput;
    std::vector<DrawItem> drawList;
    std::vector<DrawItem> sortBuffer;  // SortDrawList's, reused
    // What the last collect walked, to tell whether its list still holds: every object's
    // transform with the world state it had, and the settings of its groups and canvases.
    struct WalkedTransform {
        const RectTransform* transform;
        std::uint64_t stamp;
    };
    struct WalkedSetting {
        const Component* component;
        bool blocksRaycasts, ignoreParentGroups, overrideSorting;
        int sortingOrder;
        bool operator==(const WalkedSetting&) const = default;
    };
    std::vector<WalkedTransform> walkedTransforms;
    std::vector<WalkedSetting> walkedSettings;
    std::uint64_t drawListRevision = 0;
    bool drawListCollected = false;
    FrameRecorder recorder;
    bool lastFrameDrawn = false;
    bool forceRedraw = true;
    bool inputRepaintDue = true;  // the next input draws whole: the picture was still since
    int unchangedFrames = 0;
    int drawSequence = 0;
    bool inFrame = false;
    bool quit = false;
    double realTime = 0;
};

}  // namespace Brackle::Engine
