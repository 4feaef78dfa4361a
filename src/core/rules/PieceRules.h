#pragma once
// What a piece holds and how it turns: filling a shape with creature kinds drawn without
// replacement (only the first set cell may be an obstacle), the clockwise quarter turn, and
// what a tap on the rotate button does with the rotation balance.
#include <vector>

#include "core/rules/DealRandom.h"
#include "core/rules/Grid.h"

namespace Brackle::Quillory::Main {

// Fills `out` (resized to the shape) for a new piece. Kinds 1..typeNumber, each repeated
// duplicateItem times, are handed out at random without replacement, visiting set cells row by
// row; with obstacleHealth != 0 the first set cell gets -obstacleHealth instead. `listValue` is
// the reusable work list. A band with fewer kinds to hand out than the shape has creature cells
// (a malformed remote band) would leave the piece unfillable: the kinds are then handed out
// again (at least one kind, once each) and the result is false so the caller can report it.
// The first draws from the process-wide random source, the second from a match's own.
bool BuildPieceValues(const BoolGrid& shape, int typeNumber, int duplicateItem, int obstacleHealth,
                      IntGrid& out, std::vector<int>& listValue);
bool BuildPieceValues(const BoolGrid& shape, int typeNumber, int duplicateItem, int obstacleHealth,
                      IntGrid& out, std::vector<int>& listValue, DealRandom& random);

// Clockwise quarter turn: old (i, j) goes to new (j, R - 1 - i); `out` becomes C x R.
// `out` must not be `in`.
void RotateClockwise(const IntGrid& in, IntGrid& out);

// A 1 x 1 piece never turns and never shows a rotate button.
inline bool CanEverRotate(int pieceRows, int pieceCols) { return pieceRows + pieceCols != 2; }

enum class RotateTap {
    Ignore,       // 1 x 1 piece
    OutOfRotate,  // unturned piece and no rotation left: open the out-of-rotations popup
    Turn,
};

// A piece already turned may always go on; an unturned one needs a positive total.
RotateTap DecideRotateTap(int pieceRows, int pieceCols, int countRotate, int rotateAmountTotal);

enum class TurnCost {
    None,    // the second and third turns are free
    Spend,   // first turn away from the made orientation
    Refund,  // the fourth turn brings the piece back
};

// Advances countRotate (mod 4) after one clockwise turn and says what the turn costs.
TurnCost AfterQuarterTurn(int& countRotate);

}  // namespace Brackle::Quillory::Main
