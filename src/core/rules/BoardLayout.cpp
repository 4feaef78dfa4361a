// Board and piece layout: columns grow to the right, rows downward, the grid centred across.
#include "core/rules/BoardLayout.h"

namespace Brackle::Quillory::Main {

// Turns tile sizes and paddings into positions in a space where y grows upward, which is why later
// rows subtract height. MakeBoardLayout works out the centre of cell (0, 0) once; CellLocalPos
// steps from it by whole tiles, and CellCentre adds the board's own position. Pieces follow a
// separate path: their tiles are spread around the tile offset on both axes, not hung from a top
// padding.
BoardLayout MakeBoardLayout(const BoardLayoutSettings& s, int rowNumber, int colNumber) {
    BoardLayout l;
    l.settings = s;
    l.rowNumber = rowNumber;
    l.colNumber = colNumber;
    const auto rowsF = static_cast<float>(rowNumber);
    const auto colsF = static_cast<float>(colNumber);
    l.frameSize = {2.0f * s.horizontalPadding + s.tileXSize * colsF,
                   s.verticalPaddingBot + s.verticalPaddingTop + s.tileYSize * rowsF};
    l.gridContainerPos = {0.0f, -s.verticalPaddingTop};
    // With 8 columns of 120 this gives -420, so column 0 lies at -420 and column 7 at +420,
    // symmetric about x = 0.
    l.startingOffsetX = -0.5f * s.tileXSize * (colsF - 1.0f);
    l.startingOffsetY = -0.5f * s.tileYSize - s.verticalPaddingTop;
    return l;
}

Vec2f BoardLayout::CellLocalPos(int row, int col) const {
    return {startingOffsetX + settings.tileXSize * static_cast<float>(col),
            startingOffsetY - settings.tileYSize * static_cast<float>(row)};
}

Vec2f BoardLayout::CellCentre(Vec2f curLocalPos, int row, int col) const {
    const Vec2f p = CellLocalPos(row, col);
    return {curLocalPos.x + p.x, curLocalPos.y + p.y};
}

PieceLayout PieceLayoutFrom(const BoardLayoutSettings& s) {
    return {s.tileXSize, s.tileYSize, s.tileXOffset, s.tileYOffset};
}

Vec2f PieceTileLocalPos(const PieceLayout& l, int pieceRows, int pieceCols, int row, int col) {
    const auto R = static_cast<float>(pieceRows);
    const auto C = static_cast<float>(pieceCols);
    // The half spans centre the piece on the offset: for two rows of 120 and an offset of 29, row
    // 0 lies at 89 and row 1 at -31.
    return {l.tileXOffset + l.tileXSize * static_cast<float>(col) - l.tileXSize * (C - 1.0f) / 2.0f,
            l.tileYOffset + l.tileYSize * (R - 1.0f) / 2.0f - l.tileYSize * static_cast<float>(row)};
}

Vec2f PieceContainerSize(const PieceLayout& l, int pieceRows, int pieceCols) {
    return {l.tileXOffset + l.tileXSize * static_cast<float>(pieceCols),
            l.tileYOffset + l.tileYSize * static_cast<float>(pieceRows)};
}

Vec2f PieceTopLeftFromCentre(Vec2f centre, Vec2f size) {
    return {centre.x - size.x / 2.0f, centre.y + size.y / 2.0f};
}

}  // namespace Brackle::Quillory::Main
