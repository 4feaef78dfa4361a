/*
 * Marks the textures a recorded frame draws as used, passing over clips, texture 0 and immediate
 * repeats; the text cache is asked first whose each is.
 */
#include "platform/engine/DrawnTextures.h"

namespace Brackle::Engine {

void TouchFrameTextures(const FrameRecord& frame, TextCache& texts, PictureCache& pictures) {
    TextureHandle last = 0;
    for (const FrameRecord::Command& c : frame.Commands()) {
        if (c.clip || c.texture == 0 || c.texture == last) continue;
        last = c.texture;
        if (texts.IsText(c.texture)) {
            texts.Touch(c.texture);
        } else {
            pictures.Touch(c.texture);
        }
    }
}

}  // namespace Brackle::Engine
