/*
 * Stands in for a phone's vibrator by keeping every request in call order and then writing it to
 * the log as one line. The connection and effect steps just count their calls and succeed, so a
 * caller goes on to vibrate as if hardware were there.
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
    // The false flag tells this entry from a waveform whose amplitude list was empty.
    calls.push_back(Call{false, VibrationWave{timings, {}, repeat}});
    std::ostringstream line;
    line << "Vibrate pattern timings=";
    AppendList(line, timings);
    line << " repeat=" << repeat;
    Debug::Log(line.str());
}

}  // namespace Brackle::Engine
