#pragma once
// The player profile's store and every operation that changes the profile.
#include <string>

#include "common/MonoSingleton.h"
#include "data/BaseUserDataManager.h"
#include "data/UserDataModel.h"
#include "platform/engine/Event.h"

namespace Brackle::Quillory::Main {

// A scene singleton of the long-lived managers' scene; outside a scene (tools, store tests) it
// works as a plain store.
class UserDataManager : public Brackle::Singleton::MonoSingleton<UserDataManager>,
                        public BaseUserDataManager<UserDataManager, UserDataModel> {
public:
    void Awake() override {
        if (gameObject() && !AwakeSingleton()) return;
        BaseUserDataManager::Awake();
    }
    void Start() override { BaseUserDataManager::Start(); }

    static constexpr const char* FILE_NAME = "userDataVer56.dat";
    static constexpr const char* OLD_FILE_NAME = "userDataVer42.dat";
    // The earlier version's last tutorial step, and where this version's tutorial goes on.
    static constexpr int OLD_TUTORIAL_DONE_STEP = 6;
    static constexpr int TUTORIAL_DONE_STEP = 24;
    static constexpr int AD_TUTORIAL_STEP = 10;

    int tempRotateClaimed = 0;
    int buyAmountTest = 10;
    Engine::Event<> OnChangeRotateImmediate;
    Engine::Event<int> OnChangeCoin;

    void OnInitData() override;
    void MigrateData() override;

    void RotateChangeAmount(int rotate, bool isNeedToShowAnim);
    void CoinAmountChange(int amount);
    void CoinAndRotateAmountChange(int coinAmount, int rotateAmount);
    void SetStarCount(int starCount);
    void SetStarCount(int starCount, int curBox, int rotateIncreaseAmount, int coinIncreaseAmount);
    void SetTutStep(int step);
    bool IsCanLoadAdAfterTutorial() const;
    void SetMoveCount(int inMoveCount);
    void SetupSound(bool isSfx);
    void SetupVibrate(bool isVibrate);
    void IncreaseGameover();
    void Rated();
    void FinishMatch();
    void SetNewMatch(bool isNewMatch);
    void AddPlayTime(int playTime);
    void ResetPlayTime();
    void ChangeRotateTut(int amount);
    void SetDPI(float dpi);
    void SetMemory(int ram);
    void SetPrevScore(int inPrevScore);
    void SetRotateThisMatch(int inTotalRotateThisMatch);
    void addRotateTest();
};

}  // namespace Brackle::Quillory::Main
