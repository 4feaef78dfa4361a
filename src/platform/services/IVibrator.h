#pragma once
// The operating system's vibrator as the game's haptics reach it: a connection step (the
// current activity, its "vibrator" service and the application context), the waveform effect
// class that exists from API level 26 on, and the two ways of vibrating (a waveform with
// amplitudes, or a bare timing pattern on older systems).
#include <cstdint>
#include <string>
#include <vector>

namespace Brackle::Engine {

// One waveform as the OS's "createWaveform" takes it: timings in ms (off, on, off, ...),
// amplitudes 0..255 per segment, repeat index (-1 plays once).
struct VibrationWave {
    std::vector<std::int64_t> timings;
    std::vector<int> amplitudes;
    int repeat = -1;
};

class IVibrator {
public:
    virtual ~IVibrator() = default;
    // Obtains the current activity, the "vibrator" service and "getApplicationContext".
    // False when there is no vibrator to talk to.
    virtual bool Connect() = 0;
    // Looks up "android.os.VibrationEffect"; false when the class is missing.
    virtual bool LoadVibrationEffect() = 0;
    // API level 26 and above: "vibrate" with a waveform made by "createWaveform".
    virtual void VibrateWave(const VibrationWave& wave) = 0;
    // API level 25 and below: "vibrate" with the timings only.
    virtual void VibratePattern(const std::vector<std::int64_t>& timings, int repeat) = 0;
};

// A vibrator that knows no strength (a browser's navigator.vibrate) takes a list of
// vibrate, pause, vibrate, ... milliseconds. This is that list for segments given as
// (milliseconds, vibrates): neighbours of one kind merge, empty ones drop out, a leading pause
// stays as a vibration of 0 ms before it and a trailing pause goes.
std::vector<std::int64_t> OnOffPattern(const std::vector<std::int64_t>& ms, const std::vector<bool>& on);
// The segments of a waveform (amplitude 0 is a pause) and of a bare timing pattern (off, on,
// off, ...), as OnOffPattern takes them.
std::vector<std::int64_t> OnOffPattern(const VibrationWave& wave);
std::vector<std::int64_t> OnOffPattern(const std::vector<std::int64_t>& timings);

// The desktop's vibrator: there is none, so every request is written to the log and kept, so
// tests and the simulator can see what a phone would have felt.
class LoggingVibrator final : public IVibrator {
public:
    struct Call {
        bool withAmplitudes = false;
        VibrationWave wave;
    };

    bool Connect() override;
    bool LoadVibrationEffect() override;
    void VibrateWave(const VibrationWave& wave) override;
    void VibratePattern(const std::vector<std::int64_t>& timings, int repeat) override;

    const std::vector<Call>& Calls() const { return calls; }
    void Clear() { calls.clear(); }
    int connectCount = 0;
    int effectLookups = 0;

private:
    std::vector<Call> calls;
};

}  // namespace Brackle::Engine
