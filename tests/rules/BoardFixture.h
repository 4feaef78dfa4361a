#pragma once
// Boards written as rows of cell values, and a drop driven the way the board component does
// it: fit test, write, release.
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/Placement.h"

namespace Brackle::Quillory::Main::Testing {

struct DropRun {
    IntGrid board;
    MatchWork work;
    std::vector<Cell> placed;

    explicit DropRun(const std::vector<std::vector<int>>& rows) : board(MakeIntGrid(rows)) {
        work.Prepare(board.Rows(), board.Cols());
    }

    // Drops `piece` with its top-left cell at (row, col); the target must fit.
    void Drop(const std::vector<std::vector<int>>& piece, int row, int col, float countEffect = 0.3f) {
        const IntGrid p = MakeIntGrid(piece);
        ASSERT_TRUE(PieceFitsAt(board, p, row, col)) << "test drop does not fit";
        PlacePiece(board, p, row, col, placed);
        ResolveDrop(board, placed, countEffect, work);
    }
};

}  // namespace Brackle::Quillory::Main::Testing
