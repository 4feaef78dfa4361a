/*
 * Converts a grid to rows of columns and back, and those rows to and from the record tree. Saving
 * goes from Serialize to ToValue, loading from FromValue to Deserialize. FromValue expects a
 * validated record, since it reads members without checking their kinds.
 */
#include "data/RowInt.h"

#include <algorithm>

#include "data/RecordSchema.h"

namespace Brackle::Quillory::Main {

Nrbf::Value ColInt::ToValue() const { return RecordBuilder(CLASS_NAME).Int32Array(cols).Build(); }

ColInt ColInt::FromValue(const Nrbf::Value& r) { return ColInt{RecordField::Int32Array(r, "cols", {})}; }

RowInt RowInt::Serialize(const IntGrid& grid) {
    RowInt out;
    // Rows are made present even for a grid without rows, so it is stored as an empty array and
    // not as null.
    out.rows.emplace();
    out.rows->resize(static_cast<std::size_t>(grid.Rows()));
    for (int i = 0; i < grid.Rows(); ++i) {
        auto& cols = (*out.rows)[static_cast<std::size_t>(i)].cols;
        cols.resize(static_cast<std::size_t>(grid.Cols()));
        for (int j = 0; j < grid.Cols(); ++j) cols[static_cast<std::size_t>(j)] = grid.Get(i, j);
    }
    return out;
}

IntGrid RowInt::Deserialize(const RowInt* input) {
    if (!input || !input->rows) return IntGrid();
    const auto& rows = *input->rows;
    const int r = static_cast<int>(rows.size());
    const int c = r == 0 ? 0 : static_cast<int>(rows[0].cols.size());
    IntGrid grid(r, c);
    for (int i = 0; i < r; ++i) {
        const auto& cols = rows[static_cast<std::size_t>(i)].cols;
        // The first row sets the width: with rows of 3, 2 and 4 values the grid is 3 x 3, and the
        // fourth value of the last row is dropped.
        const int n = std::min(c, static_cast<int>(cols.size()));
        for (int j = 0; j < n; ++j) grid.Set(i, j, cols[static_cast<std::size_t>(j)]);
    }
    return grid;
}

Nrbf::Value RowInt::ToValue() const {
    // Absent rows stay null, which keeps them distinct from an empty array.
    Nrbf::Value arr = Nrbf::Value::Null();
    if (rows) {
        arr = RecordArray(ColInt::CLASS_NAME);
        arr.MutableItems().reserve(rows->size());
        for (auto& row : *rows) arr.Push(row.ToValue());
    }
    return RecordBuilder(CLASS_NAME).Node(std::move(arr)).Build();
}

RowInt RowInt::FromValue(const Nrbf::Value& r) {
    RowInt out;
    const Nrbf::Value* rows = RecordField::Get(r, "rows");
    if (!rows || rows->IsNull()) return out;
    out.rows.emplace();
    out.rows->reserve(rows->Items().size());
    for (auto& item : rows->Items()) out.rows->push_back(item.IsNull() ? ColInt{} : ColInt::FromValue(item));
    return out;
}

}  // namespace Brackle::Quillory::Main
