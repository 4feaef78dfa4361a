#pragma once
// IAudio through the page's Web Audio: a sound is decoded by the browser once loaded, and each
// one-shot is a buffer source of its own. The page resumes the audio context on the first
// touch or click, as browsers ask; sounds asked for before that are left out.
#include "platform/engine/Backend.h"

namespace Brackle::Engine {

class WebAudio final : public IAudio {
public:
    SoundHandle LoadSound(const std::string& path) override;
    void PlayOneShot(SoundHandle sound, float volume) override;
    void StopAll() override;
};

}  // namespace Brackle::Engine
