// The ad policy as the simulator shows it: its counters follow the session's drops and the
// profile keeps the total; with no ad network configured nothing is ever loaded.
#include "SimFixture.h"

namespace SimTests {
namespace {

TEST(SimAds, TheAdCountersFollowTheDropsOfTheRun) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    const json start = sim.State().at("ads");
    ASSERT_TRUE(start.is_object());
    EXPECT_EQ(start.at("moveCountSinceFirstPlay"), 0);
    EXPECT_NEAR(start.at("lastAdTimeStamp").get<double>(), START_TIME, 60);
    EXPECT_TRUE(start.at("adShowing").is_null());

    int drops = 0;
    for (; drops < 3; ++drops) {
        const std::optional<Drop> drop = ChooseDrop(sim.State(), true);
        ASSERT_TRUE(drop);
        ASSERT_TRUE(sim.Ok(DropCommand(*drop)).value("accepted", false));
    }
    const json state = sim.State();
    EXPECT_EQ(state.at("ads").at("moveCountSinceFirstPlay"), drops);
    EXPECT_EQ(state.at("ads").at("moveCountSinceLastAd"), drops);
    EXPECT_EQ(state.at("profile").at("moveCountTotal"), drops);
    EXPECT_FALSE(state.at("ads").at("interstitialLoaded").get<bool>());
    EXPECT_FALSE(state.at("ads").at("rewardedLoaded").get<bool>());
}

}  // namespace
}  // namespace SimTests
