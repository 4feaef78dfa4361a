#pragma once
// IAudio on SDL2_mixer. Without an audio device it fails soft: sounds still get handles (for
// files that exist) and playing them does nothing, so the game runs the same on a silent box.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"

struct Mix_Chunk;

namespace Brackle::Engine {

class SdlAudio final : public IAudio {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 16;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Cached by path; 0 when the file cannot be read or decoded.
    SoundHandle LoadSound(const std::string& path) override;
    void PlayOneShot(SoundHandle sound, float volume) override;
    void StopAll() override;

    bool HasDevice() const { return deviceOpen; }

private:
    bool audioSubsystem = false;
    bool deviceOpen = false;
    std::unordered_map<std::string, SoundHandle> byPath;
    std::vector<Mix_Chunk*> chunks;  // handle h is chunks[h - 1]; nullptr without a device
};

}  // namespace Brackle::Engine
