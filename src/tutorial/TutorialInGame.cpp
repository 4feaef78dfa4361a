#include "tutorial/TutorialInGame.h"

namespace Brackle::Quillory::Main {

void TutorialInGame::SetIndexCurGroup(int slot) {
    indexCurGroup = slot;
    if (onBeginGroupDrag) onBeginGroupDrag(slot);
}

void TutorialInGame::CompleteStep(NextStepCondition condition) {
    if (isShowTutorial && condition == curPassCondition) NextStep();
}

bool TutorialInGame::IsDropAccepted(int row, int col) const {
    for (const GridPos& accepted : indexAccept)
        if (accepted.x == row && accepted.y == col) return true;
    return false;
}

void TutorialInGame::OnClickBtn() {
    if (isShowTutorial && curPassCondition == NextStepCondition::BTN_TUT_CLICK) NextStep();
}

}  // namespace Brackle::Quillory::Main
