/*
 * Stands in for a sound device: LoadSound turns paths into handles, and PlayOneShot records each
 * valid handle with its path and clamped volume for later queries.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/Log.h"

namespace Brackle::Engine {

SoundHandle RecordingAudio::LoadSound(const std::string& path) {
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    if (!std::ifstream(path, std::ios::binary)) {
        Debug::LogError("RecordingAudio: cannot open sound " + path);
        // The failure is cached too, so a file that appears later under this path still gives 0.
        byPath.emplace(path, 0);
        return 0;
    }
    paths.push_back(path);
    // Taken after the push, so the first sound gets 1 and 0 stays free to mean failure.
    const auto handle = static_cast<SoundHandle>(paths.size());
    byPath.emplace(path, handle);
    return handle;
}

void RecordingAudio::PlayOneShot(SoundHandle sound, float volume) {
    if (sound == 0 || sound > paths.size()) return;  // the real mixer plays nothing for these either
    played.push_back(Played{sound, paths[sound - 1], std::clamp(volume, 0.0f, 1.0f)});
}

std::vector<std::string> RecordingAudio::PlayedPaths() const {
    std::vector<std::string> out;
    out.reserve(played.size());
    for (const Played& p : played) out.push_back(p.path);
    return out;
}

// Loaded sounds keep their handles.
void RecordingAudio::ClearRecord() {
    played.clear();
    stopAllCount = 0;
}

}  // namespace Brackle::Engine
