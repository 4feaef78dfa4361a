#pragma once
// The match as one plain value: the board's cells (obstacles as -health) with their bitboard,
// the tray's pieces with their turns, score, streak and best, the rotation balance, the move
// counters, the deal's random source and the difficulty band. Only the player's actions change
// it (Drop, Rotate, the start of a match and the streak's countdown running out), each through
// one function that returns what it did. It is built from the pure rules and knows nothing of
// an engine, screens, the tutorial or ads: the session owns one and tells the views what each
// outcome was; a bot, a replay or a balancing run plays one on its own.
//
// Nothing here allocates once a match has started: the outcome and the work buffers are sized
// with the board and reused by every action.
#include <cstdint>
#include <span>
#include <vector>

#include "core/rules/BoardBits.h"
#include "core/rules/DealRandom.h"
#include "core/rules/DifficultyBand.h"
#include "core/rules/Grid.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/rules/TilesShape.h"
#include "match/Deal.h"
#include "session/rules/Difficulty.h"
#include "session/rules/RotationRules.h"
#include "session/rules/ScoreRules.h"

namespace Brackle::Quillory::Main {

// What a match is played with: the authored content and the tuned values, fixed for its life.
struct MatchRules {
    BoolGrid boardShape;                  // set: a cell of the board; unset: a hole of its shape
    std::vector<TileShapArr> tileShapes;  // entry k: the shapes with k + 1 tiles
    std::vector<Difficulty> easyBands;
    std::vector<Difficulty> normalBands;
    int slotCount = 3;
    int minTilesTotal = 7;  // remote values, with the built-in defaults
    int maxTilesTotal = 10;
    int obstacleInterval = 10;
    int freeRotatePerMatch = 5;
    bool firstFiveMatchEasy = true;
    bool autoLevel = true;
    bool levelFromMatchNumber = true;
    float releaseSpacing = 0.3f;  // release order step between groups (the effects' countEffect)
};

// What a match takes from outside itself when it starts: the player's history (which picks the
// band list and the starting band), the best score and the rotation items of the profile.
struct MatchStart {
    int matchNumber = 1;  // the profile's match count: 1 during the first game
    int prevScore = 0;    // score of the previous game
    int best = 0;
    int rotateItems = 0;
    int tutorialRotate = 0;  // the rotate hint runs while above 0
    bool streakUnlocked = true;
};

// A game to go on with (a saved game): where it stood after its last move.
struct MatchResume {
    IntGrid board;  // values over the board's cells; a smaller grid fills the top-left part
    std::vector<IntGrid> pieces;  // per slot; an empty grid (or no entry) is an empty slot
    std::vector<int> turns;       // per slot, the piece's quarter turns
    int score = 0;
    int releasingMoves = 0;
    int lifts = 0;
    int moves = 0;
    int rotateFree = 0;
    int rotateUsed = 0;
};

// One tray slot.
struct TrayPiece {
    IntGrid cells;    // values as turned now; a placed piece keeps them until the next deal
    int turns = 0;    // quarter turns since it was made, 0..3
    bool active = false;
};

// A match the running game laid out by a path of its own (a lesson's boards and trays, a
// recorded start with its pinned bands, a resumed game): the value takes it over as it stands.
struct MatchLayout {
    IntGrid board;
    std::vector<TrayPiece> tray;
    ScoreState score;
    RotationBalance rotations;
    int moves = 0;
    int lifts = 0;
    int piecesDealt = 0;
    int piecesLeft = 0;
    std::vector<Difficulty> bands;  // the list `bandIndex` is in; empty keeps the rules' own
    DifficultyType bandType = DifficultyType::Normal;
    int bandIndex = 0;
    int minTilesTotal = 7;
    int maxTilesTotal = 10;
    int obstacleInterval = 10;
    std::uint64_t dealState = 0;
    bool gameOver = false;
    bool scripted = false;
    bool streakUnlocked = true;
};

enum class MatchAction : std::uint8_t { Start, Restart, Resume, Drop, Rotate, StreakEnd, Scripted };

enum class MatchRefusal : std::uint8_t {
    None,
    NoSuchSlot,
    EmptySlot,
    DoesNotFit,       // some tile would land outside the board or on a taken cell
    NotScriptedCell,  // a scripted match accepts only its listed anchors
    GameOver,
    NeverTurns,       // a 1 x 1 piece
    NoRotationLeft,   // an unturned piece and no rotation left
};

// What one action did. Filled in place by the match and valid until its next action.
struct MatchOutcome {
    MatchAction action = MatchAction::Start;
    bool accepted = false;
    MatchRefusal refusal = MatchRefusal::None;
    int slot = -1;
    int row = 0;
    int col = 0;

    // ---- A drop.
    std::vector<Cell> placed;             // the piece's cells on the board, row by row
    std::vector<ReleasedCell> released;   // release order: matched tiles, then obstacles hit
    std::vector<MatchGroup> groups;       // matched groups, as spans of `released`
    int obstacleHits = 0;
    int putDownPoints = 0;                // 1 for the piece put down
    int scoreAfterPutDown = 0;            // score and best as the piece landed, before its release
    int bestAfterPutDown = 0;
    int releasedCount = 0;                // cells the points were counted for
    int points = 0;                       // for the released cells, streak included
    bool isStreak = false;                // the points were multiplied
    bool streakBroken = false;            // a drop that released nothing ended the streak
    Settle rotationSettle = Settle::None;  // a borrowed rotation charged to the items or forgiven

    // ---- A turn.
    TurnCost turnCost = TurnCost::None;

    // ---- Any action.
    int streak = 0;            // after the action
    bool bestRaised = false;   // the best score rose during the action
    int dealt = 0;             // pieces dealt by the action (a new set fills the slots from 0)
    bool obstacleComing = false;  // the set just made (or skipped in a scripted match) holds an obstacle's turn
    bool gameOver = false;     // no piece left in the tray fits anywhere

    void Clear(MatchAction a);
};

class Match {
public:
    Match() = default;
    // Fails (std::invalid_argument) on rules no match can be played with: no board, no band,
    // no shapes for a piece size, no slot.
    explicit Match(MatchRules rules);

    // A new match: empty board, the first set dealt. `seed` starts the deal's random source.
    const MatchOutcome& Start(const MatchStart& start, std::uint64_t seed);
    // The match after this one, on the same random source (the best and the rotation items go
    // on; `matchNumber` is the profile's count for the new game, the previous score this one's).
    const MatchOutcome& Restart(int matchNumber, bool streakUnlocked);
    // Goes on with a stored game; a stored tray without a piece gets a new set.
    const MatchOutcome& Resume(const MatchStart& start, const MatchResume& saved, std::uint64_t seed);

    // The piece in `slot` with its top-left cell at (row, col).
    const MatchOutcome& Drop(int slot, int row, int col);
    // One clockwise quarter turn of the piece in `slot`.
    const MatchOutcome& Rotate(int slot);
    // The streak's countdown ran out.
    const MatchOutcome& EndStreak();
    // A piece was lifted (counted for the saved game).
    void CountLift() { lifts += 1; }
    // Rotation items received during the match (a star box, a rewarded ad): the profile's
    // items grow and the balance the turns are paid from with them.
    void AddRotationItems(int amount) {
        rotations.rotateItem = Brackle::Engine::SaturatingAdd(rotations.rotateItem, amount);
    }

    // Takes over a match laid out elsewhere; `action` names what laid it out. The band list and
    // the deal's values replace the rules' (a recorded start deals from its own).
    const MatchOutcome& Follow(MatchAction action, const MatchLayout& layout);

    // Whether a releasing move may raise the streak (the tutorial unlocks it at its step).
    void SetStreakUnlocked(bool unlocked) { streakUnlocked = unlocked; }
    // The free rotations set from outside the rules (a grant of the running game's).
    void SetFreeRotations(int amount) { rotations.rotateAmountFree = amount; }

    // ---- Scripted matches (the tutorial's): its own board and tray, only its anchors accepted,
    // no streak, no refill and no game over. Leaving it (false) keeps board and tray as they are.
    void SetScripted(bool isScripted, std::span<const Cell> acceptedAnchors = {});
    void LayOutBoard(const IntGrid& values);
    // The pieces fill the slots from 0; the slots after them are emptied.
    void LayOutTray(std::span<const IntGrid> pieces);

    // ---- Readers.
    const MatchRules& Rules() const { return rules; }
    const IntGrid& Board() const { return board; }
    const BoardBits& Bits() const { return bits; }
    std::span<const TrayPiece> Tray() const { return tray; }
    const ScoreState& ScoreNumbers() const { return score; }
    int Score() const { return score.score; }
    int Best() const { return score.highScore; }
    int Streak() const { return score.streakBonus; }
    int ReleasingMoves() const { return score.matchCount; }
    int Moves() const { return moves; }
    int Lifts() const { return lifts; }
    const RotationBalance& Rotations() const { return rotations; }
    int PiecesDealt() const { return piecesDealt; }  // this match's, for the obstacle cadence
    int PiecesLeft() const { return piecesLeft; }    // of the current set
    DifficultyType BandType() const { return bandType; }
    int BandIndex() const { return bandIndex; }
    std::span<const Difficulty> Bands() const { return BandList(); }
    bool IsGameOver() const { return gameOver; }
    bool IsScripted() const { return scripted; }
    bool StreakUnlocked() const { return streakUnlocked; }
    const DealRandom& Random() const { return random; }
    const MatchOutcome& Last() const { return outcome; }

    // Would Drop(slot, row, col) be accepted.
    bool Accepts(int slot, int row, int col) const;
    // The piece in `slot`, as turned now, fits somewhere.
    bool FitsSomewhere(int slot) const;

private:
    void Prepare();
    void Begin(const MatchStart& start, std::uint64_t seed);
    void ResetBoard();
    void PickBands(int matchNumber, int prevScore);
    void Deal();
    bool TestGameOver();
    const TrayPiece* PieceAt(int slot) const;
    const std::vector<Difficulty>& BandList() const {
        return bandType == DifficultyType::Easy ? rules.easyBands : rules.normalBands;
    }

    MatchRules rules;
    IntGrid board;
    BoardBits bits;
    std::vector<TrayPiece> tray;
    ScoreState score;
    RotationBalance rotations;
    int moves = 0;
    int lifts = 0;
    int piecesDealt = 0;
    int piecesLeft = 0;
    DifficultyType bandType = DifficultyType::Normal;
    int bandIndex = 0;
    bool gameOver = false;
    bool scripted = false;
    bool streakUnlocked = true;
    std::vector<Cell> anchors;
    DealRandom random;

    MatchOutcome outcome;
    MatchWork work;
    mutable std::vector<Cell> litWork;
    DealWork dealWork;
    std::vector<IntGrid> dealtWork;
    IntGrid turnWork;
    std::vector<const IntGrid*> activeWork;
};

}  // namespace Brackle::Quillory::Main
