/*
 * Lets the lab play games on the real match model with the authored content. Start must come
 * first: it picks or builds the match for the given tuning and resets what the table tracks
 * itself, namely stars, star boxes and the reward stream. Rotate and Drop then pass moves to the
 * match and translate its outcome into the lab's own types. Drop also gathers the stars of broken
 * obstacles, which OpenStarBox later turns into rotation items given back to the match.
 */
#include "lab/MatchTable.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/CoreContent.h"
#include "core/GlimmetsEffectConfig.h"
#include "match/Match.h"
#include "session/MatchContent.h"
#include "session/SessionContent.h"
#include "session/rules/StarBoxRules.h"

namespace Brackle::Quillory::Lab {

using namespace Brackle::Quillory::Main;

namespace {

// The authored content every match is played with, read once per process.
struct Content {
    BoardContent board;
    PiecesContent pieces;
    DifficultyLists bands;
    std::vector<int> starBoxStarsNeed;
    StreakTiming streak;
    float releaseSpacing = 0;
};

// The local static is filled on the first call, once even if several threads arrive together, and
// is read-only afterwards.
const Content& Authored() {
    static const Content content = [] {
        Content c;
        c.board = LoadBoardContent();
        c.pieces = LoadPiecesContent();
        c.bands = LoadDifficultyLists();
        c.starBoxStarsNeed = LoadStarBoxContent().starBoxStarsNeed;
        // Only four streak durations are kept from the session content.
        const ScoreTimings t = LoadSessionContent().score;
        c.streak = StreakTiming{t.startStreakDur, t.deltaStreakDur, t.minStreakDur, t.minOffStreakTime};
        c.releaseSpacing = GlimmetsEffectConfig::Shared().countEffect;
        return c;
    }();
    return content;
}

}  // namespace

const StreakTiming& AuthoredStreakTiming() { return Authored().streak; }

struct MatchTable::Impl {
    // One match per tuning met, kept for the next game of that tuning.
    std::vector<std::pair<const RemoteValues*, std::optional<Match>>> matches;
    // Points into `matches` and is null until Start, so the methods that read the board, the tray
    // or the score need a started game.
    Match* match = nullptr;
    IntGrid starsAt;  // the stars each obstacle on the board was set up with
    int starCount = 0;
    int curStarBox = 0;
    // The seed 0 is only a placeholder; Start replaces the stream for each game.
    LabRandom rewards{0};

    // Counts pieces, not cells, among the first `dealt` slots: a piece holding both -2 and -1 adds
    // one. With `dealt` 0 the result is 0.
    int ObstaclePieces(int dealt) const {
        int n = 0;
        const auto tray = match->Tray();
        for (int s = 0; s < dealt && s < static_cast<int>(tray.size()); ++s) {
            const auto& cells = tray[static_cast<std::size_t>(s)].cells.Data();
            n += std::any_of(cells.begin(), cells.end(), [](std::int32_t v) { return v < 0; }) ? 1 : 0;
        }
        return n;
    }
};

MatchTable::MatchTable() : impl(std::make_unique<Impl>()) {}
// Defaulted here, not in the header, because unique_ptr needs the complete Impl to delete it.
MatchTable::~MatchTable() = default;
// A table that has been moved from holds no Impl; it may only be destroyed.
MatchTable::MatchTable(MatchTable&&) noexcept = default;

// Returns how many obstacle pieces the opening deal holds, so the caller can count them as it does
// after a drop.
int MatchTable::Start(const RemoteValues& values, const MatchSeat& seat, std::uint64_t seed) {
    Impl& m = *impl;
    // Tunings are told apart by address, not by content. The caller must keep each RemoteValues in
    // place and unchanged while this table is used, since a match built from it is reused without
    // looking at the values again.
    auto it = std::find_if(m.matches.begin(), m.matches.end(), [&](const auto& e) { return e.first == &values; });
    if (it == m.matches.end()) {
        m.matches.emplace_back(&values, std::nullopt);
        it = std::prev(m.matches.end());
        const Content& c = Authored();
        // The game plays its authored band lists; the remote lists are not read by it.
        it->second.emplace(MakeMatchRules(c.board, c.pieces, c.bands, values, c.releaseSpacing));
    }
    // Taken only after the possible emplace_back, which may move the stored matches and leave an
    // older pointer dangling.
    m.match = &*it->second;
    MatchStart start;
    start.matchNumber = seat.matchNumber;
    start.prevScore = seat.prevScore;
    start.best = seat.best;
    start.rotateItems = seat.rotateItems;
    start.streakUnlocked = true;
    const MatchOutcome& o = m.match->Start(start, seed);
    m.starsAt.Resize(m.match->Board().Rows(), m.match->Board().Cols(), 0);
    m.starCount = 0;
    m.curStarBox = 0;
    // Rewards draw from a stream derived from the game's seed, so they depend on that seed and not
    // on games played earlier at this table.
    m.rewards = LabRandom(StreamSeed(seed, 3));
    return m.ObstaclePieces(o.dealt);
}

const IntGrid& MatchTable::Board() const { return impl->match->Board(); }

// Null stands for a slot out of range or already used, the same form in which DropPlanner takes an
// empty slot.
const IntGrid* MatchTable::Piece(int slot) const {
    const auto tray = impl->match->Tray();
    if (slot < 0 || slot >= static_cast<int>(tray.size())) return nullptr;
    const TrayPiece& p = tray[static_cast<std::size_t>(slot)];
    return p.active ? &p.cells : nullptr;
}

// True while the piece's turn count is not zero; a slot out of range counts as not turned.
bool MatchTable::IsTurned(int slot) const {
    const auto tray = impl->match->Tray();
    return slot >= 0 && slot < static_cast<int>(tray.size()) && tray[static_cast<std::size_t>(slot)].turns != 0;
}

// The cost comes from the match, which may charge a turn, give one back or do neither; a refused
// turn is reported before the cost is looked at.
TurnOutcome MatchTable::Rotate(int slot) {
    const MatchOutcome& o = impl->match->Rotate(slot);
    if (!o.accepted) return TurnOutcome::Refused;
    switch (o.turnCost) {
        case TurnCost::Spend: return TurnOutcome::Spent;
        case TurnCost::Refund: return TurnOutcome::Refunded;
        case TurnCost::None: return TurnOutcome::Free;
    }
    return TurnOutcome::Free;
}

DropOutcome MatchTable::Drop(int slot, int row, int col) {
    Impl& m = *impl;
    // An obstacle carries as many stars as the health it was set up with; read them off the
    // piece before it goes down.
    const IntGrid* piece = Piece(slot);
    // Obstacle cells are negative, their size being the health: a cell of -3 records 3 stars at
    // its board position. This has to precede the drop because a hit changes the value on the
    // board, while the stars depend on the starting health.
    if (piece)
        for (int i = 0; i < piece->Rows(); ++i)
            for (int j = 0; j < piece->Cols(); ++j)
                if (piece->Get(i, j) < 0 && m.starsAt.IsIndexValid(row + i, col + j))
                    m.starsAt.Set(row + i, col + j, -piece->Get(i, j));
    const MatchOutcome& o = m.match->Drop(slot, row, col);
    DropOutcome d;
    d.accepted = o.accepted;
    // A refused drop reports nothing but the refusal; the other members keep their defaults.
    if (!o.accepted) return d;
    d.released = static_cast<int>(o.released.size());
    d.streak = o.streak;
    for (const ReleasedCell& c : o.released) {
        // Only an obstacle that stood at its last point of health is broken by this hit; one at -2
        // is merely damaged and gives no stars yet.
        if (!c.isObstacle || c.valueBefore != -1) continue;
        ++d.obstaclesBroken;
        // cell.x serves as the row and cell.y as the column, the order in which starsAt was filled
        // above.
        m.starCount += StarsReleased(c.valueBefore, m.starsAt.Get(c.cell.x, c.cell.y));
        m.starsAt.Set(c.cell.x, c.cell.y, 0);
    }
    // Read after the drop, when the tray already holds whatever pieces it dealt.
    d.obstaclePiecesDealt = m.ObstaclePieces(o.dealt);
    return d;
}

void MatchTable::EndStreak() { impl->match->EndStreak(); }

bool MatchTable::IsOver() const { return impl->match->IsGameOver(); }

int MatchTable::RotationsLeft() const { return impl->match->Rotations().RotateAmountTotal(); }

void MatchTable::AddRotationItems(int n) { impl->match->AddRotationItems(n); }

int MatchTable::Band() const { return impl->match->BandIndex(); }

std::int64_t MatchTable::Score() const { return impl->match->Score(); }

int MatchTable::Streak() const { return impl->match->Streak(); }

// Only asks; the stars are spent in OpenStarBox.
bool MatchTable::CanOpenStarBox() const {
    return CanOpenBox(impl->starCount, Authored().starBoxStarsNeed, impl->curStarBox);
}

// Opens every box CountOpenings reports in one go and stores the star count and box index it hands
// back. With no opening the reward is 0.
StarBoxOutcome MatchTable::OpenStarBox() {
    Impl& m = *impl;
    const StarBoxOpening opening = CountOpenings(m.starCount, Authored().starBoxStarsNeed, m.curStarBox);
    m.starCount = opening.starCount;
    m.curStarBox = opening.curStarBox;
    StarBoxOutcome out{opening.openings, 0};
    // The reward roll of each opening, on the game's own stream: the same for any worker.
    for (int i = 0; i < opening.openings; ++i)
        out.rotate += STAR_BOX_REWARD_MIN + m.rewards.Below(STAR_BOX_REWARD_MAX - STAR_BOX_REWARD_MIN + 1);
    AddRotationItems(out.rotate);
    return out;
}

}  // namespace Brackle::Quillory::Lab
