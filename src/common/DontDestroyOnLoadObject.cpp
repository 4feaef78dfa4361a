/*
 * Hands the component's object to the engine's keep-alive call as soon as it wakes.
 */
#include "common/DontDestroyOnLoadObject.h"

#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main {

void DontDestroyOnLoadObject::Awake() { Brackle::Engine::DontDestroyOnLoad(gameObject()); }

}  // namespace Brackle::Quillory::Main
