#pragma once
// Scenes by build index. A scene is made by a builder function registered for its index; the
// builder creates the scene's objects (GameObject::Create with no parent puts roots in the scene
// being built). Awake/OnEnable of everything the builder made run after the builder returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace Brackle::Engine {

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex(buildIndex), name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const int buildIndex;  // -1 for the scene of DontDestroyOnLoad objects
    const std::string name;
    bool isLoaded = true;

    const std::vector<std::unique_ptr<GameObject>>& RootObjects() const { return roots; }
    // A root object of this scene.
    GameObject* CreateGameObject(std::string name);

private:
    std::vector<std::unique_ptr<GameObject>> roots;
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
};

// Unity's AsyncOperation for scene loads.
class AsyncOperation {
public:
    float progress = 0;  // 0 until loaded, then 1
    bool isDone = false;
    // While false the load waits at progress 0.9 (Unity's allowSceneActivation).
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    void RegisterScene(int buildIndex, Builder builder, std::string name = {});
    bool HasScene(int buildIndex) const;

    // Single load: at the end of the current frame (at once outside a frame) every loaded scene
    // except DontDestroyOnLoad objects is destroyed and the new scene becomes the active one.
    // Throws std::out_of_range for an unregistered index.
    void LoadScene(int buildIndex);
    // Loads during a later frame; `additive` keeps the loaded scenes (the active one stays
    // active). The operation completes (progress 1, isDone, `completed`) in the frame it loads.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, bool additive = false);
    // Destroys an additively loaded scene at the end of the frame.
    void UnloadScene(int buildIndex);

    Scene* GetActiveScene() const { return activeScene; }
    int ActiveSceneIndex() const { return activeScene ? activeScene->buildIndex : -1; }
    void SetActiveScene(Scene* scene) { activeScene = scene; }
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    // Loaded scenes in load order (the DontDestroyOnLoad scene, when it has objects, last).
    std::vector<Scene*> LoadedScenes() const;
    Scene& DontDestroyOnLoadScene();

    // Raised after a scene was built and awakened.
    Event<Scene&> sceneLoaded;
    Event<int> sceneUnloaded;  // build index

    // The scene objects are created in while nothing else is asked for.
    Scene* SceneForNewObjects() const;

private:
    struct Registration {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    struct Pending {
        int buildIndex;
        bool additive;
        std::shared_ptr<AsyncOperation> op;
        bool unload;
        int requestFrame;  // -1: as soon as possible
    };
    void ProcessPending(bool inFrame);
    Scene* Build(int buildIndex, bool additive);
    void Unload(Scene* scene);
    const Registration& Find(int buildIndex) const;

    std::vector<Registration> registrations;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> dontDestroy;
    Scene* activeScene = nullptr;
    Scene* building = nullptr;
    std::vector<Pending> pending;
    friend class Runtime;
};

// Every live component of type T in the loaded scenes, in tree order. Like Unity's default
// (includeInactive = false), components on inactive objects are left out (disabled components
// on active objects are included); includeInactive = true returns them all.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// The loaded scenes of the current runtime (none without one).
std::vector<Scene*> LoadedScenesOfCurrentRuntime();

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : LoadedScenesOfCurrentRuntime())
        for (auto& root : s->RootObjects()) {
            std::vector<T*> found;
            root->GetComponentsInChildren<T>(found, includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
}  // namespace Brackle::Engine
