// Shards split a run into slices that join back into the whole, and game rows read back
// exactly from their JSON lines (merge rests on both).
#include <gtest/gtest.h>

#include <string>

#include "lab/GameRow.h"
#include "lab/Runner.h"
#include "lab/Shard.h"

namespace Brackle::Quillory::Lab {
namespace {

// The index counts from 1 up to n, both ends included, so 0/2 and 3/2 fall just outside. The whole
// text has to match: a space, a sign, a second slash or a trailing letter refuses it.
TEST(LabShard, ParsesOnlyIOverN) {
    EXPECT_EQ(ParseShard("1/2"), (Shard{1, 2}));
    EXPECT_EQ(ParseShard("2/2"), (Shard{2, 2}));
    EXPECT_EQ(ParseShard("7/64"), (Shard{7, 64}));
    for (const char* bad : {"", "1", "0/2", "3/2", "1/0", "-1/2", "a/b", "1/2x", " 1/2", "1//2", "1/2/3"})
        EXPECT_FALSE(ParseShard(bad)) << bad;
}

TEST(LabShard, SlicesCoverEveryGameOnceInOrder) {
    for (int games : {0, 1, 7, 10000})
        for (int n : {1, 2, 3, 8, 13}) {
            // The end of one slice is carried over as the required begin of the next, which rules
            // out both gaps and overlaps. The two extremes start at the far ends so that the first
            // slice sets both.
            int next = 0, smallest = games, largest = 0;
            for (int i = 1; i <= n; ++i) {
                const GameRange r = ShardRange(games, {i, n});
                EXPECT_EQ(r.begin, next) << games << " " << i << "/" << n;
                next = r.end;
                smallest = std::min(smallest, r.Count());
                largest = std::max(largest, r.Count());
            }
            EXPECT_EQ(next, games);
            // Slices differ by one game at most: 10000 games in 3 shards make sizes of 3333 and
            // 3334, and 7 games in 13 shards leave some slices empty.
            EXPECT_LE(largest - smallest, 1);
        }
}

// The numbers all differ, so two swapped columns show up in the CSV text.
GameRow SampleRow() {
    GameRow r;
    r.variant = "B-2";
    r.seed = 18446744073709551615ull;  // the largest seed survives both forms
    r.score = 4321;
    r.moves = 187;
    r.releases = 60;
    r.longestStreak = 7;
    r.obstaclesMet = 18;
    r.obstaclesDestroyed = 11;
    r.rotationsUsed = 9;
    r.rotationsGranted = 14;
    r.starBoxesOpened = 2;
    r.forcedAds = 1;
    r.rewardedAds = 3;
    r.bandReached = 4;
    r.playSeconds = 812.34;
    r.bandMoves = {12, 40, 95, 150};
    return r;
}

TEST(LabRows, JsonLineReadsBackAndCsvHasEveryColumn) {
    const GameRow r = SampleRow();
    std::string error;
    auto back = ParseJsonLine(JsonLine(r), error);
    ASSERT_TRUE(back) << error;
    GameRow expected = r;
    expected.playSeconds = 812.3;  // written to a tenth
    EXPECT_EQ(*back, expected);
    // Rounding happens once: 812.34 is written as 812.3, and writing the row read back changes
    // nothing more.
    EXPECT_EQ(JsonLine(*back), JsonLine(r));
    const std::string csv = CsvLine(r);
    EXPECT_EQ(csv, "B-2,18446744073709551615,4321,187,60,7,18,11,9,14,2,1,3,4,812.3,12;40;95;150");
    // Band moves are joined by semicolons so that they stay one column; 16 columns make 15 commas.
    // Both header iterators must belong to one string, so CsvHeader has to hand out the same
    // object on each call.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), ','), std::count(CsvHeader().begin(), CsvHeader().end(), ','));
}

// The last line holds every field of a row, so its negative seed alone must refuse it.
TEST(LabRows, DamagedLinesAreRefused) {
    std::string error;
    for (const char* bad : {"", "{", "[1,2]", R"({"variant":"A"})",
                            R"({"variant":"A","seed":-1,"score":1,"moves":1,"releases":0,"longest_streak":0,)"
                            R"("obstacles_met":0,"obstacles_destroyed":0,"rotations_used":0,"rotations_granted":0,)"
                            R"("star_boxes_opened":0,"forced_ads":0,"rewarded_ads":0,"band_reached":0,)"
                            R"("play_seconds":1.0,"band_moves":[]})"}) {
        // Cleared so that the message of the line before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(ParseJsonLine(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(LabRunner, ResultsKeepTheirOrderForAnyNumberOfWorkers) {
    // RunJobs gets a factory rather than a worker, so that threads need not share the mutable
    // state. The result depends on the job number alone.
    auto makeWorker = [] {
        return [state = 0](int job, std::uint64_t& moves) mutable {
            ++state;  // each worker's own state, reused from job to job
            moves = static_cast<std::uint64_t>(job);
            return job * job + 1;
        };
    };
    const auto one = RunJobs<int>(500, 1, makeWorker);
    const auto eight = RunJobs<int>(500, 8, makeWorker);
    EXPECT_EQ(one, eight);
    EXPECT_EQ(one[499], 499 * 499 + 1);
    RunProgress last;
    RunJobs<int>(10, 4, makeWorker, [&](const RunProgress& p) { last = p; });
    EXPECT_EQ(last.done, 10);
    // The moves of all jobs are added up: 0 + 1 + ... + 9 = 45.
    EXPECT_EQ(last.moves, 45u);
    // The error has to travel from the worker thread to the caller; an exception that escapes a
    // std::thread would end the process.
    EXPECT_THROW(RunJobs<int>(100, 4,
                              [] {
                                  return [](int job, std::uint64_t&) -> int {
                                      if (job == 37) throw std::runtime_error("bad game");
                                      return job;
                                  };
                              }),
                 std::runtime_error);
}

}  // namespace
}  // namespace Brackle::Quillory::Lab
