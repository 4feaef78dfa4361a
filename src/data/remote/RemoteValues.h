#pragma once
// Every remotely tuned value of the game with its built-in default. The remote configuration
// manager holds the current ones; where no manager exists (tools, tests, a scene on its own)
// BuiltIn() answers, so a reader always has values and never invents a fallback of its own.
#include <cstdint>
#include <vector>

#include "data/remote/AdsFlagsConfig.h"
#include "data/remote/AvailableVersionsData.h"
#include "data/remote/DifficultiesJSon.h"

namespace Brackle::Quillory::Main {

struct RemoteValues {
    // The built-in values.
    static const RemoteValues& BuiltIn();
    // The remote configuration manager's values, or the built-in ones while there is none.
    static const RemoteValues& Current();

    bool IsShowForceMatch() const { return isShowForceMatch; }
    bool IsShowForcePauseApp() const { return isShowForcePauseApp; }
    bool IsShowForceStartGame() const { return isShowForceStartGame; }
    int TimeToShowNextForceAd() const { return timeToShowNextForceAd; }
    int MinMoveShowBanner() const { return minMoveShowBanner; }
    int MinMoveToShowForceFirstPlay() const { return minMoveToShowForceFirstPlay; }
    int MinMoveToShowForceNextAd() const { return minMoveToShowForceNextAd; }
    int TimeShowRating() const { return timeShowRating; }
    int TimePauseAppShowAd() const { return timePauseAppShowAd; }
    const std::vector<Difficulty>& Difficulties() const { return difficulties_ver42; }
    const std::vector<Difficulty>& EasyDifficulties() const { return easyDifficulties_ver42; }
    const std::vector<Difficulty>& HardDifficulties() const { return hardDifficulties_ver42; }
    bool FirstFiveMatchEasy() const { return firstFiveMatchEasy; }
    bool AutoLevel() const { return autoLevel; }
    bool ForceNormalDiffVer19() const { return forceNormalDiffVer19; }
    bool LevelFromMatchNumber() const { return levelFromMatchNumber; }
    int MinTimeShowMatchedForceAd() const { return minTimeShowMatchedForceAd; }
    bool IsGameTuneOn() const { return isGameTuneOn; }
    int MinTilesTotal() const { return minTilesTotal; }
    int MaxTilesTotal() const { return maxTilesTotal; }
    int ObstacleInterval() const { return obstacleInterval; }
    const AvailableVersionsData& ListVersion() const { return listAvailableVersion; }
    int FreeRotatePerMatch() const { return freeRotatePerMatch; }
    int FreeRotateOpenGame() const { return freeRotateOpenGame; }
    int ThemeIndex() const { return themeIndex; }
    const AdsFlagsConfig& AdsFlagsRamBelow_1_5GB() const { return adsFlagRamBelow_1_5GB; }
    const AdsFlagsConfig& AdsFlagsRamAndroidNotHigher_6_0() const { return adsFlagAndroidNotHigher_6_0; }
    const AdsFlagsConfig& AdsFlagsRamBelow_2_0GB_AndroidNotHigher_10_0() const {
        return adsFlagRamBelow_2_0GB_AndroidNotHigher_10_0;
    }

    // Built-in values: the only place each default is written. The scene may set them before
    // start-up; a fetch replaces them.
    bool isShowForceMatch = false;
    bool isShowForcePauseApp = true;
    bool isShowForceStartGame = true;
    std::int32_t timeToShowNextForceAd = 180;
    std::int32_t minMoveShowBanner = 20;
    std::int32_t minMoveToShowForceFirstPlay = 80;
    std::int32_t minMoveToShowForceNextAd = 5;
    std::int32_t timeShowRating = 45;
    std::int32_t timePauseAppShowAd = 30;
    std::vector<Difficulty> difficulties_ver42;
    std::vector<Difficulty> easyDifficulties_ver42;
    std::vector<Difficulty> hardDifficulties_ver42;
    bool firstFiveMatchEasy = true;
    bool autoLevel = true;
    bool forceNormalDiffVer19 = false;
    bool levelFromMatchNumber = true;
    std::int32_t minTimeShowMatchedForceAd = 300;
    bool isGameTuneOn = true;
    std::int32_t minTilesTotal = 7;
    std::int32_t maxTilesTotal = 10;
    std::int32_t obstacleInterval = 10;
    AvailableVersionsData listAvailableVersion;
    std::int32_t freeRotatePerMatch = 5;
    std::int32_t freeRotateOpenGame = 30;
    std::int32_t themeIndex = 2;
    AdsFlagsConfig adsFlagRamBelow_1_5GB{true, true, true};
    AdsFlagsConfig adsFlagAndroidNotHigher_6_0{true, true, true};
    AdsFlagsConfig adsFlagRamBelow_2_0GB_AndroidNotHigher_10_0{true, true, true};
};

}  // namespace Brackle::Quillory::Main
