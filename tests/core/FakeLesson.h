#pragma once
// A lesson the board asks during a scripted match, with its answers set by the test: which step
// it waits for, which anchors it accepts. Lets the core tests drive a scripted match without
// the tutorial's own script.
#include <vector>

#include "core/CoreLinks.h"

namespace CoreTests {

struct FakeLesson : Brackle::Quillory::Main::ILesson {
    using NextStepCondition = Brackle::Quillory::Main::NextStepCondition;
    struct Anchor {
        int row, col;
    };

    bool scripted = false;
    bool showing = false;
    NextStepCondition waitingFor = NextStepCondition::NONE;
    std::vector<Anchor> accepted;
    std::vector<NextStepCondition> completed;
    int curGroup = -1;

    bool IsScriptedMatch() const override { return scripted; }
    bool IsWaitingFor(NextStepCondition c) const override { return showing && waitingFor == c; }
    void CompleteStep(NextStepCondition c) override { completed.push_back(c); }
    // A scripted match lets pieces go only while it waits for a drop.
    bool IsNotDragTut() const override { return scripted && waitingFor != NextStepCondition::PUT_ON_BOARD; }
    bool IsRotateUnlock() const override { return true; }
    bool IsStreakUnlock() const override { return true; }
    bool IsDropAccepted(int row, int col) const override {
        for (const Anchor& a : accepted)
            if (a.row == row && a.col == col) return true;
        return false;
    }
    void SetIndexCurGroup(int slot) override { curGroup = slot; }
    void SetObstacleTile(Brackle::Quillory::Main::SingleTile*) override {}
    void OnEndDragGroup() override {}
};

}  // namespace CoreTests
