// The ad policy as the simulator shows it: its counters follow the session's drops and the
// profile keeps the total; with no ad network configured nothing is ever loaded.
#include <fstream>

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

// A hostile ad network file naming ten thousand platforms this build does not know: one line
// with the count, not one line each.
TEST(SimAds, UnknownAdPlatformsAreCountedInOneLogLine) {
    const std::string dir = ScratchDir();
    json units = json::array();
    for (int i = 0; i < 10000; ++i) units.push_back({{"platform", "Platform" + std::to_string(i)}, {"banner", "b"}});
    std::ofstream(dir + "/ad_network.json") << json{{"sdkKey", "key"}, {"adUnits", units}}.dump();
    InProcessSim sim(dir);
    sim.StartGame();
    std::vector<std::string> lines;
    const json log = sim.Ok({{"cmd", "log"}});
    for (const json& line : log.at("lines"))
        if (line.get<std::string>().find("unknown platform") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("10000 unknown platforms"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace SimTests
