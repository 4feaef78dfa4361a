#pragma once
// The tutorial as gameplay sees it. Until the scripted lessons are built this component
// behaves as a finished tutorial: nothing is scripted, the streak and rotations are unlocked,
// every step report is ignored. Gameplay calls it exactly as it will call the full script.
#include <functional>
#include <vector>

#include "common/MonoSingleton.h"
#include "core/CoreLinks.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Quillory::Main {

class SingleTile;

// A board anchor (x = row, y = column).
struct GridPos {
    int x = 0, y = 0;
    friend bool operator==(const GridPos&, const GridPos&) = default;
};

class TutorialInGame : public Brackle::Singleton::MonoSingleton<TutorialInGame>, public ILesson {
public:
    // The last checkpoint of the script; a finished tutorial sits here.
    static constexpr int LAST_STEP = 31;

    bool IsShowTutorial() const { return isShowTutorial; }
    bool IsCustomMatch() const { return isCustomMatch; }
    NextStepCondition CurPassCondition() const { return curPassCondition; }
    const std::vector<GridPos>& IndexAccept() const { return indexAccept; }
    bool IsStreakUnlock() const override { return curStep > 23; }
    bool IsRotateUnlock() const override { return curStep >= 24; }
    bool IsNotDragTut() const override { return isCustomMatch && curPassCondition != NextStepCondition::PUT_ON_BOARD; }

    int IndexCurGroup() const { return indexCurGroup; }
    void SetIndexCurGroup(int slot) override;

    void NextStep() {}
    void CompleteStep(NextStepCondition condition) override;

    // The lesson as the board and the session ask it.
    bool IsScriptedMatch() const override { return isCustomMatch; }
    bool IsWaitingFor(NextStepCondition condition) const override {
        return isShowTutorial && curPassCondition == condition;
    }
    bool IsDropAccepted(int row, int col) const override;
    void SetObstacleTile(SingleTile* tile) override { obstacleTile = tile; }
    void OnEndDragGroup() override {
        if (onEndDragGroup) onEndDragGroup();
    }
    void OnClickBtn();
    void UnlockRotate() {}
    void UnlockStarBox() {}

private:
    // What the current lesson step does when a piece is lifted (its slot) and when a drag ends.
    std::function<void(int)> onBeginGroupDrag;
    std::function<void()> onEndDragGroup;
    int curStep = LAST_STEP;
    bool isShowTutorial = false;
    bool isCustomMatch = false;
    NextStepCondition curPassCondition = NextStepCondition::NONE;
    std::vector<GridPos> indexAccept;
    int groupTileCanDrag = 0;
    SingleTile* obstacleTile = nullptr;

    int indexCurGroup = -1;
};

}  // namespace Brackle::Quillory::Main
