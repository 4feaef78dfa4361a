#pragma once
// Keeps its object (its root, that is) alive across single scene loads.
#include "platform/engine/Component.h"

namespace Brackle::Quillory::Main {

class DontDestroyOnLoadObject : public Brackle::Engine::Component {
public:
    void Awake() override;
};

}  // namespace Brackle::Quillory::Main
