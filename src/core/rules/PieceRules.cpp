// Piece filling and rotation.
#include "core/rules/PieceRules.h"

#include <algorithm>

#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {

namespace {
// Lists the kinds in ascending runs: typeNumber 3 and duplicateItem 2 give 1, 1, 2, 2, 3, 3. Zero
// or negative arguments leave the list empty.
void FillKinds(std::vector<int>& listValue, int typeNumber, int duplicateItem) {
    listValue.clear();
    for (int kind = 1; kind <= typeNumber; ++kind)
        for (int d = 0; d < duplicateItem; ++d) listValue.push_back(kind);
}
}  // namespace

bool BuildPieceValues(const BoolGrid& shape, int typeNumber, int duplicateItem, int obstacleHealth,
                      IntGrid& out, std::vector<int>& listValue) {
    return BuildPieceValues(shape, typeNumber, duplicateItem, obstacleHealth, out, listValue,
                            SharedDealRandom());
}

bool BuildPieceValues(const BoolGrid& shape, int typeNumber, int duplicateItem, int obstacleHealth,
                      IntGrid& out, std::vector<int>& listValue, DealRandom& random) {
    // The zero fill matters: the loop below skips unset shape cells, so they stay empty only
    // because of it.
    out.Resize(shape.Rows(), shape.Cols(), 0);
    FillKinds(listValue, typeNumber, duplicateItem);
    bool enough = true;

    for (int i = 0; i < shape.Rows(); ++i) {
        for (int j = 0; j < shape.Cols(); ++j) {
            if (!shape.Get(i, j)) continue;
            // Zeroing obstacleHealth after use is what limits the piece to one obstacle. That cell
            // takes no kind from the list.
            if (obstacleHealth != 0) {
                out.Set(i, j, -obstacleHealth);
                obstacleHealth = 0;
                continue;
            }
            // Refilled before the draw, which needs a non-empty list. With one kind, one copy and
            // three creature cells, the list is refilled twice and the result is false.
            if (listValue.empty()) {
                enough = false;
                FillKinds(listValue, std::max(typeNumber, 1), std::max(duplicateItem, 1));
            }
            const int k = DrawRange(random, 0, static_cast<int>(listValue.size()));
            out.Set(i, j, listValue[static_cast<std::size_t>(k)]);
            listValue.erase(listValue.begin() + k);
        }
    }
    return enough;
}

void RotateClockwise(const IntGrid& in, IntGrid& out) {
    const int R = in.Rows();
    const int C = in.Cols();
    // This wipes `out` before `in` is read, so one grid passed as both would lose its values. In a
    // 2 x 3 piece, (0, 0) goes to (0, 1) and (1, 2) to (2, 0).
    out.Resize(C, R, 0);
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) out.Set(j, R - 1 - i, in.Get(i, j));
}

RotateTap DecideRotateTap(int pieceRows, int pieceCols, int countRotate, int rotateAmountTotal) {
    if (!CanEverRotate(pieceRows, pieceCols)) return RotateTap::Ignore;
    if (countRotate == 0 && rotateAmountTotal <= 0) return RotateTap::OutOfRotate;
    return RotateTap::Turn;
}

TurnCost AfterQuarterTurn(int& countRotate) {
    // Adding 4 keeps a negative count in 0..3: -1 becomes 0. From 3 the count wraps to 0, giving
    // Refund.
    countRotate = ((countRotate % 4) + 4 + 1) % 4;
    if (countRotate == 0) return TurnCost::Refund;
    if (countRotate == 1) return TurnCost::Spend;
    return TurnCost::None;
}

}  // namespace Brackle::Quillory::Main
