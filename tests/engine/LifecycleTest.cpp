/*
 * Drives a Runtime over a fake backend one Tick at a time and checks which component callbacks
 * run, in what order and in which frame. Probe components append tagged lines to one shared
 * journal, and a test compares the lines gathered since its last look with the list it expects.
 * Taking the lines empties the journal, so moving a step across a Take changes what both
 * neighbouring checks see. The last test leaves the journal alone and checks that a tween ends
 * with the object it writes to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/FakeBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {
namespace {

std::vector<std::string> journal;

class Probe : public Component {
public:
    // In the initialiser the inner `tag` is the parameter, which hides the member of the same
    // name.
    explicit Probe(std::string tag = "p") : tag(std::move(tag)) {}
    std::string tag;
    bool throwInUpdate = false;
    int updates = 0;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override {
        // Counted and journalled before the throw, so a failing Update still shows that it was
        // called.
        ++updates;
        journal.push_back(tag + ".Update");
        if (throwInUpdate) throw std::runtime_error("boom in " + tag);
    }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { journal.push_back(tag + (p ? ".Pause(true)" : ".Pause(false)")); }
    void OnApplicationFocus(bool f) override { journal.push_back(tag + (f ? ".Focus(true)" : ".Focus(false)")); }
    void OnApplicationQuit() override { journal.push_back(tag + ".Quit"); }
};

// Adds a probe to another object during its own Update.
class Spawner : public Component {
public:
    // Must be set before the first Tick, since Update uses it without a null check.
    GameObject* target = nullptr;
    bool done = false;
    void Update() override {
        // Without this guard every frame would add another probe.
        if (done) return;
        done = true;
        journal.push_back("spawn");
        target->AddComponent<Probe>("late");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is global and outlives each fixture; a test may end with lines still in it, as
    // the one with the self-destroying component does.
    void SetUp() override { journal.clear(); }
    // Declared before the runtime, which takes a reference to it: members are built in this order
    // and destroyed in reverse, so the backend outlasts the runtime.
    Testing::FakeBackend backend;
    Runtime runtime{backend};
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, CreationFramesPauseAndDestructionRunInOrder) {
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));
    runtime.Tick();
    EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update", "p.LateUpdate"}));
    runtime.Tick();
    EXPECT_EQ(Take(), (Lines{"p.Update", "p.LateUpdate"}));

    // Pausing loses focus before it pauses, and resuming undoes the two in the opposite order; the
    // frame's own Update follows them.
    backend.Event(InputEventType::Pause);
    backend.Event(InputEventType::Resume);
    runtime.Tick();
    EXPECT_EQ(Take(), (Lines{"p.Focus(false)", "p.Pause(true)", "p.Pause(false)", "p.Focus(true)", "p.Update",
                             "p.LateUpdate"}));

    Destroy(g);
    EXPECT_TRUE(ObjectRef<GameObject>(g).Alive());  // deferred to the end of the frame
    // Taken while the object still lives, because after the next Tick `g` dangles and only the
    // handle may be asked.
    ObjectRef<GameObject> ref(g);
    runtime.Tick();
    EXPECT_EQ(Take(), (Lines{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(ref.Alive());
    runtime.Tick();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakensWhenFirstActivated) {
    GameObject* g = GameObject::Create("g");
    // Has to come before AddComponent: on an active object Awake and OnEnable run as soon as the
    // component is added.
    g->SetActive(false);
    g->AddComponent<Probe>();
    runtime.Tick();
    EXPECT_TRUE(Take().empty());
    g->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));
    runtime.Tick();
    EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update", "p.LateUpdate"}));
    // Off and on again repeats only OnDisable and OnEnable; Awake is not run a second time.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.OnDisable", "p.OnEnable"}));
    // A destroyed object that never became active gets no OnDestroy.
    GameObject* never = GameObject::Create("never");
    never->SetActive(false);
    never->AddComponent<Probe>("n");
    DestroyImmediate(never);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ComponentAddedMidFrameStartsNextFrame) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Spawner>()->target = b;
    runtime.Tick();
    // Awake and OnEnable run inside AddComponent, hence right after "spawn", while Start, Update
    // and even LateUpdate wait for the next frame.
    EXPECT_EQ(Take(), (Lines{"spawn", "late.Awake", "late.OnEnable"}));
    runtime.Tick();
    EXPECT_EQ(Take(), (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ExceptionInOneUpdateDoesNotStopTheOthers) {
    LogCapture log;
    auto* bad = GameObject::Create("bad")->AddComponent<Probe>("bad");
    auto* good = GameObject::Create("good")->AddComponent<Probe>("good");
    bad->throwInUpdate = true;
    runtime.Tick();
    // The second frame shows that a component that threw is still called afterwards, so both
    // counts reach 2.
    runtime.Tick();
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(good->updates, 2);
    EXPECT_TRUE(log.Contains("boom in bad"));
}

// The loop stops calling an Update a component does not have; what it learnt stays with each
// component when an earlier one leaves (here one that destroys itself in its Update).
TEST_F(LifecycleTest, UpdatesKeepReachingTheComponentsThatHaveThemAsOthersLeave) {
    struct SelfDestroying : Component {
        void Update() override {
            journal.push_back("gone");
            DestroyImmediate(this);
        }
    };
    struct LateOnly : Component {
        int lates = 0;
        void LateUpdate() override { ++lates; }
    };
    GameObject* g = GameObject::Create("g");
    // Added first, so that its removal happens ahead of the two components whose calls are
    // counted.
    g->AddComponent<SelfDestroying>();
    auto* late = g->AddComponent<LateOnly>();
    auto* probe = g->AddComponent<Probe>("p");
    // The removal falls in the first of three frames; a count of 3 therefore means that neither
    // that frame nor a later one skipped a component.
    for (int i = 0; i < 3; ++i) runtime.Tick();
    EXPECT_EQ(probe->updates, 3);
    EXPECT_EQ(late->lates, 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "gone"), 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndParentDeactivationReachesChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    auto* p = child->AddComponent<Probe>("c");
    runtime.Tick();
    // Drops the lines of creation and the first frame, leaving only what disabling causes.
    Take();
    p->SetEnabled(false);
    runtime.Tick();
    EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
    // Enabled while the parent is still active, so OnEnable comes at once and the parent's
    // deactivation then adds OnDisable.
    p->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"c.OnEnable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

// As on a phone, a quit comes after the pause; a quit from the background is not paused twice.
TEST_F(LifecycleTest, QuitPassesThroughThePauseReachesEveryComponentAndStopsTheLoop) {
    struct Case {
        bool pausedFirst;
        Lines expected;
    };
    for (const Case& c : {Case{false, {"p.Focus(false)", "p.Pause(true)", "p.Quit"}}, Case{true, {"p.Quit"}}}) {
        SCOPED_TRACE(c.pausedFirst);
        // The round before ended paused; this lifts the pause before the new probe exists, so it
        // leaves no line of its own.
        runtime.SendApplicationPause(false);
        GameObject* g = GameObject::Create("g");
        g->AddComponent<Probe>();
        runtime.Tick();
        if (c.pausedFirst) runtime.SendApplicationPause(true);
        // Also discards the lines of a pause sent just above, so the second case sees only what
        // the quit adds.
        Take();
        backend.Event(InputEventType::Quit);
        runtime.Tick();
        auto lines = Take();
        // Only the leading lines are compared. Five lines against three expected are cut to three;
        // two lines stay two, since min keeps resize from padding with empty strings, and the
        // comparison fails.
        lines.resize(std::min(lines.size(), c.expected.size()));
        EXPECT_EQ(lines, c.expected);
        EXPECT_TRUE(runtime.QuitRequested());
        Destroy(g);
        runtime.Tick();
    }
}

}  // namespace
}  // namespace Brackle::Engine

#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine {
namespace {

// A tween on an object destroyed while it runs would write freed memory.
TEST(DestroyedTarget, TweensOfADestroyedObjectAreKilled) {
    Testing::FakeBackend backend;
    Runtime runtime(backend);
    GameObject* g = GameObject::Create("g");
    RectTransform* t = g->transform();
    auto tween = TweenManager::Shared()
                     .To([t] { return t->localScale.x; }, [t](float v) { t->localScale.x = v; }, 2.0f, 1.0f)
                     .SetTarget(t);
    // Both lambdas hold the raw pointer `t`, so after the destruction only this handle can tell
    // whether the transform lives.
    ObjectRef<RectTransform> transformRef(t);
    runtime.Tick();
    EXPECT_TRUE(tween.IsActive());
    Destroy(g);
    // Destroy is deferred, so it is this frame that removes the object, and the tween must be
    // inactive once it ends.
    runtime.Tick();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(transformRef.Alive());
    runtime.Tick();  // under ASan a live tween here would be a use after free
}

}  // namespace
}  // namespace Brackle::Engine
