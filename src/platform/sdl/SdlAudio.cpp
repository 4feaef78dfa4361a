#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace Brackle::Engine {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("SdlAudio: no audio, sounds are silent: ") + SDL_GetError());
        return;
    }
    audioSubsystem = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("SdlAudio: no audio device, sounds are silent: ") + Mix_GetError());
        return;
    }
    deviceOpen = true;
    Mix_AllocateChannels(CHANNELS);
}

SdlAudio::~SdlAudio() {
    if (deviceOpen) Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    if (deviceOpen) Mix_CloseAudio();
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundHandle SdlAudio::LoadSound(const std::string& path) {
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (deviceOpen) {
        // The mixer leaks the stream of a file it cannot decode when it owns it, so we close it.
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (rw) {
            chunk = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!chunk) {
            Debug::LogError("SdlAudio: cannot load sound " + path + ": " + Mix_GetError());
            byPath.emplace(path, 0);
            return 0;
        }
    } else {
        // Decoding needs the device's format; without one, only check that the file is there.
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) {
            Debug::LogError("SdlAudio: cannot open sound " + path);
            byPath.emplace(path, 0);
            return 0;
        }
        SDL_RWclose(rw);
    }
    chunks.push_back(chunk);
    const auto handle = static_cast<SoundHandle>(chunks.size());
    byPath.emplace(path, handle);
    return handle;
}

void SdlAudio::PlayOneShot(SoundHandle sound, float volume) {
    if (!deviceOpen || sound == 0 || sound > chunks.size()) return;
    Mix_Chunk* chunk = chunks[sound - 1];
    if (!chunk) return;
    // Pick the channel and set its volume before starting, so the first samples are not loud.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return;  // every channel busy: a one-shot is dropped rather than cutting another
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::StopAll() {
    if (deviceOpen) Mix_HaltChannel(-1);
}

}  // namespace Brackle::Engine
