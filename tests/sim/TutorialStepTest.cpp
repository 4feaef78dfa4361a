// The simulator binary started at a chosen tutorial step: the profile file it writes holds the
// step, and a launch without the option leaves the stored step alone.
#include <optional>

#include "SimFixture.h"

namespace SimTests {
namespace {

using Brackle::Quillory::Main::UserDataModel;

// Launches the simulator, waits for the game scene and returns the stored step it found there.
std::optional<int> StepInTheGame(const std::string& dir, const std::vector<std::string>& args) {
    SimProcess sim(dir, 1, args, true);
    if (!sim.Running()) return std::nullopt;
    sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
    const std::optional<UserDataModel> stored = StoredProfile(dir);
    sim.Ok({{"cmd", "quit"}});
    EXPECT_EQ(sim.CloseAndWait(), 0);
    if (!stored) return std::nullopt;
    return stored->tutorialStep;
}

TEST(SimTutorialStep, TheOptionIsWrittenToTheProfileBeforeTheGameStarts) {
    const std::string finished = ScratchDir("_finished");
    EXPECT_EQ(StepInTheGame(finished, {"--tutorial-step", "31"}), 31);
    // Once per launch, not every launch: the next one without it finds the step stored.
    EXPECT_EQ(StepInTheGame(finished, {}), 31);

    const std::string fresh = ScratchDir("_fresh");
    EXPECT_EQ(StepInTheGame(fresh, {}), 0) << "a new player starts the tutorial";
}

}  // namespace
}  // namespace SimTests
