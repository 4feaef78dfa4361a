#pragma once
// The bots' choice of a drop given what a player sees: the board and the pieces in the tray.
// Pure: the choice is made on copies with the game's own placement and release rules, and the
// match model then carries it out. A planner keeps its work buffers, so a choice allocates
// nothing once the first one has been made.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/rules/Grid.h"
#include "core/rules/Placement.h"
#include "lab/Random.h"

namespace Brackle::Quillory::Lab {

enum class BotKind { Random, Greedy, Human };
std::optional<BotKind> ParseBotKind(std::string_view name);
const char* BotKindName(BotKind kind);

inline constexpr int TRAY_SLOTS = 3;

// One possible drop: the slot's piece turned `turns` quarter turns clockwise from how it is
// now, its top-left on (row, col).
struct Candidate {
    int slot = 0;
    int turns = 0;
    int row = 0;
    int col = 0;
    int released = 0;  // cells the drop releases
    int lineFill = 0;  // filled cells of the fullest row or column the piece lands on
};

class DropPlanner {
public:
    // `pieces[i]` is slot i's piece as it is turned now; null or empty for an empty slot.
    // `maxTurns` 0 looks at the pieces as they are; up to 3 also at their turned forms.
    // The greedy rule: the drop that releases most, ties to the fullest line, then the first
    // in slot, turn, row, column order. nullopt when nothing fits.
    std::optional<Candidate> Greedy(const Main::IntGrid& board, std::span<const Main::IntGrid* const> pieces,
                                    int maxTurns);
    // Any legal drop of the pieces as they are, uniformly; nullopt when nothing fits.
    std::optional<Candidate> AnyDrop(const Main::IntGrid& board, std::span<const Main::IntGrid* const> pieces,
                                     LabRandom& rng);
    // The piece of `slot` turned `turns` times (0 to 3) from `piece`.
    const Main::IntGrid& Turned(const Main::IntGrid& piece, int turns);

private:
    int Released(const Main::IntGrid& board, const Main::IntGrid& piece, int row, int col);
    bool CanRelease(const Main::IntGrid& board, const Main::IntGrid& piece, int row, int col) const;
    int LineFill(const Main::IntGrid& piece, int row, int col) const;

    Main::IntGrid scratch;
    Main::MatchWork work;
    std::vector<Main::Cell> placed;
    std::array<Main::IntGrid, 4> turned;
    std::vector<int> rowFill, colFill;
    std::vector<Candidate> legal;
};

}  // namespace Brackle::Quillory::Lab
