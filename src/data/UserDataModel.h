/*
 * Holds the player's lasting counters, settings and tutorial state as plain fields. The
 * initializers describe a new player and are also what FromValue starts from.
 */
#pragma once
// The player profile, stored as "userDataVer56.dat". Fields in stored member order.
#include <cstdint>

#include "data/BaseUserDataModel.h"

namespace Brackle::Quillory::Main {

class UserDataModel : public BaseUserDataModel {
public:
    static constexpr const char* CLASS_NAME = "UserDataModel";

    std::int32_t rotateItem = 0;
    std::int32_t moveCountTotal = 0;
    std::int32_t tutorialStep = 0;
    // Starts at 1, so the first FinishMatch brings it to 2.
    std::int32_t matchCount = 1;
    bool isSfxOn = true;
    bool isRated = false;
    std::int32_t gameoverCount = 0;
    bool isVibrateOn = true;
    std::int32_t coin = 0;
    float screenDPI = 0;
    std::int32_t memory = 0;
    bool isNewMatch = true;
    std::int32_t playTimeThisMatch = 0;
    std::int32_t curStarBox = 0;
    std::int32_t starCount = 0;
    // Counts down through ChangeRotateTut, which leaves it alone once it is no longer positive.
    std::int32_t tutorialRotate = 3;
    std::int32_t prevScore = 0;
    std::int32_t thisMatchRotateAmount = 0;

    void OnInit() override {}

    Nrbf::Value ToValue() const;
    static UserDataModel FromValue(const Nrbf::Value& record);

    // Compares the members one by one, so a new field joins the comparison without an edit here.
    friend bool operator==(const UserDataModel&, const UserDataModel&) = default;
};

}  // namespace Brackle::Quillory::Main
