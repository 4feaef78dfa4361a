#pragma once
// What a renderer that redraws only the damaged part of a frame tells its caches: every
// texture the frame shows counts as drawn in it, redrawn or not, so the budgets never evict
// what stays on screen.
#include "platform/engine/FrameRecord.h"
#include "platform/engine/PictureCache.h"
#include "platform/engine/TextCache.h"

namespace Brackle::Engine {

// Marks each texture `frame` draws as drawn this frame in whichever cache holds it, once per
// run of draws with the same texture (a board's cells share one). Call with both caches'
// frames open; the frame's draws then take their pixels without marking again.
void TouchFrameTextures(const FrameRecord& frame, TextCache& texts, PictureCache& pictures);

}  // namespace Brackle::Engine
