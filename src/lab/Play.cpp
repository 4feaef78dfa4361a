#include "lab/Play.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "ads/rules/ForceAdRules.h"
#include "lab/MatchTable.h"
#include "session/rules/ScoreRules.h"

namespace Brackle::Quillory::Lab {

namespace {

// Simulated clock of a game: a fixed start, so a game's ad timing never depends on the day.
constexpr double CLOCK_START = 1'700'000'000;
// A game that has not ended after this many drops is cut off (no real game comes near it).
constexpr int MAX_MOVES_PER_GAME = 200'000;
// Rotation items one watched out-of-rotations ad grants (the offer's own value).
constexpr int ROTATE_REWARDED = 1;

enum class Stream : std::uint64_t { Bot = 1, Ads = 2 };

Main::ForceAdTuning TuningOf(const Main::RemoteValues& v) {
    return {static_cast<float>(v.TimeToShowNextForceAd()), v.MinMoveToShowForceFirstPlay(),
            v.MinMoveToShowForceNextAd(), v.MinTimeShowMatchedForceAd(), v.IsShowForceMatch()};
}

}  // namespace

struct GamePlayer::State {
    const std::vector<Variant>& variants;
    BotSettings bot;
    PlayTiming timing;
    MatchTable table;
    DropPlanner planner;
    std::array<const Main::IntGrid*, TRAY_SLOTS> tray{};

    State(const std::vector<Variant>& v, BotSettings b, PlayTiming t) : variants(v), bot(b), timing(t) {}

    std::optional<Candidate> Choose(LabRandom& rng, int rotationsLeft) {
        const Main::IntGrid& board = table.Board();
        for (int s = 0; s < TRAY_SLOTS; ++s) tray[static_cast<std::size_t>(s)] = table.Piece(s);
        switch (bot.kind) {
            case BotKind::Random: return planner.AnyDrop(board, tray, rng);
            case BotKind::Greedy: {
                // Turns are looked at while there are rotations to turn with, or when nothing
                // releases as the pieces lie (then the out-of-rotations offer may give one); a
                // turn is taken only where it releases more than any drop as the pieces lie.
                auto flat = planner.Greedy(board, tray, 0);
                if (rotationsLeft <= 0 && flat && flat->released > 0) return flat;
                auto turned = planner.Greedy(board, tray, 3);
                return turned && (!flat || turned->released > flat->released) ? turned : flat;
            }
            case BotKind::Human: {
                if (rng.Chance(bot.mistakeRate)) return planner.AnyDrop(board, tray, rng);
                auto flat = planner.Greedy(board, tray, 0);
                if (flat && flat->released > 0) return flat;
                // Stuck: nothing releases as the pieces lie; only now does it try turning.
                auto turned = planner.Greedy(board, tray, 3);
                return turned && (!flat || turned->released > flat->released) ? turned : flat;
            }
        }
        return std::nullopt;
    }
};

GamePlayer::GamePlayer(const std::vector<Variant>& variants, BotSettings bot, PlayTiming timing)
    : state(std::make_unique<State>(variants, bot, timing)) {}
GamePlayer::~GamePlayer() = default;
GamePlayer::GamePlayer(GamePlayer&&) noexcept = default;

GameRow GamePlayer::Play(std::size_t variantIndex, std::uint64_t seed, std::uint64_t& moves) {
    State& s = *state;
    const Variant& variant = s.variants.at(variantIndex);
    const Main::RemoteValues& values = variant.values;
    LabRandom botRng(StreamSeed(seed, static_cast<std::uint64_t>(Stream::Bot)));
    LabRandom adRng(StreamSeed(seed, static_cast<std::uint64_t>(Stream::Ads)));
    MatchTable& table = s.table;
    GameRow row;
    row.obstaclesMet = table.Start(values, MatchSeat{s.bot.matchNumber, s.bot.prevScore, 0, 0}, seed);

    row.variant = variant.name;
    row.seed = seed;
    row.rotationsGranted = table.RotationsLeft();
    double now = CLOCK_START;
    const Main::ForceAdTuning tuning = TuningOf(values);
    // Each game stands for a game of a player past the tutorial, `sessionMoves` drops into the
    // app session, just after the last ad (the previous game's game-over ad, or the start).
    Main::ForceAdCounters ads{std::min(s.bot.sessionMoves, Main::FORCE_AD_MOVE_COUNT_MAX), 0,
                              static_cast<std::int64_t>(now)};
    auto clock = [&] { return static_cast<std::int64_t>(now); };
    auto forcedAd = [&] {
        ++row.forcedAds;
        now += s.timing.forcedAdSeconds;
        Main::ForceAdClosed(ads, clock());
    };
    auto watchRewarded = [&] {
        if (!adRng.Chance(s.bot.adRate)) return false;
        ++row.rewardedAds;
        now += s.timing.rewardedAdSeconds;
        ads.lastAdTimeStamp = clock();  // a rewarded video moves the last ad, not the move count
        return true;
    };
    int band = table.Band();
    row.bandReached = band;
    double streakSince = now;  // when the streak's countdown last started

    while (!table.IsOver()) {
        if (row.moves >= MAX_MOVES_PER_GAME) throw std::runtime_error("a game did not end");
        // The streak's countdown runs from its releasing drop; a player slower than it loses it.
        const int streak = table.Streak();
        if (streak >= 2 && now + s.timing.moveSeconds - streakSince >
                               static_cast<double>(Main::StreakDuration(streak, AuthoredStreakTiming())))
            table.EndStreak();
        auto choice = s.Choose(botRng, table.RotationsLeft());
        if (!choice) break;  // nothing fits: the match should have said so
        if (choice->turns > 0 && !table.IsTurned(choice->slot) && table.RotationsLeft() <= 0) {
            // Out of rotations: the player is offered one for a rewarded ad.
            if (watchRewarded()) {
                table.AddRotationItems(ROTATE_REWARDED);
                row.rotationsGranted += ROTATE_REWARDED;
            }
        }
        bool turnedAsPlanned = true;
        for (int t = 0; t < choice->turns; ++t) {
            const TurnOutcome turn = table.Rotate(choice->slot);
            if (turn == TurnOutcome::Refused) {
                turnedAsPlanned = false;
                break;
            }
            now += s.timing.rotateSeconds;
            if (turn == TurnOutcome::Spent) ++row.rotationsUsed;
            if (turn == TurnOutcome::Refunded) --row.rotationsUsed;
        }
        if (!turnedAsPlanned) {
            // Without the turn the plan is gone: play the best drop as the pieces lie now.
            choice = s.planner.Greedy(table.Board(), s.tray, 0);
            if (!choice) break;
        }
        const DropOutcome drop = table.Drop(choice->slot, choice->row, choice->col);
        if (!drop.accepted) throw std::runtime_error("the match refused a drop the planner found legal");
        ++row.moves;
        now += s.timing.moveSeconds;
        Main::CountForceAdMove(ads, ads.moveCountSinceFirstPlay + 1);
        row.obstaclesMet += drop.obstaclePiecesDealt;
        row.obstaclesDestroyed += drop.obstaclesBroken;
        if (drop.released > 0) {
            ++row.releases;
            streakSince = now;
            row.longestStreak = std::max(row.longestStreak, drop.streak);
            // A scoring match may be followed by a forced ad.
            if (Main::ForceAdTimingAllows(tuning, ads, clock(), true)) forcedAd();
        }
        const int newBand = table.Band();
        for (int b = band + 1; b <= newBand; ++b) row.bandMoves.push_back(row.moves);
        band = std::max(band, newBand);
        row.bandReached = band;
        // The star box is opened as soon as the stars pay for it; its reward is doubled when
        // the player watches the rewarded ad.
        while (table.CanOpenStarBox()) {
            const StarBoxOutcome box = table.OpenStarBox();
            row.starBoxesOpened += box.openings;
            row.rotationsGranted += box.rotate;
            now += s.timing.starBoxSeconds;
            if (box.rotate > 0 && watchRewarded()) {
                table.AddRotationItems(box.rotate);
                row.rotationsGranted += box.rotate;
            }
        }
    }
    // The game-over popup asks for a forced ad when it closes.
    if (Main::ForceAdTimingAllows(tuning, ads, clock(), false)) forcedAd();
    row.score = table.Score();
    row.playSeconds = now - CLOCK_START;
    moves = static_cast<std::uint64_t>(row.moves);
    return row;
}

}  // namespace Brackle::Quillory::Lab
