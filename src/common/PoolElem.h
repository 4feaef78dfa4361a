#pragma once
// Base of every pooled visual. When its object is deactivated (by itself, a parent being
// hidden, or its destruction) the element hands itself back through despawnAction.
// A derived class that overrides OnDisable must call PoolElem::OnDisable().
#include <functional>

#include "platform/engine/Component.h"

namespace Brackle::Quillory::Main {

class PoolElem : public Brackle::Engine::Component {
public:
    PoolElem() = default;
    // A copy is a fresh element: it belongs to no pool until spawned.
    PoolElem(const PoolElem& o) : Brackle::Engine::Component(o) {}

    void OnDisable() override;

    std::function<void()> despawnAction;
};

}  // namespace Brackle::Quillory::Main
