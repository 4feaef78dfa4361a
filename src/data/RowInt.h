#pragma once
// A grid of cell values as stored: rows of ColInt, each holding one row's values.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/rules/Grid.h"
#include "data/nrbf/NrbfValue.h"

namespace Brackle::Quillory::Main {

struct ColInt {
    static constexpr const char* CLASS_NAME = "ColInt";
    std::vector<std::int32_t> cols;  // a null array reads as empty

    Nrbf::Value ToValue() const;
    static ColInt FromValue(const Nrbf::Value& record);
    friend bool operator==(const ColInt&, const ColInt&) = default;
};

struct RowInt {
    static constexpr const char* CLASS_NAME = "RowInt";
    std::optional<std::vector<ColInt>> rows;  // absent = a null reference; a null row reads as empty

    static RowInt Serialize(const IntGrid& grid);
    // A 0 x 0 grid when `input` or its rows are absent; otherwise rows x (length of the first
    // row), with cells missing from a shorter row read as 0.
    static IntGrid Deserialize(const RowInt* input);
    static IntGrid Deserialize(const std::optional<RowInt>& input) { return Deserialize(input ? &*input : nullptr); }

    Nrbf::Value ToValue() const;
    static RowInt FromValue(const Nrbf::Value& record);
    friend bool operator==(const RowInt&, const RowInt&) = default;
};

}  // namespace Brackle::Quillory::Main
