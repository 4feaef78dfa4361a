// A run's comparison and its report file, on made-up game rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lab/Report.h"
#include "platform/PlatformTestUtil.h"

namespace Brackle::Quillory::Lab {
namespace {

// Every figure follows from the moves: 120 moves give a score of 360, 2 forced ads, 480 seconds
// and a first band change at move 40. Fields not set here keep their defaults.
GameRow Row(const std::string& variant, std::uint64_t seed, int moves) {
    GameRow r;
    r.variant = variant;
    r.seed = seed;
    r.moves = moves;
    r.score = moves * 3;
    r.forcedAds = moves / 60;
    r.playSeconds = moves * 4.0;
    r.bandMoves = {moves / 3};
    return r;
}

// The two lists run in parallel: variantTexts[i] is the file text of variants[i], and A, the
// first, is the baseline.
RunInfo TwoVariants() {
    RunInfo run;
    run.bot = "greedy";
    run.games = 200;
    run.seed = 9;
    run.variants = {"A", "B"};
    run.variantTexts = {"{}", R"({"obstacleInterval": 4})"};
    return run;
}

// The measure must be among the results. The reference points into the caller's vector, which has
// to outlive it.
const MeasureResult& Find(const std::vector<MeasureResult>& results, Measure m) {
    return *std::find_if(results.begin(), results.end(), [m](const MeasureResult& r) { return r.info.measure == m; });
}

TEST(LabReport, LongerGamesAreSeenAndTheSameGamesAreNot) {
    const RunInfo run = TwoVariants();
    std::vector<GameRow> rows, same;
    for (int s = 0; s < 200; ++s) {
        // 37 and 80 share no factor, so 80 seeds in a row give each length from 100 to 179 once.
        // Seed 1 gives A 137 moves and B 137 + 27 = 164.
        const int moves = 100 + (s * 37) % 80;
        rows.push_back(Row("A", s, moves));
        rows.push_back(Row("B", s, moves + moves / 5));  // B's games are about 20 % longer
        same.push_back(Row("A", s, moves));
        same.push_back(Row("B", s, moves));
    }
    const auto results = Compare(run, rows);
    const auto& moves = Find(results, Measure::Moves);
    ASSERT_EQ(moves.versus.size(), 1u);
    EXPECT_LT(moves.versus[0].test.p, 0.001);
    // Integer division drops up to 0.8 of a move, so the change lies a little under 20.
    EXPECT_NEAR(moves.versus[0].change.change, 20, 1.5);
    // A search by rfind from position 0 tests the start of the text; stopping after the 2 leaves
    // the second digit open.
    EXPECT_EQ(moves.versus[0].verdict.rfind("B's games are 2", 0), 0u) << moves.versus[0].verdict;
    EXPECT_NE(moves.versus[0].verdict.find("longer"), std::string::npos);
    // Equal rows must give no verdict on any measure, not just on moves.
    for (const auto& r : Compare(run, same))
        for (const auto& vs : r.versus) EXPECT_EQ(vs.verdict.rfind("no difference", 0), 0u) << vs.verdict;
}

TEST(LabReport, WritesOneFileWithItsPicturesInside) {
    Brackle::Engine::Testing::ScratchDir dir("lab-report");
    const RunInfo run = TwoVariants();
    std::vector<GameRow> rows;
    for (int s = 0; s < 50; ++s) {
        rows.push_back(Row("A", s, 50 + s));
        rows.push_back(Row("B", s, 60 + s));
    }
    std::string warning, error;
    ASSERT_TRUE(WriteReport(dir.Str(), run, rows, Compare(run, rows), warning, error)) << error;
    std::ifstream in(dir.File("report.html"));
    std::stringstream html;
    html << in.rdbuf();
    const std::string page = html.str();
    EXPECT_NE(page.find("B's games are"), std::string::npos);
    EXPECT_NE(page.find("obstacleInterval"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);  // nothing to fetch or run
    // A warning means the report was written without pictures, so the picture checks are skipped
    // and the rest still counts.
    if (warning.empty()) {
        // gnuplot drew the pictures: each is inlined and also lies beside the page.
        for (const char* name : {"score_hist", "moves_cdf", "forced_ads_hist", "band_over_moves"}) {
            EXPECT_TRUE(std::filesystem::exists(dir.path / "plots" / (std::string(name) + ".svg"))) << name;
        }
        EXPECT_EQ(std::count(page.begin(), page.end(), '\0'), 0);
        std::size_t svgs = 0;
        // Each search starts one past the last hit, so every opening tag is counted once.
        for (auto at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) ++svgs;
        EXPECT_EQ(svgs, 9u);
    }
}

}  // namespace
}  // namespace Brackle::Quillory::Lab
