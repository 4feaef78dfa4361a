#include "common/PoolElem.h"

namespace Brackle::Quillory::Main {

void PoolElem::OnDisable() {
    if (!despawnHook.giveBack) return;
    // Held here: the hook may be replaced while it runs (the element is respawned at once).
    auto* giveBack = despawnHook.giveBack;
    void* pool = despawnHook.state;
    if (!despawnHook.pool.expired()) giveBack(pool, *this);
}

}  // namespace Brackle::Quillory::Main
