#pragma once
// Row-major grids of cell values shared by the board, the pieces and the saved game. A grid
// keeps its storage when resized smaller, so work grids made once with the board never
// allocate again.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brackle::Quillory::Main {

// A board or piece cell: row 0 at the top, column 0 at the left.
struct Cell {
    int x = 0;  // row
    int y = 0;  // column
    friend bool operator==(const Cell&, const Cell&) = default;
};

template <typename T>
class Grid {
public:
    Grid() = default;
    Grid(int inRows, int inCols, T fill = T{}) { Resize(inRows, inCols, fill); }

    // Reuses the storage when it is large enough; every cell takes `fill`.
    void Resize(int inRows, int inCols, T fill = T{}) {
        if (inRows < 0 || inCols < 0) throw std::invalid_argument("Grid: negative size");
        rows = inRows;
        cols = inCols;
        data.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), fill);
    }
    void Fill(T value) { data.assign(data.size(), value); }

    int Rows() const { return rows; }
    int Cols() const { return cols; }
    int Count() const { return rows * cols; }
    bool IsEmpty() const { return rows == 0 || cols == 0; }
    bool IsIndexValid(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }

    // Unchecked access for loops that already stay inside the grid.
    T Get(int row, int col) const { return data[Index(row, col)]; }
    void Set(int row, int col, T value) { data[Index(row, col)] = value; }

    // Checked access: an index outside the grid fails the operation.
    T& At(int row, int col) {
        Check(row, col);
        return data[Index(row, col)];
    }
    const T& At(int row, int col) const {
        Check(row, col);
        return data[Index(row, col)];
    }

    const std::vector<T>& Data() const { return data; }

    friend bool operator==(const Grid& a, const Grid& b) {
        return a.rows == b.rows && a.cols == b.cols && a.data == b.data;
    }

private:
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
    }
    void Check(int row, int col) const {
        if (!IsIndexValid(row, col))
            throw std::out_of_range("Grid: cell (" + std::to_string(row) + ", " + std::to_string(col) +
                                    ") outside " + std::to_string(rows) + " x " + std::to_string(cols));
    }

    int rows = 0;
    int cols = 0;
    std::vector<T> data;
};

// Cell values: 0 empty, 1..n a creature kind, -h an obstacle with h health points.
using IntGrid = Grid<std::int32_t>;
// Shapes and visited marks (bytes rather than vector<bool>, so cells are addressable).
using BoolGrid = Grid<std::uint8_t>;

// Builds an IntGrid from rows of values, for authored pieces and tests; rows shorter than the
// first fail.
IntGrid MakeIntGrid(const std::vector<std::vector<std::int32_t>>& rowsOfValues);

}  // namespace Brackle::Quillory::Main
