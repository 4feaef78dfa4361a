// The on/off list a strength-less vibrator (the browser's) gets for each haptic waveform, and
// the edges: leading and trailing pauses, empty segments, neighbours of one kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/services/IVibrator.h"

namespace Brackle::Engine {
namespace {

using Ms = std::vector<std::int64_t>;

TEST(VibrationPattern, WaveformsBecomeVibratePauseLists) {
    const struct {
        const char* name;
        VibrationWave wave;
        Ms expected;
    } cases[] = {
        {"light impact", {{0, 20}, {0, 40}}, {20}},
        {"success", {{0, 20, 20, 255}, {0, 40, 0, 255}}, {20, 20, 255}},
        {"failure", {{0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}}, {40, 20, 40, 20, 80, 20, 20}},
        {"a leading pause waits", {{30, 20}, {0, 40}}, {0, 30, 20}},
        {"a trailing pause goes", {{0, 20, 50}, {0, 40, 0}}, {20}},
        {"neighbours of one kind merge", {{0, 20, 30, 10}, {0, 40, 255, 0}}, {50}},
        {"amplitudes missing count as pauses", {{0, 20, 30}, {0, 40}}, {20}},
        {"only pauses is nothing", {{10, 20}, {0, 0}}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(OnOffPattern(c.wave), c.expected) << c.name;
}

TEST(VibrationPattern, BareTimingsAlternateFromAPause) {
    EXPECT_EQ(OnOffPattern(Ms{0, 20, 20, 255}), (Ms{20, 20, 255}));
    EXPECT_EQ(OnOffPattern(Ms{15, 20}), (Ms{0, 15, 20}));
    EXPECT_EQ(OnOffPattern(Ms{0, -5, 10}), (Ms{})) << "a negative time is no time";
    EXPECT_EQ(OnOffPattern(Ms{}), (Ms{}));
}

}  // namespace
}  // namespace Brackle::Engine
