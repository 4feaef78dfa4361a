// The whole start with a FIFO in the place of every file it reads: the records, the settings and
// the remote values. In a child with a time limit: any one of them used to hang the start.
#include <sys/stat.h>

#include "SimFixture.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "engine/BoundedChild.h"
#include "platform/engine/Settings.h"

namespace SimTests {
namespace {

using Brackle::Quillory::Main::SaveGameManager;
using Brackle::Quillory::Main::UserDataManager;

TEST(SimStart, FifosInPlaceOfItsFilesDoNotHoldUpTheStart) {
    const std::string dir = ScratchDir();
    const std::string remote = dir + "/remote.json";
    const std::vector<std::string> files = {UserDataManager::FILE_NAME, SaveGameManager::FILE_NAME,
                                              Brackle::Engine::PlayerPrefs::FILE_NAME};
    for (const std::string& name : files) ASSERT_EQ(::mkfifo((dir + "/" + name).c_str(), 0600), 0) << name;
    ASSERT_EQ(::mkfifo((dir + "/" + UserDataManager::OLD_FILE_NAME).c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(remote.c_str(), 0600), 0);

    const auto outcome = QuilloryTest::RunInChild(
        [&] {
            SimOptions o;
            o.dataDir = dir;
            o.seed = 1;
            o.time = START_TIME;
            o.remoteConfig = remote;
            o.assetsRoot = QUILLORY_ASSET_DIR;
            Brackle::Engine::SystemInfo::DetectHost();
            SimServer server(o);
            const json started = json::parse(server.Handle(R"({"cmd":"until","scene":1,"timeout":20})"));
            if (!started.value("ok", false)) return 1;
            server.Handle(R"({"cmd":"advance","seconds":1})");
            return json::parse(server.Handle(R"({"cmd":"quit"})")).value("ok", false) ? 0 : 2;
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(outcome.exited) << "the start hung";
    EXPECT_EQ(outcome.code, 0) << "1: the game screen never came, 2: the quit failed";
    // Each damaged file was replaced by a sound one (the settings at the quit).
    for (const std::string& name : files) EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/" + name)) << name;
}

}  // namespace
}  // namespace SimTests
