// The whole start with a FIFO in the place of every file it reads: the records, the settings and
// the remote values. In a child with a time limit: any one of them used to hang the start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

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

    // The simulator binary, not a fork of this test: a fork would inherit the records' writer
    // without its thread, and the quit's writes would wait for it for ever.
    const std::string commands = dir + "/commands.jsonl", answers = dir + "/answers.jsonl";
    std::ofstream(commands) << R"({"cmd":"until","scene":1,"timeout":20})" "\n"
                            << R"({"cmd":"advance","seconds":1})" "\n"
                            << R"({"cmd":"quit"})" "\n";
    const std::string binary = std::string(QUILLORY_BINARY_DIR) + "/app/quillory-sim";
    const auto outcome = QuilloryTest::RunInChild(
        [&] {
            const int in = ::open(commands.c_str(), O_RDONLY);
            const int out = ::open(answers.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (in < 0 || out < 0 || devnull < 0) return 3;
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(devnull, 2);
            const std::string seed = "1", time = std::to_string(START_TIME);
            std::vector<std::string> args = {binary, "--data-dir", dir,      "--seed",   seed,
                                             "--time", time,       "--assets", QUILLORY_ASSET_DIR, "--remote-config", remote};
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            return 127;
        },
        std::chrono::seconds(60));
    // 1: the game screen never came, 2: the quit failed.
    int code = outcome.exited ? outcome.code : -1;
    if (code == 0) {
        std::ifstream in(answers);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
        if (lines.size() != 3 || !lines[0].is_object() || !lines[0].value("ok", false)) code = 1;
        else if (!lines[2].is_object() || !lines[2].value("ok", false)) code = 2;
    }
    EXPECT_TRUE(outcome.exited) << "the start hung";
    EXPECT_EQ(code, 0) << "1: the game screen never came, 2: the quit failed";
    // Each damaged file was replaced by a sound one (the settings at the quit).
    for (const std::string& name : files) EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/" + name)) << name;
}

}  // namespace
}  // namespace SimTests
