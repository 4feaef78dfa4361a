// Replay codes: round trip, size, refusals of damaged and foreign codes; the daily's calendar.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/rules/DailyRules.h"
#include "session/rules/ReplayCode.h"

namespace Brackle::Quillory::Main {
namespace {

// Each move gives one Drop, with a Rotate before it when i % 5 is 2, and a Resume closes the list.
// 57 moves make 57 drops, 11 turns and 1 resume; 0 moves leave the Resume alone.
ReplayRecord SampleGame(int moves) {
    ReplayRecord r;
    r.start.seed = 0xDEADBEEFULL;  // a game's seed has 32 bits
    r.start.bands = {Difficulty{100, {1, 5, 3, 0}, 4, 2, 0, 0}, Difficulty{-1, {0, 2, 6, 4}, 5, 2, 2, 3}};
    // The last valid index into the two bands; 2 is refused further down.
    r.start.startBand = 1;
    r.start.minTilesTotal = 7;
    r.start.maxTilesTotal = 10;
    r.start.obstacleInterval = 9;
    r.start.freeRotatePerMatch = 5;
    for (int i = 0; i < moves; ++i) {
        if (i % 5 == 2) r.actions.push_back({ReplayActionKind::Rotate, static_cast<std::uint8_t>(i % 3), 0, 0});
        r.actions.push_back({ReplayActionKind::Drop, static_cast<std::uint8_t>(i % 3), static_cast<std::uint8_t>(i % 9),
                             static_cast<std::uint8_t>((i * 7) % 9)});
    }
    r.actions.push_back({ReplayActionKind::Resume, 0, 0, 0});
    return r;
}

TEST(ReplayCode, RoundTripsAndStaysWithinThreeBytesPerMove) {
    for (const int moves : {0, 1, 57, 400}) {
        const ReplayRecord r = SampleGame(moves);
        const std::string code = EncodeReplayCode(r);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
        const ReplayDecoded d = DecodeReplayCode(code);
        ASSERT_TRUE(d.record) << d.error;
        EXPECT_EQ(*d.record, r);
        // The start settings and the checksum take room however short the game is, so the limit is
        // tested only when there are moves enough to carry them: 171 characters for 57 moves.
        if (moves >= 57) {
            EXPECT_LE(code.size(), 3u * static_cast<std::size_t>(moves)) << moves << " moves";
        }
        // A link or a pasted line gives the same code.
        EXPECT_EQ(ReplayCodeFromText("https://x.example/?replay=" + code + "&a=b"), code);
        EXPECT_EQ(ReplayCodeFromText("  " + code + "\n"), code);
    }
}

TEST(ReplayCode, EveryChangedCharacterIsRefused) {
    const std::string code = EncodeReplayCode(SampleGame(30));
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Steps of 1 and 33 modulo 64 can't land on the original character, and '!' is outside the
        // alphabet. The step of 1 flips the lowest bit, so spare bits in a last character are
        // covered too.
        for (const char c : {alphabet[(alphabet.find(code[i]) + 1) % 64], alphabet[(alphabet.find(code[i]) + 33) % 64], '!'}) {
            std::string bad = code;
            bad[i] = c;
            const ReplayDecoded d = DecodeReplayCode(bad);
            EXPECT_FALSE(d.record) << "changed at " << i;
            EXPECT_FALSE(d.error.empty());
        }
    }
    EXPECT_FALSE(DecodeReplayCode(code.substr(0, code.size() - 1)).record);
    EXPECT_FALSE(DecodeReplayCode(code + "A").record);
    EXPECT_FALSE(DecodeReplayCode("").record);
}

TEST(ReplayCode, RefusesAnotherRulesVersionAndImpossibleFields) {
    std::vector<std::uint8_t> bytes = EncodeReplayBytes(SampleGame(3));
    bytes[0] = REPLAY_RULES_VERSION + 1;
    // The last 4 bytes are the checksum of those before them. It is worked out again over the
    // altered bytes and appended lowest byte first; with the old one the code would be refused as
    // damaged, not for its version.
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = Crc32(bytes);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    const ReplayDecoded d = DecodeReplayCode(Base64UrlEncode(bytes));
    EXPECT_FALSE(d.record);
    EXPECT_NE(d.error.find("rules version"), std::string::npos) << d.error;

    ReplayRecord r = SampleGame(1);
    r.start.startBand = 2;
    EXPECT_FALSE(ReplayRecordEncodable(r));
    r = SampleGame(1);
    r.actions[0].row = REPLAY_MAX_CELLS;
    EXPECT_THROW(EncodeReplayBytes(r), std::invalid_argument);
}

TEST(DailyCalendar, DatesSeedsAndRuns) {
    EXPECT_EQ(DateTextOf(UtcDayOf(0)), "1970-01-01");
    EXPECT_EQ(DateTextOf(UtcDayOf(1798761600)), "2027-01-01");
    EXPECT_EQ(DateTextOf(UtcDayOf(1798761599)), "2026-12-31");
    // Days round down, so the second before the epoch belongs to day -1; a division cut towards
    // zero would give 0.
    EXPECT_EQ(UtcDayOf(-1), -1);
    EXPECT_EQ(DateTextOf(UtcDayOf(951782400)), "2000-02-29");
    const std::int32_t day = UtcDayOf(1798761600);
    EXPECT_EQ(DailySeedOf(day), DailySeedOf(day));
    EXPECT_NE(DailySeedOf(day), DailySeedOf(day + 1));
    // Day - 4 is missing, so the run back from yesterday stops at 3. Seen from day + 1, yesterday
    // is the unplayed day itself, and the run is 0.
    const std::vector<std::int32_t> played{day - 5, day - 3, day - 2, day - 1};
    EXPECT_EQ(DaysInARow(played, day), 3) << "today not played yet: the run up to yesterday holds";
    const std::vector<std::int32_t> withToday{day - 2, day - 1, day};
    EXPECT_EQ(DaysInARow(withToday, day), 3);
    EXPECT_EQ(DaysInARow(played, day + 1), 0);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
