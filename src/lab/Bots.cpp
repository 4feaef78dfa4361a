/*
 * Chooses a bot's next drop by trying the tray's pieces on the board. Greedy walks each slot, turn
 * and position, scores the drops that fit through Released and LineFill, and keeps the best;
 * AnyDrop lists the drops that fit without turning and draws one at random. Both overwrite the
 * planner's member buffers on each call, so one planner must not serve two threads at once. The
 * two small functions at the top translate between bot kinds and their text names.
 */
#include "lab/Bots.h"

#include <algorithm>

#include "core/rules/BoardBits.h"
#include "core/rules/PieceRules.h"

namespace Brackle::Quillory::Lab {

using Main::IntGrid;

// The match is exact and case-sensitive: "greedy" is known, "Greedy" gives nullopt. The names must
// stay the same as in BotKindName, or a printed name no longer reads back.
std::optional<BotKind> ParseBotKind(std::string_view name) {
    if (name == "random") return BotKind::Random;
    if (name == "greedy") return BotKind::Greedy;
    if (name == "human") return BotKind::Human;
    return std::nullopt;
}

const char* BotKindName(BotKind kind) {
    switch (kind) {
        case BotKind::Random: return "random";
        case BotKind::Greedy: return "greedy";
        case BotKind::Human: return "human";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Each turn is made from the one before, so turned[0] to turned[turns] are all filled. The array
// has four entries, hence `turns` from 0 to 3. The result refers to a member buffer that the next
// Turned or Greedy call overwrites.
const IntGrid& DropPlanner::Turned(const IntGrid& piece, int turns) {
    turned[0] = piece;
    for (int t = 1; t <= turns; ++t) Main::RotateClockwise(turned[t - 1], turned[t]);
    return turned[turns];
}

// False settles that the drop releases nothing; true only means two equal tiles touch, so Released
// must still run the full rules. A lone 5 set beside a lone 5 on the board gives true though the
// pair is too small.
bool DropPlanner::CanRelease(const IntGrid& board, const IntGrid& piece, int row, int col) const {
    // A release needs three equal creatures in touch; a placed tile with no equal neighbour,
    // on the board or in its own piece, is in a group of one. Most drops stop here.
    static constexpr int DR[4] = {1, -1, 0, 0};
    static constexpr int DC[4] = {0, 0, 1, -1};
    for (int i = 0; i < piece.Rows(); ++i)
        for (int j = 0; j < piece.Cols(); ++j) {
            const int v = piece.Get(i, j);
            // Empty cells and obstacles (negative values) cannot form a group of equal creatures.
            if (v <= 0) continue;
            for (int d = 0; d < 4; ++d) {
                const int pi = i + DR[d], pj = j + DC[d];
                // The neighbour belongs to the piece itself, so it alone decides this direction;
                // the board is not asked about a cell the piece covers.
                if (piece.IsIndexValid(pi, pj) && piece.Get(pi, pj) != 0) {
                    if (piece.Get(pi, pj) == v) return true;
                    continue;
                }
                // Also reached for neighbours outside the piece: with row 2, i 0 and an upward
                // step, pi is -1 and r is 1, the board row just above the piece.
                const int r = row + pi, c = col + pj;
                if (board.IsIndexValid(r, c) && board.Get(r, c) == v) return true;
            }
        }
    return false;
}

// The piece must already be known to fit at (row, col). The drop is played on `scratch`, so the
// caller's board stays as it is.
int DropPlanner::Released(const IntGrid& board, const IntGrid& piece, int row, int col) {
    if (!CanRelease(board, piece, row, col)) return 0;
    scratch = board;
    // The work buffers are sized again only when the board's shape changes.
    if (work.isChecked.Rows() != board.Rows() || work.isChecked.Cols() != board.Cols())
        work.Prepare(board.Rows(), board.Cols());
    Main::PlacePiece(scratch, piece, row, col, placed);
    Main::ResolveDrop(scratch, placed, 0.0f, work);
    return work.ReleasedCount();
}

// Reads rowFill and colFill, so Greedy must have counted them for the same board first. A row
// holding 5 tiles that gains 3 from the piece counts as 8.
int DropPlanner::LineFill(const IntGrid& piece, int row, int col) const {
    int best = 0;
    for (int i = 0; i < piece.Rows(); ++i) {
        int n = 0;
        for (int j = 0; j < piece.Cols(); ++j) n += piece.Get(i, j) != 0;
        // A line of the piece's box without a tile is passed over, or a full board line the piece
        // does not touch would raise the score.
        if (n) best = std::max(best, rowFill[static_cast<std::size_t>(row + i)] + n);
    }
    for (int j = 0; j < piece.Cols(); ++j) {
        int n = 0;
        for (int i = 0; i < piece.Rows(); ++i) n += piece.Get(i, j) != 0;
        if (n) best = std::max(best, colFill[static_cast<std::size_t>(col + j)] + n);
    }
    return best;
}

std::optional<Candidate> DropPlanner::Greedy(const IntGrid& board, std::span<const IntGrid* const> pieces,
                                             int maxTurns) {
    rowFill.assign(static_cast<std::size_t>(board.Rows()), 0);
    colFill.assign(static_cast<std::size_t>(board.Cols()), 0);
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Cols(); ++c)
            if (board.Get(r, c) != 0) ++rowFill[static_cast<std::size_t>(r)], ++colFill[static_cast<std::size_t>(c)];
    // The fit test on the board's bits where the board has at most 8 x 8 cells.
    const Main::BoardBits bits = Main::BoardBits::From(board);
    std::optional<Candidate> best;
    for (int slot = 0; slot < static_cast<int>(pieces.size()); ++slot) {
        const IntGrid* p = pieces[static_cast<std::size_t>(slot)];
        if (!p || p->IsEmpty()) continue;
        // A piece whose shape cannot be rotated is tried only as it is.
        const int turnsHere = Main::CanEverRotate(p->Rows(), p->Cols()) ? maxTurns : 0;
        turned[0] = *p;
        for (int t = 0; t <= turnsHere; ++t) {
            if (t > 0) Main::RotateClockwise(turned[t - 1], turned[t]);
            const IntGrid& piece = turned[t];
            std::uint64_t mask = 0;
            // The bit test needs both a usable board and a piece that has a mask; otherwise the
            // cell-by-cell test decides.
            const bool onBits = bits.usable && Main::PieceMask(piece, mask);
            for (int row = 0; row + piece.Rows() <= board.Rows(); ++row)
                for (int col = 0; col + piece.Cols() <= board.Cols(); ++col) {
                    if (onBits ? !Main::PieceFitsAtBits(bits, mask, row, col)
                               : !Main::PieceFitsAt(board, piece, row, col))
                        continue;
                    Candidate c{slot, t, row, col, Released(board, piece, row, col), LineFill(piece, row, col)};
                    // Strict comparisons keep the earliest of equal drops. After released 3 and
                    // fill 6, a later 3 and 6 changes nothing, 3 and 7 wins, and 4 and 1 wins too.
                    if (!best || c.released > best->released ||
                        (c.released == best->released && c.lineFill > best->lineFill))
                        best = c;
                }
        }
    }
    return best;
}

// The draw is uniform over drops, not pieces: a piece with 30 places is picked three times as
// often as one with 10.
std::optional<Candidate> DropPlanner::AnyDrop(const IntGrid& board, std::span<const IntGrid* const> pieces,
                                              LabRandom& rng) {
    legal.clear();
    for (int slot = 0; slot < static_cast<int>(pieces.size()); ++slot) {
        const IntGrid* p = pieces[static_cast<std::size_t>(slot)];
        if (!p || p->IsEmpty()) continue;
        for (int row = 0; row + p->Rows() <= board.Rows(); ++row)
            for (int col = 0; col + p->Cols() <= board.Cols(); ++col)
                if (Main::PieceFitsAt(board, *p, row, col)) legal.push_back({slot, 0, row, col, 0, 0});
    }
    // Returns before the draw, so a stuck board uses up no random number.
    if (legal.empty()) return std::nullopt;
    return legal[static_cast<std::size_t>(rng.Below(static_cast<int>(legal.size())))];
}

}  // namespace Brackle::Quillory::Lab
