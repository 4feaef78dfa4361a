// Score, streak and displayed-score catch-up.
#include "session/rules/ScoreRules.h"

#include <algorithm>

namespace Brackle::Quillory::Main {

namespace {
bool RaiseBest(ScoreState& s) {
    if (s.score <= s.highScore) return false;
    s.highScore = s.score;
    return true;
}
}  // namespace

PutOnBoardResult PutOnBoardScore(ScoreState& s) {
    s.score += 1;
    PutOnBoardResult r;
    r.newBest = RaiseBest(s);
    // Runs after the score has grown, because SetScoreUI caps the display at the score.
    SetScoreUI(s, s.scoreUI + 1);
    return r;
}

ReleaseResult CalculateScore(ScoreState& s, int inScore, bool streakActive) {
    ReleaseResult r;
    if (inScore <= 0) {
        s.streakBonus = 0;
        return r;
    }
    r.released = true;
    // Counts only moves that released something, since the empty case has already returned.
    s.matchCount += 1;
    s.glimmetCount += inScore;
    r.points = inScore;
    if (streakActive) {
        s.streakBonus += 1;
        // With 8 cells, a streak of 1 gives 8 points and a streak of 3 gives 24.
        if (s.streakBonus >= 2) r.points = inScore * s.streakBonus;
    }
    r.isStreak = s.streakBonus > 1;
    s.score += r.points;
    r.newBest = RaiseBest(s);
    s.scoreGet += r.points;
    return r;
}

int EffectScorePortion(int scoreGet, int pending) {
    if (pending < 1) return scoreGet != 0 ? 1 : 0;
    // Rounding up means the last pending landing always clears what is owed.
    return scoreGet / pending + (scoreGet % pending != 0 ? 1 : 0);
}

int PlayEffectScore(ScoreState& s) {
    const int n = s.glimmetCount;
    s.glimmetCount = n - 1;
    // Uses the count before the decrement, so this landing is included. 10 points over 3 items are
    // shown as 4, 3 and 3.
    const int portion = EffectScorePortion(s.scoreGet, n);
    s.scoreGet -= portion;
    SetScoreUI(s, s.scoreUI + portion);
    return portion;
}

void SetScoreUI(ScoreState& s, int value) {
    s.scoreUI = std::min(value, s.score);
    if (s.scoreUI > s.highScoreUI) s.highScoreUI = s.scoreUI;
}

float StreakDuration(int streakBonus, const StreakTiming& t) {
    // With the default timing a streak of 2 lasts 6 seconds, 5 lasts 4.5, and from 10 on it stays
    // at 2.
    return std::max(t.minStreakDur, t.startStreakDur - t.deltaStreakDur * static_cast<float>(streakBonus - 2));
}

StreakBreak BreakStreak(bool countdownRunning, float remaining, const StreakTiming& t) {
    StreakBreak b;
    const float window = std::min(remaining, t.minOffStreakTime);
    // Without time left the ratio would divide by zero; the streak simply ends.
    if (!countdownRunning || !(remaining > 0.0f) || !(window > 0.0f)) {
        b.endNow = true;
        return b;
    }
    // With 3 seconds left and a window of 0.5 the scale is 6, so the countdown drains in half a
    // second. With 0.3 left the window is 0.3 and the speed stays 1.
    b.timeScale = remaining / window;
    return b;
}

// A streak of 2 gives 10, 7 gives 60, and longer streaks stay at 60.
int StreakEmissionRate(int streakBonus) { return std::min(10 * streakBonus - 10, 60); }

std::string StreakText(int streakBonus) {
    std::string text = "x";
    text += std::to_string(streakBonus);
    text += " score";
    return text;
}

}  // namespace Brackle::Quillory::Main
