/*
 * Holds the state of a game in progress together with its conversion to and from a record tree. A
 * default-constructed model is what FromValue starts from, so the initializers double as the
 * values of absent nested fields.
 */
#pragma once
// The unfinished game, stored as "saveGameVer42.dat". Members in stored order.
#include <cstdint>
#include <optional>

#include "data/BaseUserDataModel.h"
#include "data/GroupsSerialize.h"
#include "data/RowInt.h"

namespace Brackle::Quillory::Main {

class SaveGameModel : public BaseUserDataModel {
public:
    static constexpr const char* CLASS_NAME = "SaveGameModel";

    bool isSave = false;
    // Starts engaged with a default RowInt; the disengaged state stands for a stored null.
    std::optional<RowInt> holderArr = RowInt{};
    std::optional<GroupsSerialize> listGroup = GroupsSerialize{};
    std::int32_t freeRotate = 5;
    std::int32_t score = 0;
    std::int32_t streak = 0;
    std::int32_t matchCount = 0;
    std::int32_t moveCount = 0;
    std::int32_t rotateUsed = 0;
    std::int32_t tutMatch = 0;
    std::int32_t liftCount = 0;

    void OnInit() override {}

    Nrbf::Value ToValue() const;
    static SaveGameModel FromValue(const Nrbf::Value& record);

    friend bool operator==(const SaveGameModel&, const SaveGameModel&) = default;
};

}  // namespace Brackle::Quillory::Main
