// The file operations every record and settings file goes through, against what can sit in a
// file's place: a FIFO, an endless device, an oversized file. Each case runs in a child with a
// time limit, since the faults guarded against hang or exhaust the reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/BoundedChild.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {
namespace {

using QuilloryTest::RunInChild;

class FileOpsTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("engine_fileops_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(FileOpsTest, ReadsOnlyRegularFilesAndNeverPastTheLimit) {
    Write(Path("small"), "abc");
    Write(Path("full"), std::string(MAX_READ_BYTES, 'x'));
    Write(Path("over"), std::string(MAX_READ_BYTES + 1, 'x'));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        std::optional<std::size_t> size;  // none: refused
        const char* warning;
    } cases[] = {
        {"a small file", Path("small"), 3, nullptr},
        {"a file of exactly the limit", Path("full"), MAX_READ_BYTES, nullptr},
        {"a file one byte over the limit", Path("over"), std::nullopt, "larger than"},
        {"a FIFO with no writer", Path("fifo"), std::nullopt, "not a regular file"},
        {"an endless device", "/dev/zero", std::nullopt, "not a regular file"},
        {"a device of random bytes", "/dev/urandom", std::nullopt, "not a regular file"},
    };
    for (const auto& c : cases) {
        const auto outcome = RunInChild([&] {
            LogCapture log;
            PosixFileOps ops;
            const auto bytes = ops.ReadAll(c.path);
            const std::optional<std::size_t> size = bytes ? std::optional(bytes->size()) : std::nullopt;
            if (size != c.size) return 1;
            if (c.warning && !log.Contains(c.warning)) return 2;
            return 0;
        });
        EXPECT_TRUE(outcome.exited) << c.name << ": still reading at the time limit";
        EXPECT_EQ(outcome.code, 0) << c.name << " (1: wrong outcome, 2: no warning)";
    }
}

TEST_F(FileOpsTest, AWriteFailsRatherThanWaitOnAFifoInTheTemporaryFilesPlace) {
    const std::string path = Path("record");
    ASSERT_EQ(::mkfifo(TempPathFor(path).c_str(), 0600), 0);
    const auto outcome = RunInChild([&] { return AtomicWriteFile(path, std::string("new")) ? 1 : 0; });
    EXPECT_TRUE(outcome.exited) << "still writing at the time limit";
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The failed write took the FIFO away with its temporary file, so the next one succeeds.
    ASSERT_FALSE(std::filesystem::exists(TempPathFor(path)));
    EXPECT_TRUE(AtomicWriteFile(path, std::string("new")));
}

}  // namespace
}  // namespace Brackle::Engine
