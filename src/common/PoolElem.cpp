#include "common/PoolElem.h"

namespace Brackle::Quillory::Main {

void PoolElem::OnDisable() {
    if (!despawnHook.giveBack) return;
    // Held here: the hook may be replaced while it runs (the element is respawned at once).
    auto* giveBack = despawnHook.giveBack;
    if (const std::shared_ptr<void> pool = despawnHook.pool.lock()) giveBack(pool.get(), *this);
}

}  // namespace Brackle::Quillory::Main
