#pragma once
// Keeps one input event-system object across scenes: a later copy switches its own object off.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Brackle::Quillory::Main {

class EventSystemSingleton : public Brackle::Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    static EventSystemSingleton* Current() { return instance.Get(); }

private:
    static inline Brackle::Engine::ObjectRef<EventSystemSingleton> instance;
};

}  // namespace Brackle::Quillory::Main
