// The recording file next to the saved game, the last finished games and the daily results.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RecordTestUtil.h"
#include "data/MatchRecorder.h"
#include "platform/engine/FileOps.h"

namespace Brackle::Quillory::Main {
namespace {
using Testing::ScratchDir;

// Gives the same start for each call with the same day, so a test can compare a stored start with
// a newly made one. Ordinary games use the default of -1.
ReplayStart Start(std::int32_t day = -1) {
    ReplayStart s;
    s.seed = 99;
    s.dailyDay = day;
    s.bands = {Difficulty{-1, {1, 2, 3, 4}, 5, 2, 0, 0}};
    s.minTilesTotal = 7;
    s.maxTilesTotal = 10;
    s.obstacleInterval = 10;
    s.freeRotatePerMatch = 5;
    return s;
}

TEST(RecordingFile, RoundTripsAndRefusesEveryDamage) {
    ReplayRecord r{Start(), {{ReplayActionKind::Drop, 1, 2, 3}, {ReplayActionKind::Rotate, 0, 0, 0}}};
    // The deal state is wider than 32 bits, so a cut value would not survive the round trip. The
    // last argument is the number of drops: 1, as the rotation does not count.
    const std::vector<std::uint8_t> bytes = MatchRecorder::EncodeRecordingFile(r, 0x1234567890ULL, 1);
    const auto back = MatchRecorder::DecodeRecordingFile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->record, r);
    EXPECT_EQ(back->dealState, 0x1234567890ULL);
    EXPECT_EQ(back->drops, 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> bad = bytes;
        // Flips one bit in each byte in turn. Every position must be refused, so no byte of the
        // file may be left out of the decoder's checks.
        bad[i] ^= 0x10;
        EXPECT_FALSE(MatchRecorder::DecodeRecordingFile(bad)) << "byte " << i;
    }
    EXPECT_FALSE(MatchRecorder::DecodeRecordingFile(std::span(bytes).first(bytes.size() - 1)));
}

TEST(MatchRecorderRecords, KeepsTheLastGamesAndCountsTheDaysFirstFinishedAttempt) {
    ScratchDir dir;
    const std::int32_t day = 20'000;
    {
        // This recorder ends with the block, so whatever the second one reports below must have
        // come from the files.
        MatchRecorder rec;
        rec.SetPersistentDataPath(dir.Dir());
        for (int g = 0; g < 25; ++g) {
            rec.BeginGame(Start());
            rec.RecordDrop(0, g % 8, 0);
            rec.FinishGame(g, 1, 1000 + g);
        }
        EXPECT_EQ(rec.RecentGames().size(), MatchRecorder::RECENT_KEPT);
        // The games score 0 to 24 in order, so the newest is at the back.
        EXPECT_EQ(rec.RecentGames().back().score, 24);
        EXPECT_EQ(rec.LastFinishedCode(), rec.RecentGames().back().code);

        rec.SetMode(MatchMode::Daily, Start(day));
        // The first attempt sets the score to 40, the second raises only the best to 70, and the
        // third, at 10, changes neither.
        for (const int score : {40, 70, 10}) {
            rec.BeginGame(Start());
            EXPECT_EQ(rec.GameStart().dailyDay, day) << "a daily is dealt from the day's start";
            rec.RecordDrop(1, 1, 1);
            rec.FinishGame(score, 1, 5000);
        }
        // The day before is played after the later day, so the count of days in a row cannot
        // depend on the order in which results were added.
        rec.SetMode(MatchMode::Daily, Start(day - 1));
        rec.BeginGame(Start());
        rec.FinishGame(5, 0, 4000);
    }
    MatchRecorder again;
    again.SetPersistentDataPath(dir.Dir());
    again.LoadRecords();
    EXPECT_EQ(again.RecentGames().size(), MatchRecorder::RECENT_KEPT);
    const DailyResult* today = again.DailyResultOf(day);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->score, 40) << "the first finished attempt counts";
    EXPECT_EQ(today->best, 70);
    // The day and the one before it both have a result, which makes 2. Seen from two days later,
    // the day in between has none, so the row is broken.
    EXPECT_EQ(again.DaysInARowAt(day), 2);
    EXPECT_EQ(again.DaysInARowAt(day + 2), 0);
}

// Both files hold broken JSON, which must load as empty lists without an error. The playback after
// that must leave the records as empty as they were.
TEST(MatchRecorderRecords, APlaybackKeepsNothingAndADamagedRecordReadsAsEmpty) {
    ScratchDir dir;
    std::ofstream(dir.File(MatchRecorder::RECENT_FILE_NAME)) << "{\"games\": [nonsense";
    std::ofstream(dir.File(MatchRecorder::DAILY_RESULTS_FILE_NAME)) << "[[[[";
    MatchRecorder rec;
    rec.SetPersistentDataPath(dir.Dir());
    rec.LoadRecords();
    EXPECT_TRUE(rec.RecentGames().empty());
    EXPECT_TRUE(rec.DailyResults().empty());
    // The playback's record was checked before it began: not again at its end.
    int checks = 0;
    // This check refuses everything and counts its calls, so a call at the end of the playback
    // would show in the count.
    rec.SetPlayableCheck([&checks](const ReplayRecord&) {
        ++checks;
        return std::string("refused");
    });
    rec.SetMode(MatchMode::Playback, Start());
    rec.BeginGame(Start());
    rec.RecordDrop(0, 0, 0);
    EXPECT_FALSE(rec.FileEntry()) << "a playback writes no recording";
    rec.FinishGame(3, 1, 10);
    EXPECT_FALSE(rec.LastFinishedCode().empty()) << "its code is still shown";
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(rec.RecentGames().empty());
}

TEST(MatchRecorderRecords, AResumeGoesOnOnlyFromARecordingThatMatchesTheSavedGame) {
    ScratchDir dir;
    MatchRecorder rec;
    rec.SetPersistentDataPath(dir.Dir());
    rec.BeginGame(Start());
    rec.RecordDrop(0, 1, 1);
    rec.RecordDrop(1, 2, 2);
    // The deal state is stored with the recording, and a successful resume hands it back so that
    // dealing can go on from there.
    rec.NoteDealState(777);
    const auto entry = rec.FileEntry();
    ASSERT_TRUE(entry);
    // The recorder only supplies the name and the bytes of its file; the test writes them where
    // the next recorder will look.
    ASSERT_TRUE(Brackle::Engine::AtomicWriteFile(dir.File(entry->name), entry->bytes));
    MatchRecorder later;
    later.SetPersistentDataPath(dir.Dir());
    // The argument is the saved game's number of drops and must equal the recording's, which is 2.
    // The refusal leaves no current game, and the same recorder can still resume with the right
    // number.
    EXPECT_FALSE(later.ResumeGame(3)) << "a saved game a move ahead has no recording to go on with";
    EXPECT_TRUE(later.CurrentCode().empty());
    EXPECT_EQ(later.ResumeGame(2), std::optional<std::uint64_t>(777));
    // The two drops are followed by an added Resume action, which makes three.
    EXPECT_EQ(later.Current().actions.size(), 3u);
    EXPECT_EQ(later.Current().actions.back().kind, ReplayActionKind::Resume);
    EXPECT_FALSE(later.CurrentCode().empty());

    // Read ahead of the resume (the daily's day decides on its saved game): the resume goes on
    // from that one read, even with the file gone since; a new game drops what was read.
    MatchRecorder ahead;
    ahead.SetPersistentDataPath(dir.Dir());
    const ReplayStart* saved = ahead.ReadAheadRecording();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->seed, Start().seed);
    // With the file gone, the resume can succeed only from what was read ahead.
    std::filesystem::remove(dir.File(entry->name));
    EXPECT_EQ(ahead.ResumeGame(2), std::optional<std::uint64_t>(777));
    ASSERT_TRUE(Brackle::Engine::AtomicWriteFile(dir.File(entry->name), entry->bytes));
    ASSERT_NE(ahead.ReadAheadRecording(), nullptr);
    ahead.BeginGame(Start());
    // The file is removed again, so a resume could succeed only from the earlier read, which
    // BeginGame must have dropped.
    std::filesystem::remove(dir.File(entry->name));
    EXPECT_FALSE(ahead.ResumeGame(2)) << "a read from before the new game";
}

}  // namespace
}  // namespace Brackle::Quillory::Main
