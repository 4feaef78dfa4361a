// A device clock set far ahead: past January 2038, a pause of an hour must neither overflow a
// time difference (the sanitizer build stops at one) nor wrap the ad time stamp below zero, and
// records holding their fields' largest times play on. Each run is a child: undefined behaviour
// ends it, and the test reads that from its exit.
#include <climits>
#include <cstdint>

#include "SimFixture.h"
#include "data/LocalNotificationModel.h"
#include "engine/BoundedChild.h"

namespace SimTests {
namespace {

using Brackle::Quillory::Main::EncodeRecord;
using Brackle::Quillory::Main::LocalNotificationModel;
using Brackle::Quillory::Main::UserDataModel;

constexpr std::int64_t BEFORE_2038 = (std::int64_t{1} << 31) - 11;  // 2147483637
constexpr std::int64_t YEAR_5138 = 100'000'000'000;

// Plays, pauses an hour across the clock's value, plays on. 0 when the ad time stamp stayed at
// the clock (1: it wrapped or lagged), 2 when a command failed.
int PlayAndPause(const std::string& dir, std::int64_t clock) {
    InProcessSim sim(dir, 3, FINISHED_TUTORIAL, {}, {}, [&](SimOptions& o) { o.time = clock; });
    if (!sim.Send({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}}).value("ok", false)) return 2;
    for (int round = 0; round < 2; ++round) {
        sim.Send({{"cmd", "advance"}, {"seconds", 1}});
        if (const auto drop = ChooseDrop(sim.State())) sim.Send(DropCommand(*drop));
        if (!sim.Send({{"cmd", "pause"}, {"seconds", 3600}}).value("ok", false)) return 2;
        sim.Send({{"cmd", "advance"}, {"seconds", 5}});
    }
    const std::int64_t stamp = sim.State().at("ads").at("lastAdTimeStamp").get<std::int64_t>();
    if (stamp < clock) return 1;
    return sim.Send({{"cmd", "quit"}}).value("ok", false) ? 0 : 2;
}

TEST(FarClock, PlaysAndPausesAcross2To31AndAtTheRecordsLargestTimes) {
    const struct {
        const char* name;
        std::int64_t clock;
        bool largestRecords;  // the profile's play time and the last departure at their limits
    } cases[] = {
        {"an hour's pause across 2^31", BEFORE_2038, false},
        {"records at their largest times", BEFORE_2038, true},
        {"a clock in the year 5138", YEAR_5138, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = ScratchDir("_" + std::to_string(&c - cases));
        if (c.largestRecords) {
            UserDataModel profile;
            profile.tutorialStep = FINISHED_TUTORIAL;
            profile.playTimeThisMatch = INT32_MAX;
            LocalNotificationModel departures;
            departures.lastTimeOff = INT64_MAX;
            ASSERT_TRUE(Brackle::Engine::AtomicWriteFile(dir + "/" + Brackle::Quillory::Main::UserDataManager::FILE_NAME, EncodeRecord(profile)));
            ASSERT_TRUE(Brackle::Engine::AtomicWriteFile(dir + "/userAdvInformation.dat", EncodeRecord(departures)));
        }
        const auto run = QuilloryTest::RunInChild(
            [&] {
                try {
                    return PlayAndPause(dir, c.clock);
                } catch (const std::exception&) {
                    return 9;
                }
            },
            std::chrono::seconds(90));
        EXPECT_TRUE(run.exited) << "the run ended abnormally (a sanitizer report stops it)";
        EXPECT_EQ(run.code, 0) << "1: the ad time stamp wrapped, 2: a command failed, 9: an exception";
        // The 32-bit play time is stored at its limit, and reads back as such, however far the clock.
        const auto stored = StoredProfile(dir);
        ASSERT_TRUE(stored.has_value());
        EXPECT_GE(stored->playTimeThisMatch, 0);
        if (c.largestRecords) {
            EXPECT_EQ(stored->playTimeThisMatch, INT32_MAX);
        }
    }
}

}  // namespace
}  // namespace SimTests
