/*
 * Copies object trees with Instantiate and loads scenes, both on a FakeBackend. The copy tests
 * build a template, instantiate it and compare the copy with its source, then change one side to
 * see that the other stays as it was. The scene tests register functions that fill a scene under a
 * build index, load those scenes directly or across Ticks, and check which objects and scenes
 * remain. Each test makes its Runtime before it creates objects or registers scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FakeBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"

namespace Brackle::Engine {
namespace {

// Shared by the Tiles of every test in the process, so SetUp zeroes it; otherwise a count would
// carry over into the next test.
int awakes = 0;

class Tile : public Component {
public:
    int value = 0;
    std::string kind;
    std::vector<int> cells;
    ObjectRef<GameObject> icon;       // inside the copied tree: redirected to the copy
    ObjectRef<GameObject> elsewhere;  // outside it: kept
    void Awake() override { ++awakes; }
    // The copied field still refers to the template's own child until the map turns it into the
    // matching new child. `elsewhere` is not passed through the map and keeps its target.
    void OnCloned(const CloneMap& map) override { icon = map.Remap(icon); }
};

class NotCopyable : public Component {
public:
    // Declaring the deleted copy constructor suppresses the implicit default one, which
    // AddComponent<NotCopyable>() needs.
    NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
};

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override { awakes = 0; }
    Testing::FakeBackend backend;
    // Declared after the backend it refers to: members are destroyed in reverse order, so the
    // backend outlives the runtime.
    Runtime runtime{backend};
};

TEST_F(InstantiateTest, CopiesComponentFieldsAndChildrenIndependently) {
    auto prefab = GameObject::CreateTemplate("Piece");
    prefab->transform()->sizeDelta = {120, 80};
    GameObject* icon = GameObject::Create("Icon", prefab.get());
    icon->AddComponent<Image>("art/icon.svg")->color = {1, 0, 0, 1};
    GameObject* hidden = GameObject::Create("Hidden", prefab.get());
    hidden->SetActive(false);
    GameObject* outside = GameObject::Create("Outside");
    auto* tile = prefab->AddComponent<Tile>();
    tile->value = 3;
    tile->kind = "glimmet";
    tile->cells = {1, 2, 3};
    tile->icon = icon;
    tile->elsewhere = outside;
    EXPECT_EQ(awakes, 0);  // templates get no lifecycle calls

    GameObject* parent = GameObject::Create("Tray");
    GameObject* copy = Instantiate(*prefab, parent);
    // The copy is live although its source is a template, and its Awake has run inside
    // Instantiate, before any Tick.
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(copy->name, "Piece(Clone)");
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->transform()->sizeDelta, (Vector2{120, 80}));
    auto* t = copy->GetComponent<Tile>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value, 3);
    EXPECT_EQ(t->kind, "glimmet");
    EXPECT_EQ(t->cells, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t->icon.Get(), copy->Find("Icon"));
    EXPECT_EQ(t->elsewhere.Get(), outside);
    EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
    auto* img = copy->Find("Icon")->GetComponent<Image>();
    EXPECT_EQ(img->sprite, "art/icon.svg");

    // If the copy shared storage with the template, the template would now show four cells and a
    // green icon.
    t->cells.push_back(4);
    img->color = {0, 1, 0, 1};
    EXPECT_EQ(tile->cells.size(), 3u);
    EXPECT_EQ(icon->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
}

TEST_F(InstantiateTest, ComponentThatCannotBeCopiedFailsTheCopyWithAnError) {
    auto prefab = GameObject::CreateTemplate("P");
    prefab->AddComponent<NotCopyable>();
    // A missing copy constructor is no compile error here: the component attaches normally, and
    // only the attempt to copy it throws.
    EXPECT_THROW(Instantiate(*prefab), std::logic_error);
    runtime.Tick();  // the loop still runs
}

TEST_F(InstantiateTest, ButtonCopyKeepsSettingsButNotListeners) {
    auto prefab = GameObject::CreateTemplate("B");
    prefab->AddComponent<Image>();
    auto* b = prefab->AddComponent<Button>();
    b->interactable = false;
    int clicks = 0;
    b->onClick.Subscribe([&] { ++clicks; });
    auto* copy = Instantiate(*prefab)->GetComponent<Button>();
    EXPECT_FALSE(copy->interactable);
    EXPECT_TRUE(copy->onClick.Empty());
    // The test never sets targetGraphic; the copy's must name the Image on the copy, not the
    // template's.
    EXPECT_EQ(copy->targetGraphic.Get(), copy->GetComponent<Image>());
}

TEST(SceneLoading, SingleLoadKeepsOnlyDontDestroyOnLoadObjects) {
    Testing::FakeBackend backend;
    Runtime runtime(backend);
    auto& sm = runtime.Scenes();
    std::vector<std::string> loaded;
    sm.RegisterScene(0, [](Scene& s) { s.CreateGameObject("splash"); });
    sm.RegisterScene(1, [](Scene& s) { s.CreateGameObject("game"); });
    sm.RegisterScene(2, [](Scene& s) { s.CreateGameObject("managers"); });
    auto conn = sm.sceneLoaded.Connect([&](Scene& s) { loaded.push_back(s.name); });
    sm.LoadScene(0);
    EXPECT_EQ(sm.ActiveSceneIndex(), 0);

    auto op = sm.LoadSceneAsync(2, true);
    bool completed = false;
    op->completed.Subscribe([&](AsyncOperation&) { completed = true; });
    EXPECT_FALSE(op->isDone);
    runtime.Tick();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_EQ(sm.ActiveSceneIndex(), 0);  // additive: the active scene stays
    GameObject* managers = sm.GetSceneByBuildIndex(2)->RootObjects().front().get();
    // Has to happen before the single load below, which would otherwise take this object away with
    // its scene.
    DontDestroyOnLoad(managers);
    ObjectRef<GameObject> splash = sm.GetActiveScene()->RootObjects().front().get();

    struct Loader : Component {
        void Update() override {
            // `done` is written after LoadScene returns, so this component must survive the call
            // although its own scene is being replaced. The splash object is gone only once the
            // Tick is over.
            if (!done) Runtime::Current()->Scenes().LoadScene(1);
            done = true;
        }
        bool done = false;
    };
    splash->AddComponent<Loader>();
    runtime.Tick();
    EXPECT_FALSE(splash.Alive());
    EXPECT_EQ(sm.ActiveSceneIndex(), 1);
    EXPECT_TRUE(ObjectRef<GameObject>(managers).Alive());
    EXPECT_TRUE(managers->IsDontDestroyOnLoad());
    // The scenes were registered without names, so each name comes from the build index, in load
    // order: 0, 2, 1.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Scene0", "Scene2", "Scene1"}));
    EXPECT_THROW(sm.LoadScene(9), std::out_of_range);
}

// A background load held back by its caller waits at 0.9 and finishes in the frame after it is
// let go; the scenes loaded before stay.
TEST(SceneLoading, HeldAdditiveLoadWaitsAtNineTenthsUntilAllowed) {
    Testing::FakeBackend backend;
    Runtime runtime(backend);
    auto& sm = runtime.Scenes();
    sm.RegisterScene(0, [](Scene& s) { s.CreateGameObject("splash"); });
    sm.RegisterScene(2, [](Scene& s) { s.CreateGameObject("managers"); });
    sm.LoadScene(0);
    auto op = sm.LoadSceneAsync(2, true);
    // Set before the first Tick, since an unheld load finishes in a single Tick, as the test above
    // shows.
    op->allowSceneActivation = false;
    for (int i = 0; i < 3; ++i) runtime.Tick();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    // While held, the scene cannot be found by its index, so callers see either no scene or a
    // finished one.
    EXPECT_EQ(sm.GetSceneByBuildIndex(2), nullptr);
    op->allowSceneActivation = true;
    runtime.Tick();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    ASSERT_NE(sm.GetSceneByBuildIndex(2), nullptr);
    EXPECT_NE(sm.GetSceneByBuildIndex(0), nullptr);
    EXPECT_EQ(sm.ActiveSceneIndex(), 0);
}

}  // namespace
}  // namespace Brackle::Engine
