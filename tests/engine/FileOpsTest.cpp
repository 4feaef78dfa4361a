// The file operations every record and settings file goes through, against what can sit in a
// file's place: a FIFO, an endless device, an oversized file, a link, a file out of reach. Cases
// that could hang or exhaust the reader run in a child with a time limit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

TEST_F(FileOpsTest, AFifoInTheTemporaryFilesPlaceNeitherStallsNorFailsTheWrite) {
    const std::string path = Path("record");
    ASSERT_EQ(::mkfifo(TempPathFor(path).c_str(), 0600), 0);
    const auto outcome = RunInChild([&] { return AtomicWriteFile(path, std::string("new")) ? 0 : 1; });
    EXPECT_TRUE(outcome.exited) << "still writing at the time limit";
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(TempPathFor(path))));
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

// A link planted in the place of a file the game writes (its temporary file, the file itself, an
// appended log) is removed with a log line, never followed: nothing outside the directory is
// written or made. Reads of records refuse a link too.
TEST_F(FileOpsTest, LinksInTheWayOfAWriteAreRemovedNotFollowed) {
    const std::filesystem::path outside = dir / "outside";
    std::filesystem::create_directory(outside);
    Write((outside / "victim").string(), "not the game's");
    const std::string victim = (outside / "victim").string(), made = (outside / "made").string();
    const struct {
        const char* name;
        std::string link;    // where the link is planted
        std::string target;  // where it leads
        std::function<bool()> write;
    } cases[] = {
        {"the temporary file, to a file outside", TempPathFor(Path("record")), victim,
         [&] { return AtomicWriteFile(Path("record"), std::string("new")); }},
        {"the temporary file, dangling", TempPathFor(Path("record")), made,
         [&] { return AtomicWriteFile(Path("record"), std::string("new")); }},
        {"the file itself", Path("record"), victim, [&] { return AtomicWriteFile(Path("record"), std::string("new")); }},
        {"an appended log, to a file outside", Path("events.jsonl"), victim,
         [&] {
             const int fd = OpenForWriting(Path("events.jsonl"), O_WRONLY | O_APPEND | O_CREAT);
             const bool ok = fd >= 0 && ::write(fd, "new", 3) == 3;
             if (fd >= 0) ::close(fd);
             return ok;
         }},
        {"an appended log, dangling", Path("events.jsonl"), made,
         [&] {
             const int fd = OpenForWriting(Path("events.jsonl"), O_WRONLY | O_APPEND | O_CREAT);
             if (fd >= 0) ::close(fd);
             return fd >= 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path("record"));
        std::filesystem::remove(Path("events.jsonl"));
        std::filesystem::create_symlink(c.target, c.link);
        LogCapture log;
        EXPECT_TRUE(c.write());
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");
        EXPECT_FALSE(std::filesystem::exists(made));
        EXPECT_FALSE(std::filesystem::is_symlink(c.link)) << "the link is still there";
        if (c.link != Path("record")) {
            EXPECT_TRUE(log.Contains("removed a link in the place of " + c.link));
        }
    }

    std::filesystem::remove(Path("record"));
    std::filesystem::create_symlink(victim, Path("record"));
    PosixFileOps ops;
    EXPECT_EQ(ops.Read(Path("record")).status, ReadStatus::Link) << "a link is not a record";
}

// "Cannot open" (the file may be whole; it must be left alone) is told from "no file of ours"
// (a FIFO, a link, an oversized file: damage). Mode 000 bars only a user without root, so that
// case gives root up in a child first.
TEST_F(FileOpsTest, AFileOutOfReachIsToldFromOneThatIsNoRecord) {
    Write(Path("locked"), "whole");
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0), 0);
    std::filesystem::create_directory(Path("directory"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(Path("fifo").c_str(), 0666), 0);  // open to anyone: only what it is bars it
    std::filesystem::create_symlink(Path("locked"), Path("link"));
    const struct {
        const char* name;
        std::string path;
        bool outOfReach;
    } cases[] = {
        {"mode 000", Path("locked"), true},
        {"a directory in its place", Path("directory"), true},
        {"a FIFO", Path("fifo"), false},
        {"a link", Path("link"), false},
    };
    for (const auto& c : cases) {
        const auto outcome = RunInChild([&] {
            if (::geteuid() == 0 && (::chmod(dir.c_str(), 0777) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                return 3;
            PosixFileOps ops;
            const FileRead read = ops.Read(c.path);
            if (read.status == ReadStatus::Ok) return 1;
            return OutOfReach(read.status) == c.outOfReach ? 0 : 2;
        });
        EXPECT_TRUE(outcome.exited) << c.name;
        EXPECT_EQ(outcome.code, 0) << c.name << " (1: read, 2: told wrongly, 3: cannot give root up)";
    }
    ::chmod(Path("locked").c_str(), 0644);
}

}  // namespace
}  // namespace Brackle::Engine
