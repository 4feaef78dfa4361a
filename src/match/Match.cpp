// The match value's actions, in the order the running game has always carried them out.
#include "match/Match.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/rules/TrayRules.h"

namespace Brackle::Quillory::Main {

// Resets the one outcome object that the actions fill and return by reference, so nothing of the
// previous action shows in the next. A caller that needs a result beyond the next action must copy
// it.
void MatchOutcome::Clear(MatchAction a) {
    action = a;
    accepted = false;
    refusal = MatchRefusal::None;
    slot = -1;
    row = 0;
    col = 0;
    placed.clear();
    released.clear();
    groups.clear();
    obstacleHits = 0;
    putDownPoints = 0;
    scoreAfterPutDown = 0;
    bestAfterPutDown = 0;
    releasedCount = 0;
    points = 0;
    isStreak = false;
    streakBroken = false;
    rotationSettle = Settle::None;
    turnCost = TurnCost::None;
    streak = 0;
    bestRaised = false;
    dealt = 0;
    obstacleComing = false;
    gameOver = false;
}

// Rejects unusable rules before anything is built. Later code relies on this: a band can be
// indexed, the tray has a slot, and each size entry has a shape to draw.
Match::Match(MatchRules inRules) : rules(std::move(inRules)) {
    if (rules.boardShape.IsEmpty()) throw std::invalid_argument("Match: the board has no cells");
    if (rules.slotCount <= 0) throw std::invalid_argument("Match: the tray has no slot");
    if (rules.easyBands.empty() || rules.normalBands.empty())
        throw std::invalid_argument("Match: a band list is empty");
    if (rules.tileShapes.size() < static_cast<std::size_t>(MAX_PIECE_TILES))
        throw std::invalid_argument("Match: shapes are needed for every piece size 1 to 4");
    for (std::size_t k = 0; k < rules.tileShapes.size(); ++k)
        if (rules.tileShapes[k].tilesShapes.empty())
            throw std::invalid_argument("Match: no shapes with " + std::to_string(k + 1) + " tiles");
    Prepare();
}

// Sizes the tray and work lists once for these rules, with room for one entry per board cell in
// the lists that drops fill.
void Match::Prepare() {
    const int rows = rules.boardShape.Rows(), cols = rules.boardShape.Cols();
    const auto cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    work.Prepare(rows, cols);
    outcome.placed.reserve(cells);
    outcome.released.reserve(cells);
    outcome.groups.reserve(cells);
    litWork.reserve(cells);
    tray.assign(static_cast<std::size_t>(rules.slotCount), TrayPiece{});
    // Every piece grid, its turn and the kind list reach their largest size once, here.
    for (TrayPiece& p : tray) p.cells.Resize(MAX_PIECE_TILES, MAX_PIECE_TILES);
    // Back to 0 by 0, the grid of a slot without a piece.
    for (TrayPiece& p : tray) p.cells.Resize(0, 0);
    turnWork.Resize(MAX_PIECE_TILES, MAX_PIECE_TILES);
    dealWork.shape.Resize(MAX_PIECE_TILES, MAX_PIECE_TILES);
    dealWork.sizes.assign(static_cast<std::size_t>(rules.slotCount), 0);
    dealtWork.assign(static_cast<std::size_t>(rules.slotCount), IntGrid(MAX_PIECE_TILES, MAX_PIECE_TILES));
    activeWork.reserve(static_cast<std::size_t>(rules.slotCount));
    std::size_t kinds = 0;
    // The kind list is reserved for the largest types * duplicateItem of both lists, with values
    // below 1 counted as 1: 5 types and 2 duplicates ask for 10. The cap below keeps an extreme
    // band from reserving more than 65536 entries.
    for (const auto* list : {&rules.easyBands, &rules.normalBands})
        for (const Difficulty& d : *list)
            kinds = std::max(kinds, static_cast<std::size_t>(std::max(d.types, 1)) *
                                        static_cast<std::size_t>(std::max(d.duplicateItem, 1)));
    dealWork.kinds.reserve(std::min<std::size_t>(kinds, 1u << 16));
    ResetBoard();
}

// Cells outside the board shape hold -1 and empty playable cells 0. bits is rebuilt from board at
// the end, because the fit checks are given both and the two must agree.
void Match::ResetBoard() {
    const BoolGrid& shape = rules.boardShape;
    board.Resize(shape.Rows(), shape.Cols(), -1);
    for (int r = 0; r < shape.Rows(); ++r)
        for (int c = 0; c < shape.Cols(); ++c)
            if (shape.Get(r, c)) board.Set(r, c, 0);
    bits = BoardBits::From(board);
}

// Sets bandType first, because the list in which the starting index is chosen follows from it.
void Match::PickBands(int matchNumber, int prevScore) {
    const DifficultyChoice choice =
        LoadDifficultyData(rules.firstFiveMatchEasy, rules.autoLevel, matchNumber, prevScore);
    // Anything but Easy is folded into Normal, since the rules hold just these two lists.
    bandType = choice.diffType == DifficultyType::Easy ? DifficultyType::Easy : DifficultyType::Normal;
    bandIndex = SetDiffIndex(rules.levelFromMatchNumber, BandList(), matchNumber);
}

// A scripted match gets no set here; its pieces are laid out through LayOutTray. Begin leaves
// scripted and anchors alone, so SetScripted may come before Start.
const MatchOutcome& Match::Start(const MatchStart& start, std::uint64_t seed) {
    outcome.Clear(MatchAction::Start);
    Begin(start, seed);
    if (!scripted) Deal();
    outcome.accepted = true;
    outcome.streak = score.streakBonus;
    return outcome;
}

// Puts a new game in place without dealing, for both Start and Resume. It seeds random, so the
// draws that follow depend on the given seed and not on an earlier game.
void Match::Begin(const MatchStart& start, std::uint64_t seed) {
    random.seed(seed);
    ResetBoard();
    for (TrayPiece& p : tray) {
        p.cells.Resize(0, 0);
        p.turns = 0;
        p.active = false;
    }
    score = ScoreState{};
    // A negative stored best counts as 0.
    score.highScore = std::max(start.best, 0);
    score.highScoreUI = score.highScore;
    rotations = RotationBalance{rules.freeRotatePerMatch, start.rotateItems, 0, start.tutorialRotate};
    moves = lifts = piecesDealt = piecesLeft = 0;
    gameOver = false;
    streakUnlocked = start.streakUnlocked;
    PickBands(start.matchNumber, start.prevScore);
    // With the score at 0 this settles the band for the first deal; Resume repeats the step once
    // its saved score is in.
    bandIndex = FirstHoldingBandFrom(BandList(), bandIndex, score.score);
}

// Starts the next game out of the current one. The best score and the rotate items carry over,
// while the board, tray, score and counters start again. random is not seeded, so the new pieces
// continue the same sequence of draws.
const MatchOutcome& Match::Restart(int matchNumber, bool inStreakUnlocked) {
    outcome.Clear(MatchAction::Restart);
    // Read before score is replaced, because PickBands needs the score of the game that just
    // ended.
    const int prevScore = score.score;
    ResetBoard();
    for (TrayPiece& p : tray) {
        p.cells.Resize(0, 0);
        p.turns = 0;
        p.active = false;
    }
    const int best = score.highScore;
    score = ScoreState{};
    score.highScore = best;
    score.highScoreUI = best;
    // Only the free rotations and the used count are reset; the other fields of rotations stay as
    // the last game left them.
    rotations.rotateAmountFree = rules.freeRotatePerMatch;
    rotations.rotateUsed = 0;
    moves = lifts = piecesDealt = piecesLeft = 0;
    gameOver = false;
    streakUnlocked = inStreakUnlocked;
    PickBands(matchNumber, prevScore);
    if (!scripted) Deal();
    outcome.accepted = true;
    return outcome;
}

// Begins a fresh game and lays the saved state over it, so whatever the save does not set keeps
// its starting value. That includes piecesDealt, which counts from 0 again. If the saved board has
// another size, only the part common to both is read.
const MatchOutcome& Match::Resume(const MatchStart& start, const MatchResume& saved, std::uint64_t seed) {
    outcome.Clear(MatchAction::Resume);
    Begin(start, seed);
    const int rows = std::min(board.Rows(), saved.board.Rows());
    const int cols = std::min(board.Cols(), saved.board.Cols());
    // Zeros are skipped because Begin has already emptied these cells, and cells outside the shape
    // keep their -1 whatever the save holds.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (const int v = saved.board.Get(r, c); v != 0 && rules.boardShape.Get(r, c)) board.Set(r, c, v);
    bits = BoardBits::From(board);
    score.score = saved.score;
    score.scoreUI = saved.score;
    // Keeps the best from falling below the score: a stored best of 500 and a saved score of 620
    // give 620.
    score.highScore = std::max(score.highScore, saved.score);
    score.highScoreUI = score.highScore;
    score.matchCount = saved.releasingMoves;
    lifts = saved.lifts;
    moves = saved.moves;
    rotations.rotateAmountFree = saved.rotateFree;
    rotations.rotateUsed = saved.rotateUsed;
    // Counted anew from the stored grids that hold a non-zero value, so it agrees with the number
    // of active slots.
    piecesLeft = 0;
    for (std::size_t i = 0; i < tray.size(); ++i) {
        TrayPiece& p = tray[i];
        const IntGrid* stored = i < saved.pieces.size() ? &saved.pieces[i] : nullptr;
        const bool any = stored && std::any_of(stored->Data().begin(), stored->Data().end(), [](int v) { return v != 0; });
        p.turns = 0;
        p.active = any;
        if (!any) {
            p.cells.Resize(0, 0);
            continue;
        }
        p.cells = *stored;
        const int t = i < saved.turns.size() ? saved.turns[i] : 0;
        // Brings the turns into 0 to 3, for negative values too: -1 becomes 3 and 6 becomes 2.
        p.turns = ((t % 4) + 4) % 4;
        ++piecesLeft;
    }
    // The resumed game's band is the first from the starting one that holds its score.
    PickBands(start.matchNumber, start.prevScore);
    bandIndex = FirstHoldingBandFrom(BandList(), bandIndex, score.score);
    // A save taken with an empty tray gets a new set, as there would be nothing to drop otherwise.
    if (piecesLeft == 0 && !scripted) Deal();
    outcome.accepted = true;
    outcome.streak = score.streakBonus;
    return outcome;
}

// Starts a new set. bandIndex is brought up to the current score before any draw, because the band
// supplies the shape weights, the kinds and the obstacle health of this set.
void Match::Deal() {
    piecesLeft = rules.slotCount;
    bandIndex = GetDifficultyIndex(BandList(), bandIndex, score.score);
    const Difficulty& band = BandList()[static_cast<std::size_t>(bandIndex)];
    const DealRules deal{rules.slotCount, rules.minTilesTotal, rules.maxTilesTotal, rules.obstacleInterval,
                         rules.tileShapes};
    // Asked before DealPieces moves piecesDealt on, so the answer is about the set now being
    // dealt. A scripted match makes these draws too, but its piecesDealt stays put.
    outcome.obstacleComing = DrawSetSizes(deal, band, piecesDealt, random, dealWork);
    // A scripted match lays out its own pieces.
    if (scripted) return;
    DealPieces(deal, band, piecesDealt, random, dealWork, dealtWork);
    for (std::size_t i = 0; i < tray.size(); ++i) {
        TrayPiece& p = tray[i];
        // The swap gives the slot its new grid and leaves the old one in dealtWork for the next
        // deal to reuse.
        std::swap(p.cells, dealtWork[i]);
        p.turns = 0;
        p.active = true;
    }
    outcome.dealt = static_cast<int>(tray.size());
}

// Gathers pointers to the grids of the active pieces only. They are used within this call; the
// list is rebuilt each time because the tray changes between calls.
bool Match::TestGameOver() {
    activeWork.clear();
    for (const TrayPiece& p : tray)
        if (p.active) activeWork.push_back(&p.cells);
    return Main::IsGameOver(board, bits, activeWork, scripted);
}

// Gives nullptr for a number outside the tray. An empty slot still gives its piece, so callers
// check active themselves.
const TrayPiece* Match::PieceAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(tray.size())) return nullptr;
    return &tray[static_cast<std::size_t>(slot)];
}

// Makes the same checks as Drop without changing the board or the outcome, so a position accepted
// here is accepted by a Drop that follows directly.
bool Match::Accepts(int slot, int row, int col) const {
    const TrayPiece* p = PieceAt(slot);
    if (!p || !p->active || gameOver) return false;
    if (!CheckDrop(board, bits, p->cells, DropTarget{row, col, true}, litWork)) return false;
    return !scripted || TutorialAccepts(anchors, row, col);
}

// Asks only about room on the board for the piece as it is turned now; gameOver and the scripted
// cells play no part.
bool Match::FitsSomewhere(int slot) const {
    const TrayPiece* p = PieceAt(slot);
    return p && p->active && CheckCanPutGroupOnBoard(board, bits, p->cells);
}

// Changes nothing but outcome until every check has passed. An accepted drop then runs in a fixed
// order: the put-down point, the placing and release, the score or the end of the streak, the
// borrowed rotation, a new set when one is due, and last the game-over test.
const MatchOutcome& Match::Drop(int slot, int row, int col) {
    outcome.Clear(MatchAction::Drop);
    outcome.slot = slot;
    outcome.row = row;
    outcome.col = col;
    // Filled in before the checks so that a refused drop also reports the current streak and game
    // state; an accepted one sets both again at the end.
    outcome.streak = score.streakBonus;
    outcome.gameOver = gameOver;
    const TrayPiece* found = PieceAt(slot);
    // The first failing check names the refusal. The null test must lead, because the later ones
    // read through found.
    if (!found) outcome.refusal = MatchRefusal::NoSuchSlot;
    else if (gameOver) outcome.refusal = MatchRefusal::GameOver;
    else if (!found->active) outcome.refusal = MatchRefusal::EmptySlot;
    else if (!CheckDrop(board, bits, found->cells, DropTarget{row, col, true}, litWork))
        outcome.refusal = MatchRefusal::DoesNotFit;
    else if (scripted && !TutorialAccepts(anchors, row, col)) outcome.refusal = MatchRefusal::NotScriptedCell;
    if (outcome.refusal != MatchRefusal::None) return outcome;
    outcome.accepted = true;
    TrayPiece& piece = tray[static_cast<std::size_t>(slot)];

    // One point for the piece, then the piece goes down and releases what it completes.
    outcome.bestRaised = PutOnBoardScore(score).newBest;
    outcome.putDownPoints = 1;
    // Recorded before CalculateScore runs, so these are the totals with the put-down point alone.
    outcome.scoreAfterPutDown = score.score;
    outcome.bestAfterPutDown = score.highScore;
    PlacePiece(board, piece.cells, row, col, outcome.placed);
    ResolveDrop(board, outcome.placed, rules.releaseSpacing, work);
    // The two calls above are given only board, so bits must be rebuilt before the game-over test
    // reads both.
    bits = BoardBits::From(board);
    // Copied out of work, which the next drop fills again.
    outcome.released.assign(work.released.begin(), work.released.end());
    outcome.groups.assign(work.matches.begin(), work.matches.end());
    for (const ReleasedCell& c : work.released) outcome.obstacleHits += c.isObstacle ? 1 : 0;

    const int releasedCount = work.ReleasedCount();
    outcome.releasedCount = releasedCount;
    if (releasedCount <= 0) {
        // Read before the reset on the next line, so it is true only when there was a streak to
        // lose.
        outcome.streakBroken = score.streakBonus != 0;
        score.streakBonus = 0;
    } else {
        // A scripted match passes false for the streak even when streakUnlocked is set.
        const ReleaseResult r = CalculateScore(score, releasedCount, streakUnlocked && !scripted);
        outcome.points = r.points;
        outcome.isStreak = r.isStreak;
        // The best can rise with the put-down point or with the release, so the two answers are
        // joined.
        outcome.bestRaised = outcome.bestRaised || r.newBest;
    }
    outcome.rotationSettle = SettleBorrowedRotation(rotations);

    // The slot is emptied before Deal, which makes every slot active again; in the other order a
    // freshly dealt piece would be switched off.
    piece.active = false;
    if (OnPiecePlaced(piecesLeft, scripted)) Deal();
    // Tested after a possible deal, so the pieces of a new set are the ones tried on the board.
    gameOver = TestGameOver();
    moves += 1;
    outcome.streak = score.streakBonus;
    outcome.gameOver = gameOver;
    return outcome;
}

// Turns a piece a quarter clockwise in its slot. Each refusal returns before the piece or the
// rotation balance changes. Unlike Drop, it does not refuse when the game is over, and it does not
// run the game-over test.
const MatchOutcome& Match::Rotate(int slot) {
    outcome.Clear(MatchAction::Rotate);
    outcome.slot = slot;
    outcome.streak = score.streakBonus;
    outcome.gameOver = gameOver;
    const TrayPiece* found = PieceAt(slot);
    if (!found) {
        outcome.refusal = MatchRefusal::NoSuchSlot;
        return outcome;
    }
    if (!found->active) {
        outcome.refusal = MatchRefusal::EmptySlot;
        return outcome;
    }
    TrayPiece& piece = tray[static_cast<std::size_t>(slot)];
    switch (DecideRotateTap(piece.cells.Rows(), piece.cells.Cols(), piece.turns, rotations.RotateAmountTotal())) {
        case RotateTap::Ignore: outcome.refusal = MatchRefusal::NeverTurns; return outcome;
        case RotateTap::OutOfRotate: outcome.refusal = MatchRefusal::NoRotationLeft; return outcome;
        case RotateTap::Turn: break;
    }
    // The turned grid is built in turnWork and swapped in, leaving the old grid as the work space
    // of the next turn.
    RotateClockwise(piece.cells, turnWork);
    std::swap(piece.cells, turnWork);
    // The tap was judged on the turn count from before this turn; AfterQuarterTurn now decides
    // whether the turn spends a rotation, gives one back or leaves the balance alone.
    outcome.turnCost = AfterQuarterTurn(piece.turns);
    switch (outcome.turnCost) {
        case TurnCost::Refund: IncreaseRotateOnRotate(rotations); break;
        case TurnCost::Spend: DecreaseRotateOnRotate(rotations); break;
        case TurnCost::None: break;
    }
    outcome.accepted = true;
    return outcome;
}

// Ends the streak without a drop. When none is running nothing changes and accepted is false,
// while refusal stays None, so callers should look at accepted.
const MatchOutcome& Match::EndStreak() {
    outcome.Clear(MatchAction::StreakEnd);
    outcome.accepted = score.streakBonus != 0;
    outcome.streakBroken = outcome.accepted;
    score.streakBonus = 0;
    outcome.gameOver = gameOver;
    return outcome;
}

// Takes over the complete state of another running game. outcome carries the given action but no
// placed or released cells. Parts of rules are overwritten as well: the band list in use, the tile
// totals and the obstacle interval stay in force for later deals and games.
const MatchOutcome& Match::Follow(MatchAction action, const MatchLayout& l) {
    outcome.Clear(action);
    LayOutBoard(l.board);
    // Slots the layout does not reach are emptied, so no piece from before the call remains.
    for (std::size_t i = 0; i < tray.size(); ++i) {
        TrayPiece& p = tray[i];
        if (i < l.tray.size()) {
            p = l.tray[i];
        } else {
            p.cells.Resize(0, 0);
            p.turns = 0;
            p.active = false;
        }
    }
    score = l.score;
    rotations = l.rotations;
    moves = l.moves;
    lifts = l.lifts;
    piecesDealt = l.piecesDealt;
    piecesLeft = l.piecesLeft;
    bandType = l.bandType == DifficultyType::Easy ? DifficultyType::Easy : DifficultyType::Normal;
    // Only a non-empty list replaces the current one. The constructor ruled out empty lists, so
    // the clamp below has a valid range: index 7 in a list of 5 becomes 4.
    if (!l.bands.empty()) (bandType == DifficultyType::Easy ? rules.easyBands : rules.normalBands) = l.bands;
    bandIndex = std::clamp(l.bandIndex, 0, static_cast<int>(BandList().size()) - 1);
    rules.minTilesTotal = l.minTilesTotal;
    rules.maxTilesTotal = l.maxTilesTotal;
    rules.obstacleInterval = l.obstacleInterval;
    // Sets the generator's state and not a seed, so the next deal continues from the layout's
    // point in the sequence.
    random.SetState(l.dealState);
    gameOver = l.gameOver;
    scripted = l.scripted;
    streakUnlocked = l.streakUnlocked;
    outcome.accepted = true;
    outcome.streak = score.streakBonus;
    outcome.gameOver = gameOver;
    return outcome;
}

// Copies the accepted cells, so the caller's list need not outlive the call. Leaving the script
// does not touch gameOver.
void Match::SetScripted(bool isScripted, std::span<const Cell> acceptedAnchors) {
    scripted = isScripted;
    anchors.assign(acceptedAnchors.begin(), acceptedAnchors.end());
    // Drop refuses everything once the game is over, so entering the script opens it again.
    if (scripted) gameOver = false;
}

// Resets first, so cells the given grid does not reach end up empty. Inside the shape every value
// is taken over, zeros included; outside it the -1 stays.
void Match::LayOutBoard(const IntGrid& values) {
    ResetBoard();
    const int rows = std::min(board.Rows(), values.Rows());
    const int cols = std::min(board.Cols(), values.Cols());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (rules.boardShape.Get(r, c)) board.Set(r, c, values.Get(r, c));
    bits = BoardBits::From(board);
}

// Fills the slots from the front and empties the rest. Too many pieces throw before the tray is
// touched.
void Match::LayOutTray(std::span<const IntGrid> pieces) {
    if (pieces.size() > tray.size()) throw std::invalid_argument("Match: more pieces than slots");
    piecesLeft = static_cast<int>(pieces.size());
    for (std::size_t i = 0; i < tray.size(); ++i) {
        TrayPiece& p = tray[i];
        p.turns = 0;
        if (i >= pieces.size()) {
            p.active = false;
            p.cells.Resize(0, 0);
            continue;
        }
        const auto& v = pieces[i].Data();
        // A grid without a non-zero value counts as no piece: its slot becomes inactive with an
        // empty grid, as Resume does it.
        p.active = std::any_of(v.begin(), v.end(), [](int x) { return x != 0; });
        p.cells = p.active ? pieces[i] : IntGrid{};
    }
}

}  // namespace Brackle::Quillory::Main
