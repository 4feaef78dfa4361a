#pragma once
// The lab's seat at the match model: starts a match for a tuning and a seed and passes the
// bot's turns and drops to it, reporting what the rows count.
#include <cstdint>
#include <memory>

#include "core/rules/Grid.h"
#include "data/remote/RemoteValues.h"
#include "lab/Random.h"
#include "session/rules/ScoreRules.h"

namespace Brackle::Quillory::Lab {

enum class TurnOutcome { Free, Spent, Refunded, Refused };

struct DropOutcome {
    bool accepted = false;
    int released = 0;
    int streak = 0;
    int obstaclesBroken = 0;
    int obstaclePiecesDealt = 0;  // obstacle pieces in the set the drop's refill dealt
};

// Who sits at the table: the player's history, which picks the band list and the first band.
struct MatchSeat {
    int matchNumber = 1;
    int prevScore = 0;
    int best = 0;
    int rotateItems = 0;
};

// The streak countdown the game's score manager runs (authored).
const Main::StreakTiming& AuthoredStreakTiming();

struct StarBoxOutcome {
    int openings = 0;
    int rotate = 0;  // rotation items granted
};

class MatchTable {
public:
    MatchTable();
    ~MatchTable();
    MatchTable(MatchTable&&) noexcept;

    // A new match of `values` (the address names the tuning: a match is kept per tuning).
    // Returns the obstacle pieces of the first set.
    int Start(const Main::RemoteValues& values, const MatchSeat& seat, std::uint64_t seed);
    const Main::IntGrid& Board() const;
    // Slot i's piece as it is turned now; null for an empty slot.
    const Main::IntGrid* Piece(int slot) const;
    bool IsTurned(int slot) const;
    TurnOutcome Rotate(int slot);
    DropOutcome Drop(int slot, int row, int col);
    void EndStreak();
    int Streak() const;
    bool IsOver() const;
    int RotationsLeft() const;
    void AddRotationItems(int n);
    int Band() const;
    std::int64_t Score() const;
    bool CanOpenStarBox() const;
    StarBoxOutcome OpenStarBox();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Brackle::Quillory::Lab
