// Leaving and returning in the simulator: the reminders the schedule file and the
// "notifications" command show while the game is in the background, none after the return.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/LocalTimeZone.h"
#include "platform/services/FileNotificationService.h"
#include "sim/SimFixture.h"

namespace {

using nlohmann::json;
using Brackle::Engine::FileNotificationService;
using Brackle::Quillory::Main::SimOptions;
using Brackle::Quillory::Main::SimServer;

TEST(ReminderSim, LeavingSchedulesBothRemindersOnLocalTimeAndReturningRemovesThem) {
    const std::string dir = SimTests::ScratchDir();
    SimOptions o;
    o.dataDir = dir;
    o.seed = 1;
    o.time = SimTests::START_TIME;  // 2023-11-14 22:13:20 UTC, 07:13:20 the next day in Tokyo
    o.noNetwork = true;
    o.assetsRoot = QUILLORY_ASSET_DIR;
    o.timeZone = "Asia/Tokyo";
    Brackle::Engine::SystemInfo::DetectHost();
    SimServer sim(o);
    auto ok = [&](const json& c) {
        json a = sim.HandleJson(c);
        EXPECT_EQ(a.value("ok", false), true) << c.dump() << " -> " << a.dump();
        return a;
    };
    ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
    EXPECT_TRUE(ok({{"cmd", "notifications"}})["notifications"].empty());

    sim.Backend().InjectPause();
    sim.Step();
    const std::int64_t left = Brackle::Engine::WallClock::Get().NowUnixSeconds();
    const json pending = ok({{"cmd", "notifications"}})["notifications"];
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]["id"], 1);
    EXPECT_EQ(pending[0]["deliveryTime"], left + 300);
    // The first departure makes its own local hour (7 in Tokyo) the preferred one: 12 hours on
    // is 19:13, so the reminder moves to 07:13 the day after.
    EXPECT_EQ(pending[1]["id"], 2);
    EXPECT_EQ(pending[1]["deliveryTime"], left + 24 * 3600);
    EXPECT_EQ(Brackle::Engine::LocalTimeZone::Get().ToLocal(pending[1]["deliveryTime"].get<std::int64_t>()) / 3600 % 24, 7);
    for (const json& n : pending) {
        EXPECT_EQ(n["title"], "Quillory");
        EXPECT_EQ(n["channel"], "reminder_channel0");
    }
    std::ifstream file(std::filesystem::path(dir) / FileNotificationService::FILE_NAME);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(FileNotificationService::FromJson(text.str()).size(), 2u);

    sim.Backend().InjectResume();
    sim.Step();
    EXPECT_TRUE(ok({{"cmd", "notifications"}})["notifications"].empty());
    Brackle::Engine::LocalTimeZone::UseNamedZone("UTC");
}

}  // namespace
