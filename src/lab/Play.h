#pragma once
// One bot game on the match model, start to game over, told as a game row. A player is made
// once per worker and plays many games: the match value and the planner keep their storage.
#include <cstdint>
#include <memory>
#include <vector>

#include "lab/Bots.h"
#include "lab/GameRow.h"
#include "lab/Variant.h"

namespace Brackle::Quillory::Lab {

struct BotSettings {
    BotKind kind = BotKind::Greedy;
    double adRate = 0.3;        // share of offered rewarded ads the bot watches
    double mistakeRate = 0.15;  // human: share of moves played without looking (any legal drop)
    // Whose games: past the first five easy games and with a previous score that puts a player
    // on the normal band list, so a run shows a settled player's games.
    int matchNumber = 10;
    int prevScore = 500;
    // Drops made earlier in the app session, before the game: the forced-ad rules count the
    // session's drops, and a player's later games start past the first-play threshold.
    int sessionMoves = 100;
};

// Simulated seconds a player spends, which the ad policy's time gaps and the play time read.
struct PlayTiming {
    double moveSeconds = 4;  // looking, dragging, dropping
    double rotateSeconds = 1;
    double forcedAdSeconds = 30;
    double rewardedAdSeconds = 30;
    double starBoxSeconds = 5;  // opening the box and claiming
};

class GamePlayer {
public:
    GamePlayer(const std::vector<Variant>& variants, BotSettings bot, PlayTiming timing = {});
    ~GamePlayer();
    GamePlayer(GamePlayer&&) noexcept;

    // Plays the game of `seed` with variant `variantIndex`; `moves` gets its drop count.
    GameRow Play(std::size_t variantIndex, std::uint64_t seed, std::uint64_t& moves);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Brackle::Quillory::Lab
