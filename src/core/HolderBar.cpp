/*
 * Keeps the playing board in parallel forms that must agree: an integer grid, a bit form of it for
 * quick fit tests, and a grid of cell views. Waking builds them from the board's shape and then
 * puts back a saved game. During a drag the board is asked which cell the piece hovers over and
 * lights the cells it would cover. A drop then writes the piece, resolves matches, frees the
 * released cells and reports what was cleared and where.
 */
#include "core/HolderBar.h"

#include <span>
#include <stdexcept>

#include "core/GroupTiles.h"
#include "core/HolderTile.h"
#include "core/SingleTile.h"
#include "data/RowInt.h"
#include "data/SaveGameManager.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "core/GlimmetsEffectConfig.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::GameObject;
using Brackle::Engine::Vector3;

// A duplicate instance stops at the first test and builds nothing. The links must be set before
// the bar is created, because loading the save asks them whether the match is scripted.
void HolderBar::Awake() {
    if (!AwakeSingleton()) return;
    if (!links) links = std::make_shared<CoreLinks>();
    if (!links->board) links->board = this;
    CreateBar();
}

// A config set on this board wins over the shared one read from the timings asset.
float HolderBar::CountEffect() const {
    return (glimmetsEffectConfig ? *glimmetsEffectConfig : GlimmetsEffectConfig::Shared()).countEffect;
}

void HolderBar::CreateBar() {
    const BoolGrid shape = tileData.ParseTo2DArr();
    rowNumber = shape.Rows();
    colNumber = shape.Cols();
    // -1 marks a position outside the board's shape, and its view stays null. The loop below turns
    // each real cell to 0, which means empty; other values are tiles.
    holdersDataInt.Resize(rowNumber, colNumber, -1);
    holdersDataCom.Resize(rowNumber, colNumber, nullptr);
    work.Prepare(rowNumber, colNumber);
    const std::size_t cells = static_cast<std::size_t>(rowNumber) * static_cast<std::size_t>(colNumber);
    curInput.reserve(cells);
    litCells.reserve(cells);
    placedCells.reserve(cells);
    nearbyTiles.reserve(cells);
    tmpListToSwap.reserve(cells);
    matches.reserve(cells);

    layout = MakeBoardLayout(settings, rowNumber, colNumber);
    startingOffsetX = layout.startingOffsetX;
    startingOffsetY = layout.startingOffsetY;

    GameObject* frame = parentGroup ? parentGroup : gameObject();
    frame->transform()->SetSize({layout.frameSize.x, layout.frameSize.y});
    if (objGrid) objGrid->transform()->SetLocalPosition({layout.gridContainerPos.x, layout.gridContainerPos.y, 0});

    for (int i = 0; i < rowNumber; ++i) {
        for (int j = 0; j < colNumber; ++j) {
            if (!shape.Get(i, j)) continue;
            holdersDataInt.Set(i, j, 0);
            if (!prefabHolderTile) throw std::logic_error("HolderBar: no cell template");
            const Vec2f local = layout.CellLocalPos(i, j);
            HolderTile* cell = Brackle::Engine::Instantiate(*prefabHolderTile, frame);
            cell->gameObject()->name = "Cell_" + std::to_string(i) + "_" + std::to_string(j);
            // The cell's parent may be another object than this board, so its place is set in
            // world space through the board's own transform.
            cell->transform()->SetPosition(transform()->TransformPoint({local.x, local.y, 0}));
            cell->transform()->localEulerAngles = {0, 0, 0};
            cell->Setup(i, j);
            cell->ResetTile();
            cell->TurnOnOff(false);
            holdersDataCom.Set(i, j, cell);
        }
    }
    // The bits must exist before the save is loaded, since CreateTile updates them one cell at a
    // time.
    holdersBits = BoardBits::From(holdersDataInt);
    // Taken once here and used by the drop test and the position helpers, so moving the board
    // later would not shift their results.
    curLocalPos = transform()->LocalPosition();
    LoadSaveGame();
}

void HolderBar::LoadSaveGame() {
    auto& store = SaveGameManager::Instance();
    // A store that has not loaded yet holds no game to resume.
    if (!store.HasDataModel()) return;
    const auto& save = store.DataModel();
    if (!save.isSave || links->IsScriptedMatch()) return;
    const IntGrid stored = RowInt::Deserialize(save.holderArr);
    // A save of another size is cut to the overlap: 10 stored rows on a board of 8 restore rows 0
    // to 7.
    const int rows = std::min(rowNumber, stored.Rows());
    const int cols = std::min(colNumber, stored.Cols());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (int v = stored.Get(r, c); v != 0) CreateTile(r, c, v, 0, 0);
}

Vector3 HolderBar::ParentToWorld(Vec2f p) const {
    const Vector3 local{p.x, p.y, 0};
    auto* parent = transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

// Takes the world position of the piece's top-left corner and returns the anchor cell, or none.
// The previous highlight is cleared first, so a failed check leaves no cell lit.
std::optional<Cell> HolderBar::CheckHoldersBoard(Vector3 groupPos, const GroupTiles& groupTilesData) {
    TurnOffHolders();
    auto* parent = transform()->parent();
    const Vector3 p = parent ? parent->InverseTransformPoint(groupPos) : groupPos;
    const DropTarget target = ComputeDropTarget({p.x, p.y}, {curLocalPos.x, curLocalPos.y}, layout);
    if (!CheckDrop(holdersDataInt, holdersBits, groupTilesData.tileArrDataInt, target, litCells)) {
        curInput.clear();
        return std::nullopt;
    }
    for (const Cell& c : litCells) {
        HolderTile* cell = holdersDataCom.Get(c.x, c.y);
        cell->TurnOnOff(true);
        curInput.push_back(cell);
    }
    // A scripted move aims at its own cells only; the lit cells still show where the piece is.
    if (links->IsScriptedMatch() && !links->lesson->IsDropAccepted(target.row, target.col)) return std::nullopt;
    return Cell{target.row, target.col};
}

bool HolderBar::CheckCanPutGroupOnBoard(const GroupTiles& groupTilesData) const {
    return Main::CheckCanPutGroupOnBoard(holdersDataInt, holdersBits, groupTilesData.tileArrDataInt);
}

DropOutcome HolderBar::SetTilesAndScore(GroupTiles& piece, int r0, int c0) {
    // Tested again before anything is written, so a refused drop leaves the grids and views as
    // they were.
    if (!PieceFitsAt(holdersDataInt, piece.tileArrDataInt, r0, c0))
        throw std::logic_error("HolderBar: the accepted drop no longer fits");

    ITileEffects* effects = links->effects.Get();
    PlacePiece(holdersDataInt, piece.tileArrDataInt, r0, c0, placedCells);
    const IntGrid& values = piece.tileArrDataInt;
    for (int i = 0; i < values.Rows(); ++i) {
        for (int j = 0; j < values.Cols(); ++j) {
            const int v = values.Get(i, j);
            if (v == 0) continue;
            // The piece's grid is offset by the anchor: with the anchor at row 3, column 5, its
            // tile (1, 0) lands on cell (4, 5).
            HolderTile* cell = holdersDataCom.Get(r0 + i, c0 + j);
            SingleTile* pieceTile = piece.tileArrDataCom.Get(i, j);
            cell->SetTileHold(pieceTile ? pieceTile->Value() : v);
            if (effects) effects->PlayPutDown(cell->transform()->Position());
            if (pieceTile) pieceTile->gameObject()->SetActive(false);
        }
    }

    ResolveDrop(holdersDataInt, placedCells, CountEffect(), work);
    // Placing and resolving work on the integer grid alone, so the bits are rebuilt once both are
    // done.
    holdersBits = BoardBits::From(holdersDataInt);
    for (const ReleasedCell& released : work.released)
        holdersDataCom.Get(released.cell.x, released.cell.y)->ReleaseTile(released.multiplyEffect, 0);

    const Vec2f local{curLocalPos.x, curLocalPos.y};
    const std::span<const Cell> all(work.checkedListScore);
    matches.clear();
    for (const MatchGroup& group : work.matches) {
        // Each match is a slice of the checked list: first 3 and count 4 cover entries 3 to 6.
        const Vec2f centre = AverageCellCentre(layout, local, all.subspan(group.first, group.count));
        matches.push_back({group.count, group.value, ParentToWorld(centre)});
    }
    return {work.ReleasedCount(), ParentToWorld(AverageCellCentre(layout, local, all))};
}

void HolderBar::CreateTile(int row, int col, int value, float duration, float delay) {
    holdersDataInt.At(row, col) = value;
    holdersBits.Set(row, col, value);
    HolderTile* cell = holdersDataCom.At(row, col);
    if (!cell) throw std::out_of_range("HolderBar: no cell at that position");
    cell->SetTileHold(value);
    // With no duration the tile shows at full size at once and the delay is ignored, as when a
    // save is restored.
    if (duration == 0) return;
    SingleTile* t = cell->Tile();
    if (!t) return;
    auto* tr = t->transform();
    tr->localScale = {0, 0, 0};
    Brackle::Engine::TweenShortcuts::DOScale(Brackle::Engine::TweenManager::Shared(), *tr, 1.0f, duration)
        .SetEase(Brackle::Engine::Ease::OutBack)
        .SetDelay(delay);
}

void HolderBar::ResetTile(int inRow, int inCol) {
    HolderTile* cell = holdersDataCom.At(inRow, inCol);
    if (cell) cell->ResetTile();
    holdersDataInt.At(inRow, inCol) = 0;
    holdersBits.Set(inRow, inCol, 0);
}

Vector3 HolderBar::HolderComPos(int row, int col) const {
    HolderTile* cell = holdersDataCom.At(row, col);
    if (!cell) throw std::out_of_range("HolderBar: no cell at that position");
    return cell->transform()->Position();
}

Vector3 HolderBar::CellTopLeftWorld(int row, int col) const {
    const Vec2f centre = layout.CellCentre({curLocalPos.x, curLocalPos.y}, row, col);
    // The y axis points up, so the top edge lies at a larger y: a centre of (100, 50) with tiles
    // of 80 by 80 gives (60, 90).
    const Vector3 local{centre.x - settings.tileXSize / 2.0f, centre.y + settings.tileYSize / 2.0f, 0};
    auto* parent = transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

void HolderBar::PlayEffect(int row, int col, bool isPlay) {
    if (HolderTile* cell = holdersDataCom.At(row, col)) cell->SetEffect(isPlay);
}

void HolderBar::TurnOffHolders() {
    // The list holds just the cells lit by the last check, which spares a pass over the whole
    // board.
    for (HolderTile* cell : curInput) cell->TurnOnOff(false);
    curInput.clear();
}

void HolderBar::RestartGame() {
    // Only the board's cells are emptied: a position the board's shape leaves out stays out.
    for (int r = 0; r < rowNumber; ++r) {
        for (int c = 0; c < colNumber; ++c) {
            HolderTile* cell = holdersDataCom.Get(r, c);
            if (!cell) continue;
            holdersDataInt.Set(r, c, 0);
            cell->ResetTile();
        }
    }
    // Rebuilt in one go after the loop; until then the bits still describe the old game.
    holdersBits = BoardBits::From(holdersDataInt);
}

int HolderBar::CountNeighborhood(int value, int row, int col, BoolGrid& isCheck,
                                 std::vector<Cell>& listNeighbors) const {
    return Main::CountNeighborhood(holdersDataInt, value, row, col, isCheck, listNeighbors);
}

}  // namespace Brackle::Quillory::Main
