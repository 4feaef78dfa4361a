// Score, streak and band choice through the real components: drops that release cells score
// with the streak, the streak view follows, the shown score catches up as the glimmets land,
// and every new game picks its band list from the updated profile.
#include "SessionSceneFixture.h"

namespace SessionTests {
namespace {

using ScoreStreak = SessionScene;

struct Move {
    IntGrid piece;
    int row, col;
    int gain;    // score added by the move
    int streak;  // streak after it
};

// Moves releasing 3, 3, 0, 4, 3 cells. The third breaks the streak; the fourth lands while the
// broken streak still drains and starts a new one at 1, which the drain must not wipe.
TEST_F(ScoreStreak, ReleasingMovesScoreWithTheStreakAndTheShownScoreCatchesUp) {
    withEffects = true;
    Build();
    score->timings.minOffStreakTime = 2.0f;  // a drain long enough for the next move to land inside it
    const std::vector<Move> trayA{{MakeIntGrid({{1, 1, 1}}), 0, 0, 1 + 3, 1},
                                  {MakeIntGrid({{2, 2, 2}}), 2, 0, 1 + 6, 2},
                                  {MakeIntGrid({{3}}), 4, 0, 1, 0}};
    const std::vector<Move> trayB{{MakeIntGrid({{4, 4, 4, 4}}), 6, 0, 1 + 4, 1},
                                  {MakeIntGrid({{5, 5, 5}}), 0, 4, 1 + 6, 2}};
    auto play = [&](const std::vector<Move>& moves, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const int before = score->Score();
            const int movesBefore = state->moveCount;
            DragTo(Slot(static_cast<int>(i)), moves[i].row, moves[i].col);
            ASSERT_EQ(state->moveCount, movesBefore + 1) << "move " << i << " was accepted";
            EXPECT_EQ(score->Score() - before, moves[i].gain) << "move " << i;
            EXPECT_EQ(score->StreakBonus(), moves[i].streak) << "move " << i;
        }
    };

    SetTray({trayA[0].piece, trayA[1].piece, trayA[2].piece});
    play(trayA, 0, 2);
    EXPECT_TRUE(score->objStreak->activeSelf());
    EXPECT_EQ(score->txtStreak->text, "x2 score");
    EXPECT_TRUE(score->IsStreakCountdownRunning());
    play(trayA, 2, 3);
    EXPECT_TRUE(score->objStreak->activeSelf()) << "a broken streak drains before it hides";

    SetTray({trayB[0].piece, trayB[1].piece, MakeIntGrid({{6}})});
    play(trayB, 0, 1);
    Seconds(2.5f);
    EXPECT_EQ(score->StreakBonus(), 1) << "the old drain ended without touching the new streak";
    EXPECT_FALSE(score->objStreak->activeSelf());
    play(trayB, 1, 2);
    EXPECT_EQ(score->Score(), 4 + 7 + 1 + 5 + 7);
    EXPECT_EQ(score->MatchCount(), 4);

    Seconds(4);
    EXPECT_EQ(score->GlimmetCount(), 0) << "every released glimmet landed";
    EXPECT_EQ(score->ScoreGet(), 0);
    EXPECT_EQ(score->ScoreUI(), score->Score());
    EXPECT_EQ(score->txtScore->text, std::to_string(score->Score()));
}

TEST_F(ScoreStreak, ACountdownThatRunsOutEndsTheStreak) {
    Build();
    SetTray({MakeIntGrid({{1, 1, 1}}), MakeIntGrid({{2, 2, 2}}), MakeIntGrid({{3, 3, 3}})});
    DragTo(Slot(0), 0, 0);
    DragTo(Slot(1), 2, 0);
    ASSERT_EQ(score->StreakBonus(), 2);
    Seconds(5.5f);
    EXPECT_EQ(score->StreakBonus(), 2) << "six seconds at a streak of 2";
    Seconds(1);
    EXPECT_EQ(score->StreakBonus(), 0);
    EXPECT_FALSE(score->objStreak->activeSelf());
    const int before = score->Score();
    DragTo(Slot(2), 4, 0);
    EXPECT_EQ(score->Score() - before, 1 + 3) << "the next releasing move starts again at 1";
}

struct NewGameCase {
    const char* name;
    int gamesPlayed;  // profile matchCount before the reset
    int lastScore;    // score of the abandoned game
    DifficultyType type;
    bool five, autoDiff;
};

class BandOfNextGame : public SessionScene, public ::testing::WithParamInterface<NewGameCase> {};

// A reset from the pause menu ends the game once in the profile, and the next game takes its
// list from the raised game count and the abandoned game's score.
TEST_P(BandOfNextGame, FollowsGameCountAndPreviousScore) {
    const NewGameCase& c = GetParam();
    easyBands = {OpenBand(3)};  // distinct lists: the one in use tells which was chosen
    normalBands = {OpenBand(5)};
    Build();
    profile->DataModel().matchCount = c.gamesPlayed;
    score->state.score = c.lastScore;
    state->WaitToRestartGame(true);

    EXPECT_EQ(profile->DataModel().matchCount, c.gamesPlayed + 1) << "the reset ends the game once";
    EXPECT_EQ(profile->DataModel().prevScore, c.lastScore);
    EXPECT_EQ(score->DiffType(), c.type);
    EXPECT_EQ(score->FiveMatchActivate(), c.five);
    EXPECT_EQ(score->AutoDiffActivate(), c.autoDiff);
    EXPECT_EQ(score->GetDifficulty().types, c.type == DifficultyType::Easy ? 3 : 5);
    EXPECT_EQ(score->Score(), 0);
    EXPECT_EQ(score->ScoreUI(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    History, BandOfNextGame,
    ::testing::Values(NewGameCase{"fifth_game_still_easy", 4, 900, DifficultyType::Easy, true, false},
                      NewGameCase{"sixth_game_after_300", 5, 300, DifficultyType::Easy, false, true},
                      NewGameCase{"sixth_game_after_301", 5, 301, DifficultyType::Normal, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SessionTests
