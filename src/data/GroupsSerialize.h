#pragma once
// The tray's pieces as stored: one GroupSerialize (a value record) per slot.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/RowInt.h"

namespace Brackle::Quillory::Main {

struct GroupSerialize {
    static constexpr const char* CLASS_NAME = "GroupSerialize";
    std::optional<RowInt> groupArr;  // absent for a slot without a piece
    std::int32_t curRotate = 0;

    Nrbf::Value ToValue() const;
    static GroupSerialize FromValue(const Nrbf::Value& record);
    friend bool operator==(const GroupSerialize&, const GroupSerialize&) = default;
};

struct GroupsSerialize {
    static constexpr const char* CLASS_NAME = "GroupsSerialize";
    std::optional<std::vector<GroupSerialize>> groupsInfo = std::vector<GroupSerialize>{};

    Nrbf::Value ToValue() const;
    static GroupsSerialize FromValue(const Nrbf::Value& record);
    friend bool operator==(const GroupsSerialize&, const GroupsSerialize&) = default;
};

}  // namespace Brackle::Quillory::Main
