#pragma once
// The board: a grid of holder cells built from the authored shape, the integer grid of cell
// values, the drag check that lights the cells a piece would land on, the fit test, and the
// drop itself (placing, matching, obstacle hits, score report). The rule arithmetic lives in
// core/rules; this component keeps the views in step with it.
#include <memory>
#include <optional>
#include <vector>

#include "common/MonoSingleton.h"
#include "core/CoreLinks.h"
#include "core/ScoreEffectParam.h"
#include "core/rules/BoardLayout.h"
#include "core/rules/Grid.h"
#include "core/rules/Placement.h"
#include "core/rules/TilesShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Quillory::Main {

class GroupTiles;
class HolderTile;
class SingleTile;
struct GlimmetsEffectConfig;

// What a carried-out drop did: how many cells it released and where the score text goes (the
// centre of the released cells). The session hands it on to the score.
struct DropOutcome {
    int releasedCount = 0;
    Brackle::Engine::Vector3 posTxtScore;
};

class HolderBar : public Brackle::Singleton::MonoSingleton<HolderBar> {
public:
    HolderBar() = default;

    // ---- Authored settings.
    TilesShape tileData;
    // Paddings, cell pitch and the pieces' tile offsets, as authored.
    BoardLayoutSettings settings;
    // Null: the shared configuration of the effects layer.
    const GlimmetsEffectConfig* glimmetsEffectConfig = nullptr;
    HolderTile* prefabHolderTile = nullptr;
    Brackle::Engine::GameObject* parentGroup = nullptr;  // the board frame (sized by layout)
    Brackle::Engine::GameObject* objGrid = nullptr;      // the grid container
    SingleTile* tilePrefab = nullptr;
    // The session, score, tutorial and effects, handed in by the composition root.
    CoreLinksPtr links;
    // Keeps the cell template alive for the board's life.
    std::shared_ptr<Brackle::Engine::GameObject> ownedTemplates;

    // ---- State.
    int rowNumber = 0;
    int colNumber = 0;
    IntGrid holdersDataInt;
    // Open cells of holdersDataInt as a bitboard for the drag check and the fit test; every
    // write to the grid below keeps it in step.
    BoardBits holdersBits;
    Grid<HolderTile*> holdersDataCom;
    float startingOffsetX = 0.0f;
    float startingOffsetY = 0.0f;
    Brackle::Engine::Vector3 curLocalPos;
    BoardLayout layout;

    std::vector<HolderTile*> curInput;

    // Matching work area (isChecked, spreadList, checkedListScore, nearbyTilesScore live in it),
    // made with the board and reused for every move.
    MatchWork work;
    std::vector<Cell> nearbyTiles;
    std::vector<Cell> tmpListToSwap;
    std::vector<ScoreEffectParam> matches;

    // ---- Operations.
    void CreateBar();
    virtual void LoadSaveGame();
    // The drag check: lights the cells the piece, its tiles' top-left corner at `groupPos`,
    // would land on, and answers the anchor cell a drop there is accepted at (none: the piece
    // does not fit there, or a scripted match does not take that cell).
    virtual std::optional<Cell> CheckHoldersBoard(Brackle::Engine::Vector3 groupPos, const GroupTiles& groupTilesData);
    bool CheckCanPutGroupOnBoard(const GroupTiles& groupTilesData) const;
    // Places `piece` with its top-left cell at (row, col), releases the matched groups and hits
    // the obstacles next to them.
    virtual DropOutcome SetTilesAndScore(GroupTiles& piece, int row, int col);

    void CreateTile(int row, int col, int value, float duration, float delay);
    void ResetTile(int inRow, int inCol);
    Brackle::Engine::Vector3 HolderComPos(int row, int col) const;
    // The world point a piece's top-left corner must be at to be dropped with its top-left cell
    // on (row, col): the middle of the range that the drop test maps to that anchor.
    Brackle::Engine::Vector3 CellTopLeftWorld(int row, int col) const;
    void PlayEffect(int row, int col, bool isPlay);
    static bool IsIndexValid(int row, int col, int maxRow, int maxCol) {
        return row >= 0 && row < maxRow && col >= 0 && col < maxCol;
    }
    void TurnOffHolders();
    void RestartGame();

    // Group search on the board's own grid (the drop itself runs the whole search in ResolveDrop).
    int CountNeighborhood(int value, int row, int col, BoolGrid& isCheck, std::vector<Cell>& listNeighbors) const;

    float TileXSize() const { return settings.tileXSize; }
    float TileYSize() const { return settings.tileYSize; }
    float TileXOffset() const { return settings.tileXOffset; }
    float TileYOffset() const { return settings.tileYOffset; }
    const IntGrid& HoldersDataInt() const { return holdersDataInt; }
    const BoardBits& HoldersBits() const { return holdersBits; }
    float CountEffect() const;

protected:
    void Awake() override;

private:
    // World position of a point in the board's parent space.
    Brackle::Engine::Vector3 ParentToWorld(Vec2f p) const;
    std::vector<Cell> litCells;
    std::vector<Cell> placedCells;
};

}  // namespace Brackle::Quillory::Main
