#pragma once
// Base of every scene manager: one live object per type, reached through T::Instance().
//
//   class UserDataManager : public Brackle::Singleton::MonoSingleton<UserDataManager> {
//   protected:
//       void Awake() override {
//           if (!AwakeSingleton()) return;  // a duplicate that destroyed itself: stop here
//           ...own set-up...
//       }
//       void Initialize() override { ...first-use set-up, runs once per instance... }
//       void OnDestroy() override { ...; MonoSingleton::OnDestroy(); }
//   };
//
// A derived class that overrides Awake must call AwakeSingleton() first and return when it
// gives false (the object no longer exists). One that overrides OnDestroy or
// OnApplicationQuit must call the base version. Instance() throws when no object of the type
// is in the loaded scenes; code that may run during teardown tests IsAlive() first.
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace Brackle::Singleton {

namespace Detail {
// "Brackle::Quillory::Main::UserDataManager" -> "UserDataManager", from a function signature
// naming the type as "T = ...".
std::string ShortTypeName(std::string_view signature);
template <class T>
const std::string& TypeNameOf() {
    static const std::string name = ShortTypeName(__PRETTY_FUNCTION__);
    return name;
}
void LogMoreThanOne(const std::string& firstName, const std::string& secondName);
// Logs the warning and throws.
[[noreturn]] void FailMissing(const std::string& typeName);
void LogDuplicateDestroyOld(const std::string& typeName);
void LogDuplicateDestroyNew(const std::string& typeName);
void LogQuit();
}  // namespace Detail

template <class T>
class MonoSingleton : public Brackle::Engine::Component {
public:
    // The one live T. Looks it up in the loaded scenes when unknown; runs Initialize on first
    // use. Throws std::runtime_error when there is none (or more than one, which are destroyed).
    static T& Instance() {
        std::lock_guard<std::recursive_mutex> lock(ThreadLock);
        T* current = instance.Get();
        if (!current) {
            instance.Reset();
            auto found = Brackle::Engine::FindObjectsOfType<T>();
            if (found.size() == 1) {
                instance = found.front();
            } else if (found.size() > 1) {
                Detail::LogMoreThanOne(found[0]->gameObject()->name, found[1]->gameObject()->name);
                for (T* t : found) Brackle::Engine::Destroy(t->gameObject());
            }
            current = instance.Get();
            if (!current) {
                isInitialized = false;
                isAutoCreate = true;
                Detail::FailMissing(Detail::TypeNameOf<T>());
            }
        }
        if (!isInitialized) {
            // Marked first so that Initialize may itself use Instance().
            isInitialized = true;
            try {
                static_cast<MonoSingleton&>(*current).Initialize();
            } catch (...) {
                isInitialized = false;
                throw;
            }
            _alive = true;
        }
        return *current;
    }

    // Safe during teardown: the instance exists and the application is not quitting.
    static bool IsAlive() {
        std::lock_guard<std::recursive_mutex> lock(ThreadLock);
        return instance.Get() != nullptr && _alive;
    }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) = default;

    void Awake() override { AwakeSingleton(); }

    // The creation step. False when this object was a duplicate and has been destroyed: the
    // caller must return at once without touching its members.
    bool AwakeSingleton() {
        T* self = static_cast<T*>(this);
        {
            std::lock_guard<std::recursive_mutex> lock(ThreadLock);
            T* current = instance.Get();
            if (current && current != self) {
                if (isAutoCreate) {
                    Detail::LogDuplicateDestroyOld(Detail::TypeNameOf<T>());
                    Brackle::Engine::DestroyImmediate(current->gameObject());
                    instance.Reset();
                    isAutoCreate = false;
                } else {
                    Detail::LogDuplicateDestroyNew(Detail::TypeNameOf<T>());
                    Brackle::Engine::DestroyImmediate(gameObject());
                    return false;
                }
            }
        }
        Instance();
        _alive = true;
        return true;
    }

    // First-use set-up of the instance; runs once per instance, from Instance().
    virtual void Initialize() {}

    void OnDestroy() override {
        std::lock_guard<std::recursive_mutex> lock(ThreadLock);
        // A duplicate going away leaves the instance in use alone.
        T* current = instance.Get();
        if (current && current != static_cast<T*>(this)) return;
        instance.Reset();
        isInitialized = false;
        _alive = false;
    }

    void OnApplicationQuit() override {
        std::lock_guard<std::recursive_mutex> lock(ThreadLock);
        Detail::LogQuit();
        _alive = false;
        instance.Reset();
    }

private:
    // Shared by every T object: one set per derived type.
    static inline Brackle::Engine::ObjectRef<T> instance;
    static inline std::recursive_mutex ThreadLock;
    static inline bool isInitialized = false;
    static inline bool _alive = true;
    static inline bool isAutoCreate = false;
};

}  // namespace Brackle::Singleton
