#pragma once
// The phone's vibrator through the page (navigator.vibrate), where the browser has one. The
// browser knows no strength: a waveform's segments of amplitude 0 are pauses and the others
// vibrate (OnOffPattern); it repeats nothing, so a pattern plays once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/IVibrator.h"

namespace Brackle::Engine {

class WebVibrator final : public IVibrator {
public:
    bool Connect() override;
    bool LoadVibrationEffect() override { return true; }
    void VibrateWave(const VibrationWave& wave) override;
    void VibratePattern(const std::vector<std::int64_t>& timings, int repeat) override;
};

// Opens a link in a new tab of the browser, apart from the game's page (noopener).
void OpenUrlInNewTab(const std::string& url);

}  // namespace Brackle::Engine
