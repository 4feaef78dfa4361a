// Points per move, streak, countdown, displayed-score catch-up and band choice.
#include <vector>

#include <gtest/gtest.h>

#include "session/rules/Difficulty.h"
#include "session/rules/ScoreRules.h"

namespace Brackle::Quillory::Main {
namespace {

// One successful drop as the session runs it: the put-down point, then the released cells.
int Move(ScoreState& s, int released, bool streakActive) {
    // The difference covers both calls, so even a move that releases nothing returns 1.
    const int before = s.score;
    PutOnBoardScore(s);
    CalculateScore(s, released, streakActive);
    return s.score - before;
}

TEST(Streak, ConsecutiveReleasingMovesMultiply) {
    ScoreState s;
    // The state carries over from move to move. Three cells score 3 x 1, then 3 x 2; the move
    // without a release resets the streak to 0, so the four cells after it count 4 x 1 again.
    const int released[] = {3, 3, 0, 4};
    const int expected[] = {1 + 3, 1 + 6, 1, 1 + 4};
    const int streak[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Move(s, released[i], true), expected[i]) << "move " << i + 1;
        EXPECT_EQ(s.streakBonus, streak[i]);
    }
    EXPECT_EQ(s.score, 4 + 7 + 1 + 5);
    // Only moves that release something count here, three of the four.
    EXPECT_EQ(s.matchCount, 3);
    EXPECT_EQ(s.glimmetCount, 10) << "items in flight count cells, not points";
    // The points still owed to the display leave out the put-down points: 17 in total minus 4
    // moves is 13.
    EXPECT_EQ(s.scoreGet, 3 + 6 + 4);
}

TEST(Streak, LockedStreakScoresCellsOnly) {
    ScoreState s;
    // With the streak switched off the multiplier stays at 1 and the bonus is not raised, so a
    // second release in a row still gives 3 + 1.
    EXPECT_EQ(Move(s, 3, false), 4);
    EXPECT_EQ(Move(s, 3, false), 4);
    EXPECT_EQ(s.streakBonus, 0);
}

TEST(Streak, ScoreTextIsMarkedFromTheSecondMove) {
    ScoreState s;
    EXPECT_FALSE(CalculateScore(s, 3, true).isStreak);
    // The second release raises the streak to 2, so five cells give 10 points. The mark depends on
    // that value, which is why the first release is not marked.
    const ReleaseResult r = CalculateScore(s, 5, true);
    EXPECT_TRUE(r.isStreak);
    EXPECT_EQ(r.points, 10);
    EXPECT_FALSE(CalculateScore(s, 0, true).released);
}

TEST(BestScore, FollowsTheScoreUpward) {
    ScoreState s;
    s.score = 3;
    s.highScore = 3;
    // Score and best are level at 3, so the put-down point alone makes a new best of 4. Against a
    // best of 100 the later score of 7 changes nothing.
    EXPECT_TRUE(PutOnBoardScore(s).newBest);
    EXPECT_EQ(s.highScore, 4);
    s.highScore = 100;
    EXPECT_FALSE(CalculateScore(s, 3, false).newBest);
    EXPECT_EQ(s.highScore, 100);
}

TEST(PlayEffectScore, SharesRoundUpAndNeverPassTheScore) {
    ScoreState s;
    s.score = 50;
    s.scoreUI = 40;
    s.scoreGet = 10;
    s.glimmetCount = 3;
    // Each arrival takes the owed points divided by the items still in flight, rounded up: 10 / 3
    // gives 4, then 6 / 2 gives 3 and 3 / 1 gives 3. The last item thus clears the debt exactly.
    EXPECT_EQ(PlayEffectScore(s), 4);
    EXPECT_EQ(PlayEffectScore(s), 3);
    EXPECT_EQ(PlayEffectScore(s), 3);
    EXPECT_EQ(s.scoreGet, 0);
    EXPECT_EQ(s.scoreUI, 50);
    EXPECT_EQ(s.glimmetCount, 0);
    EXPECT_EQ(PlayEffectScore(s), 0) << "a late arrival with nothing owed";
    EXPECT_EQ(s.scoreUI, 50);

    // The displayed score is held at the real one, so 99 becomes 50, and the displayed best
    // follows it up.
    SetScoreUI(s, 99);
    EXPECT_EQ(s.scoreUI, 50);
    EXPECT_EQ(s.highScoreUI, 50);
}

TEST(PlayEffectScore, FewerThanOnePendingNeverDivides) {
    // With no item pending, or a negative number of them, a debt is paid one point at a time;
    // without a debt the share is 0. Otherwise it is the quotient rounded up, as 7 / 2 gives 4.
    EXPECT_EQ(EffectScorePortion(5, 0), 1);
    EXPECT_EQ(EffectScorePortion(0, 0), 0);
    EXPECT_EQ(EffectScorePortion(5, -2), 1);
    EXPECT_EQ(EffectScorePortion(7, 7), 1);
    EXPECT_EQ(EffectScorePortion(7, 2), 4);
}

TEST(StreakCountdown, ShortensWithTheStreak) {
    const StreakTiming t;
    const int streak[] = {2, 3, 9, 10, 11, 40};
    // The time is 6 seconds at a streak of 2 and loses 0.5 per further step: a streak of 9 leaves
    // 6 - 7 x 0.5 = 2.5. From 10 on it stays at 2, where a streak of 40 would otherwise go far
    // below 0.
    const float seconds[] = {6.0f, 5.5f, 2.5f, 2.0f, 2.0f, 2.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(StreakDuration(streak[i], t), seconds[i]) << streak[i];
}

TEST(StreakCountdown, BreakingDrainsQuicklyOrEndsAtOnce) {
    const StreakTiming t;
    EXPECT_TRUE(BreakStreak(false, 3.0f, t).endNow);
    EXPECT_TRUE(BreakStreak(true, 0.0f, t).endNow) << "no time left: no division by zero";
    EXPECT_TRUE(BreakStreak(true, -0.1f, t).endNow);
    const StreakBreak fast = BreakStreak(true, 3.0f, t);
    EXPECT_FALSE(fast.endNow);
    // The remaining 3 seconds are squeezed into a window of 0.5, so time runs 6 times as fast.
    // With 0.25 seconds left the quotient would be 0.5, but the scale does not fall below 1, so
    // breaking a streak cannot slow the countdown.
    EXPECT_FLOAT_EQ(fast.timeScale, 6.0f);
    EXPECT_FLOAT_EQ(BreakStreak(true, 0.25f, t).timeScale, 1.0f);
    StreakTiming noWindow;
    noWindow.minOffStreakTime = 0.0f;
    EXPECT_TRUE(BreakStreak(true, 3.0f, noWindow).endNow);
}

TEST(StreakView, TextAndParticles) {
    EXPECT_EQ(StreakText(3), "x3 score");
    // The rate is 10 x (streak - 1) with a ceiling of 60, reached at a streak of 7.
    EXPECT_EQ(StreakEmissionRate(2), 10);
    EXPECT_EQ(StreakEmissionRate(7), 60);
    EXPECT_EQ(StreakEmissionRate(9), 60);
}

// The first four values after the name are the inputs, the last three the expected choice. The
// order has to match the braces in the list of cases.
struct ListCase {
    const char* name;
    bool firstFive, autoLevel;
    int matchCount, prevScore;
    DifficultyType type;
    bool five, autoDiff;
};

class BandListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(BandListTest, ChoosesFromHistory) {
    const ListCase& c = GetParam();
    const DifficultyChoice d = LoadDifficultyData(c.firstFive, c.autoLevel, c.matchCount, c.prevScore);
    EXPECT_EQ(d.diffType, c.type);
    EXPECT_EQ(d.fiveMatchActivate, c.five);
    EXPECT_EQ(d.autoDiffActivate, c.autoDiff);
    EXPECT_FALSE(d.remoteDiff);
}

// The first-five switch is looked at before the automatic one: a first game is easy despite a
// previous score of 900, and autoDiff stays off. Both limits are inclusive, game 5 and score 300.
INSTANTIATE_TEST_SUITE_P(
    History, BandListTest,
    ::testing::Values(ListCase{"first_game_easy", true, true, 1, 900, DifficultyType::Easy, true, false},
                      ListCase{"fifth_game_easy", true, false, 5, 0, DifficultyType::Easy, true, false},
                      ListCase{"sixth_game_not_forced", true, false, 6, 0, DifficultyType::Normal, false, false},
                      ListCase{"auto_300_easy", true, true, 6, 300, DifficultyType::Easy, false, true},
                      ListCase{"auto_301_normal", true, true, 6, 301, DifficultyType::Normal, false, true},
                      ListCase{"auto_without_first_five", false, true, 1, 300, DifficultyType::Easy, false, true},
                      ListCase{"neither_switch", false, false, 1, 0, DifficultyType::Normal, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A limit of -1 marks a band without an upper score. Bands beyond the end of fromMatch keep the
// field's default.
std::vector<Difficulty> Bands(std::vector<int> scoreBelow, std::vector<int> fromMatch = {}) {
    std::vector<Difficulty> v(scoreBelow.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i].scoreBelow = scoreBelow[i];
        if (i < fromMatch.size()) v[i].setDefaultFromMatch = fromMatch[i];
    }
    return v;
}

TEST(StartingBand, LastReachedMatchThresholdWins) {
    // A threshold of 0 means that a band is no candidate. If it counted as reached, band 2 would
    // win at match 4 instead of band 1, as the last reached threshold decides.
    const auto bands = Bands({10, 20, 30, -1}, {0, 3, 0, 5});
    EXPECT_EQ(SetDiffIndex(false, bands, 10), 0);
    EXPECT_EQ(SetDiffIndex(true, bands, 2), 0);
    EXPECT_EQ(SetDiffIndex(true, bands, 3), 1);
    EXPECT_EQ(SetDiffIndex(true, bands, 4), 1);
    EXPECT_EQ(SetDiffIndex(true, bands, 5), 3);
}

TEST(CurrentBand, MovesOneBandPerRefillAndStopsAtTheLast) {
    const auto bands = Bands({50, 100, -1});
    // The limit belongs to the band: a score of 50 still holds band 0, and 51 leaves it.
    EXPECT_EQ(GetDifficultyIndex(bands, 0, 50), 0);
    EXPECT_EQ(GetDifficultyIndex(bands, 0, 51), 1);
    EXPECT_EQ(GetDifficultyIndex(bands, 0, 5000), 1) << "one band per refill";
    EXPECT_EQ(GetDifficultyIndex(bands, 2, 99999), 2) << "-1 holds forever";
    const auto capped = Bands({50, 100});
    EXPECT_EQ(GetDifficultyIndex(capped, 1, 5000), 1) << "a last band without -1 is kept";
    // Unlike the step per refill, this search skips as many bands as needed: 150 is past 50 and
    // past 100, so it lands on band 2.
    EXPECT_EQ(FirstHoldingBandFrom(bands, 0, 150), 2);
    EXPECT_EQ(FirstHoldingBandFrom(bands, 0, 60), 1);
    EXPECT_EQ(FirstHoldingBandFrom(bands, 1, 0), 1) << "never moves back";
    EXPECT_THROW(GetDifficultyIndex(std::vector<Difficulty>{}, 0, 0), std::out_of_range);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
