#include "common/PoolElem.h"

namespace Brackle::Quillory::Main {

void PoolElem::OnDisable() {
    if (!despawnAction) return;
    // A copy: the action may be replaced while it runs (the element is respawned at once).
    auto action = despawnAction;
    action();
}

}  // namespace Brackle::Quillory::Main
