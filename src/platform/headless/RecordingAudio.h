#pragma once
// IAudio without a device that remembers every sound played, so tests can ask what was heard.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"

namespace Brackle::Engine {

class RecordingAudio final : public IAudio {
public:
    struct Played {
        SoundHandle sound = 0;
        std::string path;
        float volume = 0;
    };

    // Like the real one: cached by path, 0 when the file cannot be opened.
    SoundHandle LoadSound(const std::string& path) override;
    void PlayOneShot(SoundHandle sound, float volume) override;
    void StopAll() override { ++stopAllCount; }

    const std::vector<Played>& PlayedSounds() const { return played; }
    // Paths played, in order; a convenience for assertions.
    std::vector<std::string> PlayedPaths() const;
    int StopAllCount() const { return stopAllCount; }
    void ClearRecord();

private:
    std::unordered_map<std::string, SoundHandle> byPath;
    std::vector<std::string> paths;  // handle h is paths[h - 1]
    std::vector<Played> played;
    int stopAllCount = 0;
};

}  // namespace Brackle::Engine
