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
// On the main thread a known, initialised instance is returned without taking the lock: the
// instance only changes on the main thread (lookups, Awake, OnDestroy), so the lock guards
// other threads alone.
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Threads.h"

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
        if (T* known = published.load(std::memory_order_acquire); known && Brackle::Engine::MainThread::IsCurrent())
            return *known;
        std::lock_guard<std::recursive_mutex> lock(ThreadLock);
        T* current = instance.Get();
        if (!current) {
            Publish(nullptr);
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
        Publish(current);
        return *current;
    }

    // Safe during teardown: the instance exists and the application is not quitting.
    static bool IsAlive() {
        if (published.load(std::memory_order_acquire) && Brackle::Engine::MainThread::IsCurrent()) return _alive;
        std::lock_guard<std::recursive_mutex> lock(ThreadLock);
        return instance.Get() != nullptr && _alive;
    }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) = default;
    // However it goes (even freed without OnDestroy), a dead object is never handed out.
    ~MonoSingleton() override {
        if (publishedOwner.load(std::memory_order_acquire) == this) Publish(nullptr);
    }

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
                    Publish(nullptr);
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
        Publish(nullptr);
        instance.Reset();
        isInitialized = false;
        _alive = false;
    }

    void OnApplicationQuit() override {
        std::lock_guard<std::recursive_mutex> lock(ThreadLock);
        Detail::LogQuit();
        _alive = false;
        Publish(nullptr);
        instance.Reset();
    }

private:
    static void Publish(T* t) {
        publishedOwner.store(t ? static_cast<const MonoSingleton*>(t) : nullptr, std::memory_order_release);
        published.store(t, std::memory_order_release);
    }

    // Shared by every T object: one set per derived type.
    static inline Brackle::Engine::ObjectRef<T> instance;
    static inline std::recursive_mutex ThreadLock;
    // The initialised instance the main thread may take without the lock, and its base.
    static inline std::atomic<T*> published{nullptr};
    static inline std::atomic<const MonoSingleton*> publishedOwner{nullptr};
    static inline std::atomic<bool> isInitialized{false};
    static inline std::atomic<bool> _alive{true};
    static inline bool isAutoCreate = false;
};

}  // namespace Brackle::Singleton
