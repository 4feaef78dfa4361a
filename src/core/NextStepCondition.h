#pragma once

namespace Brackle::Quillory::Main {

// The event a tutorial step waits for.
enum class NextStepCondition : int {
    NONE = 0,
    PUT_ON_BOARD = 1,
    ROTATE = 2,
    BTN_TUT_CLICK = 3,
    OPEN_NEWBEST = 4,
    CLOSE_NEWBEST = 5,
    IS_NOT_GAMEOVER = 6,
    GENERATE_OBSTACLE = 7,
};

}  // namespace Brackle::Quillory::Main
