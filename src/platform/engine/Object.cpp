/*
 * Deletes the life record when LifeRef counts down to zero.
 */
#include "platform/engine/Object.h"

namespace Brackle::Engine {

void LifeRef::Free(ObjectLife* life) { delete life; }

}  // namespace Brackle::Engine
