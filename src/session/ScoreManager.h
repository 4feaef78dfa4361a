#pragma once
// The score of the running game and the best score, the released cells of each move turned
// into points with the streak, the streak countdown, the displayed score catching up as the
// released glimmets land, and the difficulty band the tray builds pieces from. The arithmetic
// is in session/rules (ScoreRules, Difficulty); this component keeps the views in step.
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "data/SettingKeys.h"
#include "session/SessionContent.h"
#include "session/SessionLinks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/Tween.h"
#include "session/rules/Difficulty.h"
#include "session/rules/ScoreRules.h"

namespace Brackle::Engine {
class Animation;
class Image;
class ParticleEmitter;
class Text;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main {

class ScoreManager : public Brackle::Singleton::MonoSingleton<ScoreManager>, public IScoreFlow {
public:
    static constexpr const char* HIGH_SCORE_KEY = HIGH_SCORE_SETTING;

    ScoreManager() = default;
    explicit ScoreManager(SessionLinksPtr links) : links(std::move(links)) {}

    // ---- Authored settings.
    std::vector<Difficulty> easyDifficultiesData;
    std::vector<Difficulty> normalDifficultiesData;
    std::vector<Difficulty> hardDifficultiesData;         // never selected
    std::vector<Difficulty> forceNormalDifficultiesData;  // never selected
    // The streak's countdown and the score's punch, as authored.
    ScoreTimings timings;
    std::string highscoreClip = "HighScore";  // clip of highscoreAnim played by the celebration

    // ---- Views (any may be absent).
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtScore;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtHighScore;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objStreak;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtStreak;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgStreakCircle;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgStreakProgress;
    Brackle::Engine::ObjectRef<Brackle::Engine::ParticleEmitter> streakEffect;
    Brackle::Engine::ObjectRef<Brackle::Engine::ParticleEmitter> startStreakEffect;
    Brackle::Engine::ObjectRef<Brackle::Engine::Animation> highscoreAnim;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objHighScore;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> objTestLab;

    // The tutorial, screens, effects and ad policy, handed in by the composition root.
    SessionLinksPtr links;

    // ---- State. The numbers live in `state` under their own names (score, highScore, scoreUI,
    // highScoreUI, scoreGet, glimmetCount, streakBonus, matchCount) so the rules act on them.
    ScoreState state;
    int liftCount = 0;
    bool isShowNewBest = false;
    bool newBestPopupOpened = false;  // for this game's best, by the lesson
    std::vector<Difficulty> difficulties;
    int curDifficultyIndex = 0;
    DifficultyType diffType = DifficultyType::Normal;
    bool fiveMatchActivate = false;
    bool autoDiffActivate = false;
    bool remoteDiff = false;

    // ---- Operations.
    void PutOnBoardScore();
    // `combo` is ignored.
    void CalculateScore(int inScore, int combo, Brackle::Engine::Vector3 posTxtScore);
    void PlayEffectScore() override;
    void CountLift() override { liftCount += 1; }
    void SetStreak(int inStreak);
    void ResetStreak() { SetStreak(0); }
    void SetStreakZero();
    const Difficulty& GetDifficulty() override;
    std::span<const Difficulty> Bands() const override { return difficulties; }
    int BandIndex() const override { return curDifficultyIndex; }
    void PinBands(std::span<const Difficulty> bands, int startBand) override;
    void ResumeBandFrom(int startBand) override;
    void LoadDifficultyData();
    void SetDiffIndex();
    void RestartGame();

    // ---- Readers and writers.
    int ScoreUI() const { return state.scoreUI; }
    // ScoreUI := value (never above the score); the animation flag is not used.
    void SetScoreUI(int value, bool isAnimation = false);
    int HighScoreUI() const { return state.highScoreUI; }
    void SetHighScoreUI(int value);
    int Score() const { return state.score; }
    int HighScore() const { return state.highScore; }
    // A best held elsewhere comes back (the one the tutorial set aside): the higher one stays,
    // written at once.
    void RestoreHighScore(int best);
    int StreakBonus() const { return state.streakBonus; }
    int MatchCount() const { return state.matchCount; }
    int LiftCount() const { return liftCount; }
    void SetLiftCount(int value) { liftCount = value; }
    bool IsShowNewBest() const { return isShowNewBest; }
    // The game's new-best popup is still owed (the game over opens it): a best was made and no
    // popup was opened for it yet (the first-best lesson opens one as the best is made).
    bool NewBestPopupDue() const { return isShowNewBest && !newBestPopupOpened; }
    void SetIsShowNewBest(bool value);
    Brackle::Engine::GameObject* ObjHighScore() const { return objHighScore.Get(); }
    int CurDifficultyIndex() const { return curDifficultyIndex; }
    DifficultyType DiffType() const { return diffType; }
    bool FiveMatchActivate() const { return fiveMatchActivate; }
    bool AutoDiffActivate() const { return autoDiffActivate; }
    bool RemoteDiff() const { return remoteDiff; }
    int ScoreGet() const { return state.scoreGet; }
    int GlimmetCount() const { return state.glimmetCount; }
    // The streak countdown is running.
    bool IsStreakCountdownRunning() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool IsScriptedMatch() const { return links && links->IsScriptedMatch(); }
    ISessionEffects* Effects() const { return links ? links->sessionEffects.Get() : nullptr; }
    void ShowScoreUI();
    void OnNewBest();
    // The best score into the settings, written durably now.
    void StoreHighScore();
    StreakTiming Timing() const;
    void KillStreakTweens();
    Brackle::Engine::Tween streakCountdown;
    Brackle::Engine::Tween streakRingFill;
    Brackle::Engine::Tween scorePunch;
    std::string scoreText, highScoreText;  // reused text storage
};

}  // namespace Brackle::Quillory::Main
