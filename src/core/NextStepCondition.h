/*
 * Gives the tutorial's wait conditions fixed numbers and text names that match their spelling.
 */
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

// Returns string literals, which stay valid for the whole run and must not be freed.
inline const char* NextStepConditionName(NextStepCondition c) {
    switch (c) {
        case NextStepCondition::NONE: return "NONE";
        case NextStepCondition::PUT_ON_BOARD: return "PUT_ON_BOARD";
        case NextStepCondition::ROTATE: return "ROTATE";
        case NextStepCondition::BTN_TUT_CLICK: return "BTN_TUT_CLICK";
        case NextStepCondition::OPEN_NEWBEST: return "OPEN_NEWBEST";
        case NextStepCondition::CLOSE_NEWBEST: return "CLOSE_NEWBEST";
        case NextStepCondition::IS_NOT_GAMEOVER: return "IS_NOT_GAMEOVER";
        case NextStepCondition::GENERATE_OBSTACLE: return "GENERATE_OBSTACLE";
    }
    // Reached only by a number outside the list, such as 9 cast to the enum.
    return "NONE";
}

}  // namespace Brackle::Quillory::Main
