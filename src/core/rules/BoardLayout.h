#pragma once
// Layout arithmetic of the board and of a piece: where the centre of a cell lies, how large the
// frames are. The drop target (Placement.h) inverts exactly this arithmetic, so both use the
// same single-precision fields.
#include "core/rules/Grid.h"

namespace Brackle::Quillory::Main {

struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vec2f&, const Vec2f&) = default;
};

// The board's authored settings with their defaults.
struct BoardLayoutSettings {
    float verticalPaddingTop = 20.0f;
    float verticalPaddingBot = 10.0f;
    float horizontalPadding = 0.0f;
    float tileXSize = 120.0f;
    float tileYSize = 120.0f;
    float tileXOffset = 0.0f;
    float tileYOffset = 29.0f;
};

struct BoardLayout {
    BoardLayoutSettings settings;
    int rowNumber = 0;
    int colNumber = 0;
    float startingOffsetX = 0.0f;
    float startingOffsetY = 0.0f;
    Vec2f frameSize;        // size of the board frame
    Vec2f gridContainerPos;  // local position of the grid container: (0, -verticalPaddingTop)

    // Cell centre in the board's own space (where the cell object is created).
    Vec2f CellLocalPos(int row, int col) const;
    // Cell centre in the board's parent space, given the board's local position there.
    Vec2f CellCentre(Vec2f curLocalPos, int row, int col) const;
};

BoardLayout MakeBoardLayout(const BoardLayoutSettings& settings, int rowNumber, int colNumber);

// The layout all pieces share (copied from the board).
struct PieceLayout {
    float tileXSize = 120.0f;
    float tileYSize = 120.0f;
    float tileXOffset = 0.0f;
    float tileYOffset = 29.0f;
};

PieceLayout PieceLayoutFrom(const BoardLayoutSettings& settings);
// Tile (r, c) of an R x C piece, in the piece's local space.
Vec2f PieceTileLocalPos(const PieceLayout& layout, int pieceRows, int pieceCols, int row, int col);
// Size of the tile container of an R x C piece.
Vec2f PieceContainerSize(const PieceLayout& layout, int pieceRows, int pieceCols);
// The container's top-left corner relative to its centre: the reference point of a drag.
Vec2f PieceTopLeftFromCentre(Vec2f containerCentre, Vec2f containerSize);

}  // namespace Brackle::Quillory::Main
