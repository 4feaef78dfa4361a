#pragma once
// The authored content the session components are set up from: band lists
// (difficulties.json), themes and obstacle looks (themes.json), star box needs, looks and clips
// (starbox.json), and the score, rotate-button and counter timings (timings.json).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/Backend.h"
#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Ease.h"
#include "session/DisplayRotate.h"
#include "session/TileTheme.h"
#include "session/rules/Difficulty.h"

namespace Brackle::Quillory::Main {

struct DifficultyLists {
    std::vector<Difficulty> easy, normal, hard, forceNormal;
};

struct ThemeContent {
    int defaultThemeIndex = 2;
    std::vector<TileTheme> themes;
    ObstacleTheme obstacleTheme;
    Brackle::Engine::Color offColor{0.54f, 0.56f, 0.63f, 1};
    std::string offMaterial = "grey";
};

struct StarBoxContent {
    std::vector<int> starBoxStarsNeed;
    float progressFillDuration = 0.12f;
    std::string sprNotOpen, sprCanOpen, boxClosed, boxFilling, boxOpen, star, progressBarBg, progressBarFill;
    // Clips on the box picture (y, scale, rotation); the opening clip's picture switch is kept apart.
    Brackle::Engine::AnimationClip animClipJumpBox, animClipPumpBox, animClipIdle, animClipOpen;
    float openSpriteTime = 0.4f;  // when the opening clip shows the open box
    float popupDurationAnim = 0.3f, delaySpawnReward = 0.4f, delayOpen = 1.0f, startingY = 200, offsetX = 400;
    float rewardDurationAnim = 0.3f, rewardDelayAnim = 0.6f;
    std::vector<std::string> sprReward;
};

struct ScoreTimings {
    float startStreakDur = 6, deltaStreakDur = 0.5f, minStreakDur = 2, streakEffectDur = 0.2f,
          minOffStreakTime = 0.5f;
    Brackle::Engine::Ease scoreEase = Brackle::Engine::Ease::Linear;
    float punchScale = 0.3f, duration = 0.1f;
};

struct RotateBtnContent {
    float scaleDuration = 0.3f, endScale = 1.2f, offsetYPos = 20, durationTutRotate = 1, maxAlphaTutRotate = 0.3f;
    std::shared_ptr<const Brackle::Engine::AnimationCurve> scaleCurve, easeTutRotate;
    std::string sprBGActive, sprBGDeactive, mask, amountBadge;
    Brackle::Engine::Color txtActiveColor{1, 1, 1, 1}, txtDeactiveColor{0.82f, 0.83f, 0.87f, 1};
};

struct SessionContent {
    DifficultyLists difficulties;
    ThemeContent themes;
    StarBoxContent starBox;
    ScoreTimings score;
    RotateBtnContent rotateBtn;
    ButtonRotateAnimConfig buttonRotateAnimConfig;
};

// Each reads its file under `dataDir` (empty: AssetRoot()/data) and throws std::runtime_error
// naming the file when it is missing or malformed.
DifficultyLists LoadDifficultyLists(const std::string& dataDir = {});
ThemeContent LoadThemeContent(const std::string& dataDir = {});
StarBoxContent LoadStarBoxContent(const std::string& dataDir = {});
SessionContent LoadSessionContent(const std::string& dataDir = {});

}  // namespace Brackle::Quillory::Main
