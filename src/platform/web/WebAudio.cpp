/*
 * Forwards sound calls to the page's Module.quilloryAudio object. Without that object, loading
 * gives 0 and the other calls do nothing.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(unsigned int, quillory_sound_load, (const char* pathPtr), {
    return Module.quilloryAudio ? Module.quilloryAudio.load(UTF8ToString(pathPtr)) : 0;
});
EM_JS(void, quillory_sound_play, (unsigned int id, float volume), {
    if (Module.quilloryAudio) Module.quilloryAudio.play(id, volume);
});
EM_JS(void, quillory_sound_stop_all, (), {
    if (Module.quilloryAudio) Module.quilloryAudio.stopAll();
});
// clang-format on

namespace Brackle::Engine {

SoundHandle WebAudio::LoadSound(const std::string& path) { return quillory_sound_load(path.c_str()); }

void WebAudio::PlayOneShot(SoundHandle sound, float volume) {
    // 0 is the handle a load gives without an audio object.
    if (sound == 0) return;
    // A volume of 1.5 is passed on as 1, and -0.2 as 0.
    quillory_sound_play(sound, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::StopAll() { quillory_sound_stop_all(); }

}  // namespace Brackle::Engine
