// Bot games on the real match model and content: a seed is one game whatever player plays it,
// and the rows count what the game did.
#include <gtest/gtest.h>

#include "lab/Play.h"

namespace Brackle::Quillory::Lab {
namespace {

std::vector<Variant> Variants() {
    Variant a;
    a.name = "A";
    a.values = Main::RemoteValues::BuiltIn();
    Variant none = a;
    none.name = "NoObstacles";
    none.values.obstacleInterval = 0;
    return {a, none};
}

TEST(LabPlay, ASeedIsTheSameGameForAnyPlayerAndOrder) {
    const auto variants = Variants();
    for (BotKind kind : {BotKind::Random, BotKind::Greedy, BotKind::Human}) {
        GamePlayer first(variants, BotSettings{kind}), second(variants, BotSettings{kind});
        std::uint64_t m1 = 0, m2 = 0;
        const GameRow a = first.Play(0, 77, m1);
        second.Play(1, 5, m2);  // another tuning and game first: nothing carries over
        second.Play(0, 12, m2);
        const GameRow b = second.Play(0, 77, m2);
        EXPECT_EQ(a, b) << BotKindName(kind);
        EXPECT_EQ(m1, static_cast<std::uint64_t>(a.moves));
        EXPECT_NE(first.Play(0, 78, m1), a) << BotKindName(kind);
    }
}

TEST(LabPlay, RowsCountWhatTheGameDid) {
    const auto variants = Variants();
    GamePlayer greedy(variants, BotSettings{BotKind::Greedy, 1.0});
    int obstacles = 0, rewarded = 0, boxes = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        std::uint64_t moves = 0;
        const GameRow r = greedy.Play(0, seed, moves);
        EXPECT_GT(r.moves, 0);
        EXPECT_LE(r.releases, r.moves);
        EXPECT_GE(r.score, r.moves);  // a point per piece at least
        EXPECT_LE(r.obstaclesDestroyed, r.obstaclesMet);
        EXPECT_GE(r.rotationsGranted, Main::RemoteValues::BuiltIn().FreeRotatePerMatch());
        EXPECT_TRUE(std::is_sorted(r.bandMoves.begin(), r.bandMoves.end()));
        EXPECT_GE(r.playSeconds, r.moves * PlayTiming{}.moveSeconds);
        obstacles += r.obstaclesMet;
        rewarded += r.rewardedAds;
        boxes += r.starBoxesOpened;
        const GameRow none = greedy.Play(1, seed, moves);
        EXPECT_EQ(none.obstaclesMet, 0);
        EXPECT_EQ(none.starBoxesOpened, 0);  // stars come only from broken obstacles
    }
    EXPECT_GT(obstacles, 0);
    EXPECT_GT(boxes, 0);
    EXPECT_GT(rewarded, 0);  // every offer is watched at rate 1
    GamePlayer never(variants, BotSettings{BotKind::Greedy, 0.0});
    std::uint64_t moves = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) EXPECT_EQ(never.Play(0, seed, moves).rewardedAds, 0);
}

}  // namespace
}  // namespace Brackle::Quillory::Lab
