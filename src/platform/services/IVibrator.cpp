/*
 * Records and logs vibration requests, and turns waveforms into the on/off lists that a vibrator
 * without strengths takes. The two one-argument OnOffPattern overloads only mark each segment as
 * vibration or pause; the overload they both call does the merging and trimming.
 */
#include "platform/services/IVibrator.h"

#include <sstream>

#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {
template <class T>
void AppendList(std::ostringstream& out, const std::vector<T>& values) {
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
    out << ']';
}
}  // namespace

bool LoggingVibrator::Connect() {
    ++connectCount;
    return true;
}

bool LoggingVibrator::LoadVibrationEffect() {
    ++effectLookups;
    return true;
}

void LoggingVibrator::VibrateWave(const VibrationWave& wave) {
    calls.push_back(Call{true, wave});
    std::ostringstream line;
    line << "Vibrate waveform timings=";
    AppendList(line, wave.timings);
    line << " amplitudes=";
    AppendList(line, wave.amplitudes);
    line << " repeat=" << wave.repeat;
    Debug::Log(line.str());
}

void LoggingVibrator::VibratePattern(const std::vector<std::int64_t>& timings, int repeat) {
    calls.push_back(Call{false, VibrationWave{timings, {}, repeat}});
    std::ostringstream line;
    line << "Vibrate pattern timings=";
    AppendList(line, timings);
    line << " repeat=" << repeat;
    Debug::Log(line.str());
}

std::vector<std::int64_t> OnOffPattern(const std::vector<std::int64_t>& ms, const std::vector<bool>& on) {
    std::vector<std::int64_t> out;
    bool lastOn = false;
    // Stops at the end of the shorter list. Segments of 300 ms off, 100 on and 50 on become {0,
    // 300, 150}.
    for (std::size_t i = 0; i < ms.size() && i < on.size(); ++i) {
        if (ms[i] <= 0) continue;
        if (out.empty() && !on[i]) {  // the list starts with a vibration
            out.push_back(0);
            // Counts the 0 just added as a vibration, so the pause is appended after it instead of
            // merging into it.
            lastOn = true;
        }
        if (!out.empty() && on[i] == lastOn) out.back() += ms[i];
        else out.push_back(ms[i]);
        lastOn = on[i];
    }
    if (!out.empty() && !lastOn) out.pop_back();  // a trailing pause does nothing
    // Pauses alone leave just the leading 0, so the result is empty.
    if (out.size() == 1 && out[0] == 0) out.clear();
    return out;
}

std::vector<std::int64_t> OnOffPattern(const VibrationWave& wave) {
    std::vector<bool> on;
    // A timing without a matching amplitude counts as a pause.
    for (std::size_t i = 0; i < wave.timings.size(); ++i) on.push_back(i < wave.amplitudes.size() && wave.amplitudes[i] > 0);
    return OnOffPattern(wave.timings, on);
}

std::vector<std::int64_t> OnOffPattern(const std::vector<std::int64_t>& timings) {
    std::vector<bool> on;
    for (std::size_t i = 0; i < timings.size(); ++i) on.push_back(i % 2 == 1);
    return OnOffPattern(timings, on);
}

}  // namespace Brackle::Engine
