#pragma once
// The player profile's store and every operation that changes the profile.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "data/BaseUserDataManager.h"
#include "data/UserDataModel.h"
#include "platform/engine/Event.h"
#include "platform/engine/Threads.h"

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
    // Waits for the writes it queued: they refer to this store.
    ~UserDataManager() override;

    static constexpr const char* FILE_NAME = "userDataVer56.dat";
    static constexpr const char* OLD_FILE_NAME = "userDataVer42.dat";
    // The earlier version's last tutorial step, and where this version's tutorial goes on.
    static constexpr int OLD_TUTORIAL_DONE_STEP = 6;
    static constexpr int TUTORIAL_DONE_STEP = 24;
    static constexpr int AD_TUTORIAL_STEP = 10;

    int tempRotateClaimed = 0;
    int buyAmountTest = 10;
    // Fired by the profile only: rotation items changed without an arriving effect; the coins.
    Engine::Signal<UserDataManager> OnChangeRotateImmediate;
    Engine::Signal<UserDataManager, int> OnChangeCoin;

    void OnInitData() override;
    void MigrateData() override;
    void Save() override;

    // A move's profile changes become one unit on disk with the move's saved game: from
    // HoldSaves on, a save only marks the record changed, until the saved-game store takes the
    // record (TakeHeldSave: its bytes when anything changed) or ReleaseHeldSaves writes it.
    void HoldSaves() { holding = true; }
    std::optional<std::vector<std::uint8_t>> TakeHeldSave();
    void ReleaseHeldSaves();
    // The record writer's job `ticket` writes an older profile: until it has run, the profile's
    // own writes queue behind it, so they land after it.
    void WriteAfter(Engine::SerialWorker& worker, std::uint64_t ticket);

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
    // Held at the 32-bit field's limits, whatever a far-off clock makes of the seconds.
    void AddPlayTime(std::int64_t playTime);
    void ResetPlayTime();
    void ChangeRotateTut(int amount);
    void SetDPI(float dpi);
    void SetMemory(int ram);
    void SetPrevScore(int inPrevScore);
    void SetRotateThisMatch(int inTotalRotateThisMatch);
    void addRotateTest();

protected:
    void Commit(std::vector<std::uint8_t> bytes) override;

private:
    bool holding = false;
    bool held = false;
    Engine::SerialWorker* queuedOn = nullptr;
    std::uint64_t queuedTicket = 0;
};

}  // namespace Brackle::Quillory::Main
