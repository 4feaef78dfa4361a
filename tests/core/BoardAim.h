#pragma once
// Where a test drag must put a piece: the board point that the drop arithmetic reads as cell
// (row, col) — the middle of that cell's rounding interval — and a piece's top-left corner.
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "platform/engine/GameObject.h"

namespace BoardAim {

inline Brackle::Engine::Vector2 AimFor(const Brackle::Quillory::Main::HolderBar& board, int row, int col) {
    const float x =
        board.transform()->Position().x + board.startingOffsetX + board.settings.tileXSize * col - board.settings.tileXSize / 2;
    const float y =
        board.transform()->Position().y + board.startingOffsetY - board.settings.tileYSize * row + board.settings.tileYSize / 2;
    return {x, y};
}

inline Brackle::Engine::Vector2 TopLeftOf(Brackle::Quillory::Main::GroupTiles& piece) {
    auto* content = piece.contentGroup->transform();
    const Brackle::Engine::Vector3 c = content->Position();
    const Brackle::Engine::Vector2 size = content->RectSize();
    return {c.x - size.x / 2, c.y + size.y / 2};
}

}  // namespace BoardAim
