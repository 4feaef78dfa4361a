/*
 * Keeps the score, best, streak and difficulty band of a game in step with the texts, bars,
 * effects and settings that show or store them. A move comes in either as raw counts, which the
 * rules in Main apply to the shared state, or as a finished DropScore, which is copied into it;
 * both end in the same feedback path. Points count in state.score at once, while the shown score
 * follows separately. Awake has to run before Start, because it picks the band list that Start
 * searches.
 */
#include "session/ScoreManager.h"

#include <algorithm>

#include "data/SaveGameManager.h"
#include "data/MatchRecorder.h"
#include "data/UserDataManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Text.h"
#include "platform/engine/Threads.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "data/remote/RemoteValues.h"
#include "session/InGameState.h"
#include "sound/SoundManager.h"
#include "sound/VibrationManager.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::PlayerPrefs;
using Brackle::Engine::TweenManager;
namespace TS = Brackle::Engine::TweenShortcuts;


void ScoreManager::Awake() {
    if (!AwakeSingleton()) return;
    // A link that is already filled is left as it is.
    if (links && !links->scoreKeeper) links->scoreKeeper = this;
    if (auto* lab = objTestLab.Get()) lab->SetActive(false);
    LoadDifficultyData();
}

// Begins from zero, then lays a saved game over it unless the match is scripted. The best and the
// band are worked out afterwards because both depend on the resumed score.
void ScoreManager::Start() {
    state.score = 0;
    SetScoreUI(0);
    state.matchCount = 0;
    SetStreak(0);
    liftCount = 0;
    if (SaveGameManager::IsAlive() && !IsScriptedMatch()) {
        const SaveGameModel& saved = SaveGameManager::Instance().DataModel();
        if (saved.isSave) {
            state.score = saved.score;
            SetScoreUI(saved.score);
            state.matchCount = saved.matchCount;
            liftCount = saved.liftCount;
        }
    }
    // A detached game takes its own score as its best and returns before the settings are read or
    // written, so the player's stored best stays untouched.
    if (MatchRecorder::DetachedGame()) {
        state.highScore = state.score;
        SetHighScoreUI(state.highScore);
        SetDiffIndex();
        if (!difficulties.empty()) curDifficultyIndex = FirstHoldingBandFrom(difficulties, curDifficultyIndex, state.score);
        return;
    }
    const bool stored = PlayerPrefs::HasKey(HIGH_SCORE_KEY);
    const int storedBest = PlayerPrefs::GetInt(HIGH_SCORE_KEY);
    // A killed app may not have written the best of the game it resumes: the best is never below
    // the score of a stored game.
    state.highScore = std::max(stored ? storedBest : 0, state.score);
    // A missing or damaged settings file gets the best held here at once, not 0 at the next save.
    if (!stored || storedBest != state.highScore) StoreHighScore();
    SetHighScoreUI(state.highScore);
    SetDiffIndex();
    // SetDiffIndex picks the band from the profile's match count; the search then moves on from
    // there to one that holds the resumed score.
    if (!difficulties.empty()) curDifficultyIndex = FirstHoldingBandFrom(difficulties, curDifficultyIndex, state.score);
    // A game at its best is celebrated, but a score of 0 is no best: a profile without one would
    // otherwise open the first-best lesson's popup before any move. The first-best lesson's best
    // was set by the tutorial, not made by this game: it must be beaten, as in play.
    const bool lessonBest = links && links->LessonWaitsFor(NextStepCondition::OPEN_NEWBEST);
    // With a stored best of 100 and a resumed score of 100, an ordinary game celebrates, but one
    // waiting for the first-best lesson does not, since 100 > 100 fails; it would need 101.
    const bool atBest = lessonBest ? state.score > (stored ? storedBest : 0) : state.score == state.highScore;
    if (atBest && state.score > 0) SetIsShowNewBest(true);
}

// The countdown's completion callback captures this, so the tweens have to be gone before the
// object is.
void ScoreManager::OnDestroy() {
    KillStreakTweens();
    scorePunch.Kill();
    MonoSingleton::OnDestroy();
}

// A mobile system may end a paused app without a quit call, so the best is written on the way into
// the background.
void ScoreManager::OnApplicationPause(bool paused) {
    if (paused) StoreHighScore();
}

void ScoreManager::OnApplicationQuit() {
    StoreHighScore();
    MonoSingleton::OnApplicationQuit();
}

void ScoreManager::StoreHighScore() {
    if (MatchRecorder::DetachedGame()) return;
    PlayerPrefs::SetInt(HIGH_SCORE_KEY, state.highScore);
    PlayerPrefs::Save();
}

// An equal or lower best changes nothing and causes no write.
void ScoreManager::RestoreHighScore(int best) {
    if (best <= state.highScore) return;
    state.highScore = best;
    SetHighScoreUI(best);
    StoreHighScore();
    // Not a move: the match value takes the header's best over as it stands.
    if (InGameState* game = links ? links->controller.Get() : nullptr) game->FollowLaidOutScene();
}

StreakTiming ScoreManager::Timing() const {
    return StreakTiming{timings.startStreakDur, timings.deltaStreakDur, timings.minStreakDur, timings.minOffStreakTime};
}

void ScoreManager::PutOnBoardScore() {
    // Main:: is required here and in the calls like it: the member of the same name hides the free
    // function. The rule updates state itself, and the result only says what else to show.
    const PutOnBoardResult r = Main::PutOnBoardScore(state);
    ShowScoreUI();
    if (r.newBest) OnNewBest();
}

void ScoreManager::ShowPutDown(const DropScore& drop) {
    // Compared before state.highScore is overwritten; afterwards the two would be equal and no new
    // best would be noticed.
    const bool newBest = drop.bestAfterPutDown > state.highScore;
    // The total goes in before the shown score is advanced, because the shown score may not pass
    // it.
    state.score = drop.scoreAfterPutDown;
    state.highScore = drop.bestAfterPutDown;
    Main::SetScoreUI(state, state.scoreUI + drop.putDownPoints);
    ShowScoreUI();
    if (newBest) OnNewBest();
}

void ScoreManager::ShowRelease(const DropScore& drop, Brackle::Engine::Vector3 posTxtScore) {
    const ScoreState& after = drop.after;
    // A move that released nothing changes only the streak here.
    if (drop.releasedCount <= 0) {
        SetStreak(after.streakBonus);
        return;
    }
    const bool newBest = after.highScore > state.highScore;
    state.score = after.score;
    state.highScore = after.highScore;
    state.matchCount = after.matchCount;
    // What is still on its way to the shown score: the header's own.
    state.glimmetCount += drop.releasedCount;
    // Added rather than copied from the drop, as earlier points may still be under way: 30 waiting
    // plus a drop of 50 makes 80.
    state.scoreGet += drop.points;
    // state.streakBonus is deliberately still the old value here, so the comparison can tell
    // whether the streak moved; SetStreak then stores the new one.
    ShowReleased(after.streakBonus != state.streakBonus, after.streakBonus, drop.points, drop.isStreak, newBest,
                 posTxtScore);
}

void ScoreManager::OnNewBest() {
    // Set as it rises; the move that raised it writes it to disk with the move's saved game, as
    // one unit, so a kill never leaves the new best beside the board before the move.
    if (MatchRecorder::DetachedGame()) return;
    PlayerPrefs::SetInt(HIGH_SCORE_KEY, state.highScore);
    // Later bests in the same game update the stored number without starting the celebration
    // again.
    if (!isShowNewBest) SetIsShowNewBest(true);
}

void ScoreManager::CalculateScore(int inScore, int /*combo*/, Brackle::Engine::Vector3 posTxtScore) {
    if (inScore <= 0) {
        SetStreak(0);
        return;
    }
    // With no links the streak counts as unlocked, but a scripted match never has one.
    const bool streakActive = (!links || links->IsStreakUnlock()) && !IsScriptedMatch();
    const ReleaseResult r = Main::CalculateScore(state, inScore, streakActive);
    ShowReleased(streakActive, state.streakBonus, r.points, r.isStreak, r.newBest, posTxtScore);
}

// The common end of CalculateScore and ShowRelease. The score in state must already be final,
// because OnNewBest stores state.highScore as it finds it.
void ScoreManager::ShowReleased(bool streakMoved, int streak, int points, bool isStreak, bool newBest,
                                Brackle::Engine::Vector3 posTxtScore) {
    PlaySound(SoundInfoType::MATCHED);
    VibrationManager::Vibrate(HapticTypes::LightImpact);
    if (streakMoved) SetStreak(streak);
    if (ISessionEffects* effects = Effects()) effects->PlayScoreText(posTxtScore, points, isStreak);
    if (newBest) OnNewBest();
    IAdPolicy* ads = links ? links->ads.Get() : nullptr;
    if (ads && ads->CheckShowForceAd(true)) {
        InGameState* game = links->controller.Get();
        // Play is stopped before the ad is requested. If the callback ran within ShowForceAd,
        // stopping afterwards would undo its resume and leave the game halted.
        if (game) game->StopPlayGame(true);
        // The callback holds a copy of the link instead of this, and looks the controller up again
        // when the ad ends, as the scene may have changed by then.
        ads->ShowForceAd(1, "Score", [controller = links->controller] {
            if (InGameState* g = controller.Get()) g->StopPlayGame(false);
        });
    }
}

void ScoreManager::PlayEffectScore() {
    // The previous punch is ended first, so two tweens never drive the same scale when shares of
    // the score land in quick succession.
    if (scorePunch.IsActive()) scorePunch.Kill(true);
    Main::PlayEffectScore(state);
    ShowScoreUI();
    if (auto* text = txtScore.Get()) {
        const float p = timings.punchScale;
        scorePunch = TS::DOPunchScale(TweenManager::Shared(), *text->transform(), {p, p, 0}, timings.duration, 10, 1.0f);
    }
    if (ISessionEffects* effects = Effects()) effects->PlayScoreEffect();
}

void ScoreManager::SetScoreUI(int value, bool /*isAnimation*/) {
    Main::SetScoreUI(state, value);
    ShowScoreUI();
}

// Changes only the displayed best; state.highScore is left alone. The text is set only when its
// digits differ.
void ScoreManager::SetHighScoreUI(int value) {
    state.highScoreUI = value;
    if (auto* text = txtHighScore.Get()) {
        highScoreText = std::to_string(value);
        if (text->text != highScoreText) text->SetText(highScoreText);
    }
}

void ScoreManager::ShowScoreUI() {
    if (auto* text = txtScore.Get()) {
        scoreText = std::to_string(state.scoreUI);
        if (text->text != scoreText) text->SetText(scoreText);
    }
    // Passing the stored value back in redraws the best as well, so a change the rules made to it
    // reaches its text.
    SetHighScoreUI(state.highScoreUI);
}

bool ScoreManager::IsStreakCountdownRunning() const { return streakCountdown.IsPlaying(); }

void ScoreManager::KillStreakTweens() {
    streakCountdown.Kill();
    streakRingFill.Kill();
}

// A streak of 0 ends or hastens the countdown, 1 is counted without any display, and from 2 on the
// display appears and the countdown restarts. Without txtStreak only the number is kept, so no
// countdown runs.
void ScoreManager::SetStreak(int inStreak) {
    state.streakBonus = inStreak;
    if (!txtStreak) return;
    if (state.streakBonus == 1) {
        // A releasing move while a broken streak still drains: end the old streak now, or the
        // drain's end would wipe the new count.
        if (streakCountdown.IsPlaying()) {
            SetStreakZero();
            // SetStreakZero has just cleared the count, so this move's 1 is put back.
            state.streakBonus = 1;
        }
        return;
    }
    if (state.streakBonus == 0) {
        const bool running = streakCountdown.IsPlaying();
        // A 6 second countdown that is 4 seconds in has 2 remaining.
        const float remaining = running ? streakCountdown.Duration(false) - streakCountdown.Elapsed(false) : 0.0f;
        const StreakBreak b = BreakStreak(running, remaining, Timing());
        if (b.endNow) SetStreakZero();
        else streakCountdown.SetTimeScale(b.timeScale);
        return;
    }
    PlaySound(StreakSoundFor(inStreak));
    if (auto* group = objStreak.Get()) group->SetActive(true);
    // A fresh tween replaces the old one, so a changed time scale does not carry over to the new
    // countdown.
    streakCountdown.Kill();
    if (auto* bar = imgStreakProgress.Get()) {
        bar->fillAmount = 1.0f;
        streakCountdown = TS::DOFillAmount(TweenManager::Shared(), *bar, 0.0f, StreakDuration(state.streakBonus, Timing()))
                              .SetEase(Brackle::Engine::Ease::Linear)
                              .OnComplete([this] {
                                  // The streak is cleared first, so the controller already finds
                                  // it at 0 when told.
                                  SetStreakZero();
                                  if (InGameState* game = links ? links->controller.Get() : nullptr) game->StreakRanOut();
                              });
    }
    if (state.streakBonus == 2)
        if (auto* ring = imgStreakCircle.Get()) {
            streakRingFill.Kill();
            streakRingFill = TS::DOFillAmount(TweenManager::Shared(), *ring, 1.0f, timings.streakEffectDur).SetEase(timings.scoreEase);
        }
    if (auto* text = txtStreak.Get()) text->SetText(StreakText(state.streakBonus));
    if (auto* fx = streakEffect.Get()) {
        fx->rate = static_cast<float>(StreakEmissionRate(state.streakBonus));
        if (!fx->isPlaying()) fx->Play();
    }
    if (auto* fx = startStreakEffect.Get()) {
        fx->Stop();
        fx->Clear();
        fx->Play();
    }
}

void ScoreManager::SetStreakZero() {
    state.streakBonus = 0;
    // The ring's fill tween must stop before the ring is emptied, or it would go on filling it.
    KillStreakTweens();
    if (auto* ring = imgStreakCircle.Get()) ring->fillAmount = 0.0f;
    if (auto* fx = streakEffect.Get()) fx->Stop();
    if (auto* group = objStreak.Get()) group->SetActive(false);
}

// Not a plain read: each call may move the current band to suit the score. The list must not be
// empty, and the returned reference lasts only until PinBands or LoadDifficultyData replaces the
// list.
const Difficulty& ScoreManager::GetDifficulty() {
    curDifficultyIndex = GetDifficultyIndex(difficulties, curDifficultyIndex, state.score);
    return difficulties[static_cast<std::size_t>(curDifficultyIndex)];
}

// Copies the given bands in place of the chosen list, until LoadDifficultyData next runs. The
// start is clamped: with 3 bands, 5 becomes 2 and -1 becomes 0. An empty span keeps the present
// list.
void ScoreManager::PinBands(std::span<const Difficulty> bands, int startBand) {
    if (bands.empty()) return;
    difficulties.assign(bands.begin(), bands.end());
    curDifficultyIndex = std::clamp(startBand, 0, static_cast<int>(difficulties.size()) - 1);
}

void ScoreManager::ResumeBandFrom(int startBand) {
    if (difficulties.empty()) return;
    // Searches with the current score, so a restored score must be in state beforehand.
    curDifficultyIndex = FirstHoldingBandFrom(difficulties, std::clamp(startBand, 0, static_cast<int>(difficulties.size()) - 1), state.score);
}

void ScoreManager::LoadDifficultyData() {
    const RemoteValues& remote = RemoteValues::Current();
    const UserDataModel& profile = UserDataManager::Instance().DataModel();
    const DifficultyChoice choice = Main::LoadDifficultyData(remote.FirstFiveMatchEasy(), remote.AutoLevel(),
                                                             profile.matchCount, profile.prevScore);
    diffType = choice.diffType;
    fiveMatchActivate = choice.fiveMatchActivate;
    autoDiffActivate = choice.autoDiffActivate;
    remoteDiff = choice.remoteDiff;
    // Any type other than Easy gets the normal list. curDifficultyIndex still refers to the old
    // list, so callers follow up with SetDiffIndex.
    difficulties = diffType == DifficultyType::Easy ? easyDifficultiesData : normalDifficultiesData;
}

void ScoreManager::SetDiffIndex() {
    // Uses the profile's match count, not the one in state, which belongs to the running game.
    curDifficultyIndex = Main::SetDiffIndex(RemoteValues::Current().LevelFromMatchNumber(), difficulties,
                                            UserDataManager::Instance().DataModel().matchCount);
}

void ScoreManager::SetIsShowNewBest(bool value) {
    isShowNewBest = value;
    auto* anim = highscoreAnim.Get();
    if (value) {
        if (anim) anim->Play(highscoreClip);
        ISessionScreens* screens = links ? links->screens.Get() : nullptr;
        if (screens && links->LessonWaitsFor(NextStepCondition::OPEN_NEWBEST)) {
            screens->ShowNewBest();
            newBestPopupOpened = true;
        }
        return;
    }
    // Clearing the flag lets the next game's best open its own popup.
    newBestPopupOpened = false;
    if (anim) {
        anim->Stop();
        auto* t = anim->transform();
        // A clip stopped midway leaves its pose behind, so scale and rotation are put back by
        // hand.
        t->localScale = {1, 1, 1};
        t->localEulerAngles = {0, 0, 0};
    }
}

void ScoreManager::RestartGame() {
    // A detached game also forgets its best, and neither the profile nor the settings are written.
    if (MatchRecorder::DetachedGame()) {
        liftCount = 0;
        state.score = 0;
        state.highScore = 0;
        SetScoreUI(0);
        SetHighScoreUI(0);
        state.matchCount = 0;
        SetStreak(0);
        LoadDifficultyData();
        SetDiffIndex();
        SetIsShowNewBest(false);
        return;
    }
    // The finished score is handed over before it is zeroed, and before LoadDifficultyData, whose
    // choice takes the previous score into account.
    UserDataManager::Instance().SetPrevScore(state.score);
    liftCount = 0;
    state.score = 0;
    SetScoreUI(0);
    SetHighScoreUI(state.highScore);
    state.matchCount = 0;
    PlayerPrefs::SetInt(HIGH_SCORE_KEY, state.highScore);
    SetStreak(0);
    LoadDifficultyData();
    SetDiffIndex();
    SetIsShowNewBest(false);
}

}  // namespace Brackle::Quillory::Main
