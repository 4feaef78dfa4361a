#include "common/EventSystemSingleton.h"

#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main {

void EventSystemSingleton::Awake() {
    EventSystemSingleton* current = instance.Get();
    if (current && current != this) {
        gameObject()->SetActive(false);
        return;
    }
    instance = this;
}

void EventSystemSingleton::OnDestroy() {
    // Only the object in use clears the shared handle.
    if (instance.Get() == this) instance.Reset();
}

}  // namespace Brackle::Quillory::Main
