#pragma once
// Points and streak: one point per piece put down, the released cells of a move times the
// streak from the second consecutive releasing move on, the streak countdown, how a broken
// streak drains, and how the displayed score catches up as released items land.
#include <string>

namespace Brackle::Quillory::Main {

struct StreakTiming {
    float startStreakDur = 6.0f;
    float deltaStreakDur = 0.5f;
    float minStreakDur = 2.0f;
    float minOffStreakTime = 0.5f;
};

// The score manager's numbers; the component keeps them under these names.
struct ScoreState {
    int score = 0;
    int highScore = 0;
    int scoreUI = 0;
    int highScoreUI = 0;
    int scoreGet = 0;      // points earned, not yet displayed
    int glimmetCount = 0;  // released items still in flight
    int streakBonus = 0;
    int matchCount = 0;    // moves of this game that released something
};

struct PutOnBoardResult {
    bool newBest = false;  // the score passed the best score with this point
};
// One piece put down: +1, best score follows, displayed score +1 (never past the score).
PutOnBoardResult PutOnBoardScore(ScoreState& s);

struct ReleaseResult {
    int points = 0;
    bool released = false;  // the move released something (sound, haptic, score text)
    bool isStreak = false;  // the points were multiplied (streak > 1)
    bool newBest = false;
};
// A drop that released `inScore` cells. With `streakActive` (unlocked and no scripted match)
// the streak grows by one and multiplies from 2 on. inScore <= 0 breaks the streak: the caller
// then runs SetStreak(0).
ReleaseResult CalculateScore(ScoreState& s, int inScore, bool streakActive);

// Share of `scoreGet` for the next landing when `pending` items are still in flight: rounded
// up; with fewer than one pending, 1 while anything is owed, else 0.
int EffectScorePortion(int scoreGet, int pending);
// One released item landed: returns the points added to the display.
int PlayEffectScore(ScoreState& s);

// scoreUI := min(value, score); the best shown follows it upward.
void SetScoreUI(ScoreState& s, int value);

// Countdown length at a streak of 2 or more.
float StreakDuration(int streakBonus, const StreakTiming& t);

struct StreakBreak {
    bool endNow = false;    // SetStreakZero at once
    float timeScale = 1.0f;  // otherwise: speed of the remaining countdown
};
// SetStreak(0): a running countdown with time left drains within minOffStreakTime; with no
// countdown or no time left the streak ends at once.
StreakBreak BreakStreak(bool countdownRunning, float remaining, const StreakTiming& t);

// Streak particles per second.
int StreakEmissionRate(int streakBonus);
// "x3 score"
std::string StreakText(int streakBonus);

}  // namespace Brackle::Quillory::Main
