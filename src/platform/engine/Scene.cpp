/*
 * Keeps the list of loaded scenes and carries out queued requests to load and unload them. Public
 * calls add to `pending`; ProcessPending works through it, unloading old scenes and having Build
 * run the registered builder. While a builder runs, `building` directs new root objects into its
 * scene; otherwise they go to the active one. The DontDestroyOnLoad scene is held outside the
 * list, so a single load leaves it alone.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Brackle::Engine {

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string objectName) {
    GameObject* g = GameObject::Create(std::move(objectName), nullptr);
    // Create puts roots in the scene for new objects; move it here when that is another one.
    if (g->scene() != this) {
        GameObject::NoteTreeChange();
        auto& from = g->scene()->roots;
        for (auto it = from.begin(); it != from.end(); ++it)
            if (it->get() == g) {
                // Only the owning pointer moves, so `g` stays valid; the loop must stop after the
                // erase, which invalidates `it`.
                roots.push_back(std::move(*it));
                from.erase(it);
                break;
            }
        Runtime::SetScene(g, this);
    }
    return g;
}

std::vector<Scene*> LoadedScenesOfCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->Scenes().LoadedScenes() : std::vector<Scene*>{};
}

void SceneManager::RegisterScene(int buildIndex, Builder builder, std::string name) {
    if (name.empty()) name = "Scene" + std::to_string(buildIndex);
    // Registering an index again replaces its builder in place. A request already queued then uses
    // the new one, because Build looks it up when it runs.
    for (auto& r : registrations)
        if (r.buildIndex == buildIndex) {
            r.builder = std::move(builder);
            r.name = std::move(name);
            return;
        }
    registrations.push_back({buildIndex, std::move(name), std::move(builder)});
}

bool SceneManager::HasScene(int buildIndex) const {
    return std::any_of(registrations.begin(), registrations.end(),
                       [&](const Registration& r) { return r.buildIndex == buildIndex; });
}

const SceneManager::Registration& SceneManager::Find(int buildIndex) const {
    for (auto& r : registrations)
        if (r.buildIndex == buildIndex) return r;
    throw std::out_of_range("Scene with build index " + std::to_string(buildIndex) + " is not registered");
}

void SceneManager::LoadScene(int buildIndex) {
    (void)Find(buildIndex);
    // The index was checked first, so an unregistered one throws with nothing queued. No caller
    // sees this operation, so its activation cannot be held back.
    pending.push_back({buildIndex, false, std::make_shared<AsyncOperation>(), false, -1});
    Runtime* rt = Runtime::Current();
    // Outside a frame this runs the whole queue, including asynchronous loads that were still
    // waiting.
    if (!rt || !rt->InFrame()) ProcessPending(false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, bool additive) {
    (void)Find(buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    // The frame number makes it wait: a request from frame 10 runs in frame 11 at the earliest
    // when processed in a frame.
    pending.push_back({buildIndex, additive, op, false, Time::frameCount});
    return op;
}

void SceneManager::UnloadScene(int buildIndex) {
    // The index is not checked here; if no such scene is loaded when the request comes up, it is
    // dropped silently.
    pending.push_back({buildIndex, true, std::make_shared<AsyncOperation>(), true, -1});
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    // If an index was loaded twice, the one loaded first is returned. The DontDestroyOnLoad scene
    // is not searched.
    for (auto& s : scenes)
        if (s->buildIndex == buildIndex) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes) out.push_back(s.get());
    if (dontDestroy && !dontDestroy->roots.empty()) out.push_back(dontDestroy.get());
    return out;
}

Scene& SceneManager::DontDestroyOnLoadScene() {
    if (!dontDestroy) dontDestroy = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    return *dontDestroy;
}

Scene* SceneManager::SceneForNewObjects() const {
    if (building) return building;
    if (activeScene) return activeScene;
    // Objects made before any scene was loaded go to an untitled scene, as in an empty editor scene.
    auto* self = const_cast<SceneManager*>(this);
    // Becomes the active scene, so later calls find it above instead of adding another. It sits in
    // the normal list, and the next single load destroys it.
    self->scenes.push_back(std::make_unique<Scene>(-2, "Untitled"));
    self->activeScene = self->scenes.back().get();
    return self->activeScene;
}

void SceneManager::Unload(Scene* scene) {
    Runtime* rt = Runtime::Current();
    // Copied now because the scene is freed before sceneUnloaded is raised.
    const int index = scene->buildIndex;
    // Roots from the last so that sibling indices of the rest stay put while they go.
    while (!scene->roots.empty()) {
        GameObject* g = scene->roots.back().get();
        if (rt) rt->DestroyNow(g);
        else scene->roots.pop_back();
    }
    scene->isLoaded = false;
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
        if (it->get() == scene) {
            // Holds the scene past the erase until this block ends; the active scene falls back to
            // the oldest one left.
            auto keep = std::move(*it);
            scenes.erase(it);
            if (activeScene == scene) activeScene = scenes.empty() ? nullptr : scenes.front().get();
            break;
        }
    sceneUnloaded.Invoke(index);
}

Scene* SceneManager::Build(int buildIndex, bool additive) {
    const Registration& reg = Find(buildIndex);
    scenes.push_back(std::make_unique<Scene>(buildIndex, reg.name));
    Scene* scene = scenes.back().get();
    if (!additive || !activeScene) activeScene = scene;
    Runtime* rt = Runtime::Current();
    // Saved and restored so that a build started inside another builder hands new objects back to
    // the outer scene afterwards.
    Scene* outer = building;
    building = scene;
    if (rt) rt->HoldLifecycle();
    try {
        reg.builder(*scene);
    } catch (const std::exception& e) {
        // A builder that throws leaves its half-built scene loaded. Carrying on matters:
        // `building` must be reset and the lifecycle hold released, and sceneLoaded is still
        // raised.
        Debug::LogException(e);
    }
    building = outer;
    if (rt) rt->ReleaseLifecycle();
    sceneLoaded.Invoke(*scene);
    return scene;
}

void SceneManager::ProcessPending(bool inFrame) {
    if (pending.empty()) return;
    std::vector<Pending> now;
    std::vector<Pending> later;
    // Requests made by builders or event handlers during the loop land in the emptied `pending`,
    // not in the list being iterated.
    now.swap(pending);
    for (auto& p : now) {
        // An asynchronous load takes at least one frame, and waits while activation is held.
        if (inFrame && p.requestFrame >= Time::frameCount) {
            later.push_back(p);
            continue;
        }
        if (!p.op->allowSceneActivation) {
            p.op->progress = 0.9f;
            later.push_back(p);
            continue;
        }
        if (p.unload) {
            if (Scene* s = GetSceneByBuildIndex(p.buildIndex)) Unload(s);
            continue;
        }
        // Old scenes go before the builder runs, newest first, so the two sets are not loaded
        // together.
        if (!p.additive)
            while (!scenes.empty()) Unload(scenes.back().get());
        Build(p.buildIndex, p.additive);
        // Set before `completed` is raised, so its handlers see a finished operation; sceneLoaded
        // has already fired inside Build.
        p.op->progress = 1;
        p.op->isDone = true;
        p.op->completed.Invoke(*p.op);
    }
    // Postponed requests go behind those made during the loop.
    for (auto& p : later) pending.push_back(p);
}

}  // namespace Brackle::Engine
