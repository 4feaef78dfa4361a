#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/BoundedChild.h"

#include "platform/engine/Device.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/JsonLimits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace Brackle::Engine {
namespace {

// Fails the rename step, the moment a crash would leave only the temporary file.
class FailingRename : public PosixFileOps {
public:
    bool Rename(const std::string&, const std::string&) override { return false; }
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("engine_prefs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::persistentDataPath = dir.string();
        PlayerPrefs::Unload();
    }
    void TearDown() override {
        FileOps::Set(nullptr);
        PlayerPrefs::Unload();
        KeptFiles::Reset();
        std::filesystem::remove_all(dir);
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReload) {
    PlayerPrefs::SetInt("HighScore", 1234);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Quill \"the\" bird");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();

    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 1234);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Quill \"the\" bird");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Wrong kind or missing key: the default, as in Unity.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsThePreviousFile) {
    PlayerPrefs::SetInt("HighScore", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    FailingRename failing;
    FileOps::Set(&failing);
    PlayerPrefs::SetInt("HighScore", 20);
    EXPECT_FALSE(PlayerPrefs::Save());
    FileOps::Set(nullptr);
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 10);
    EXPECT_FALSE(std::filesystem::exists(TempPathFor(PlayerPrefs::FilePath())));
}

// Written along with other files: the writer gets the text only when something changed, takes
// it over (its own saves have nothing left to write), and a failed unit leaves it unsaved.
TEST_F(PlayerPrefsTest, AWriteAlongOtherFilesTakesTheChangesOrLeavesThemUnsaved) {
    std::vector<std::string> given;
    const auto along = [&](bool ok) {
        return PlayerPrefs::WriteAlong([&](const std::string* text) {
            given.push_back(text ? nlohmann::json::parse(*text).dump() : "none");
            return ok;
        });
    };
    EXPECT_TRUE(along(true));
    PlayerPrefs::SetInt("HighScore", 7);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_FALSE(along(false));
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges()) << "a failed unit wrote nothing";
    EXPECT_TRUE(along(true));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_TRUE(along(true));
    EXPECT_EQ(given, (std::vector<std::string>{"none", R"({"HighScore":7})", R"({"HighScore":7})", "none"}));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath())) << "the unit took the changes";
}

// A settings file this run cannot open (a directory in its place, an I/O error) is no damaged
// one: the run goes on with none of its values and never writes over it.
TEST_F(PlayerPrefsTest, AFileThisRunCannotOpenIsLeftAsItIs) {
    class FailingReads : public PosixFileOps {
    public:
        FileRead Read(const std::string&) override { return {ReadStatus::ReadError, {}, EIO}; }
    };
    const std::string path = PlayerPrefs::FilePath();
    const struct {
        const char* name;
        std::function<void()> plant;
        IFileOps* ops;
    } cases[] = {
        {"a directory in its place", [&] { std::filesystem::create_directory(path); }, nullptr},
        {"an I/O error", [&] { std::ofstream(path) << R"({"kept": 7})"; }, new FailingReads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path);
        c.plant();
        const auto before = std::filesystem::is_directory(path) ? std::string("dir") : ReadText(path);
        FileOps::Set(c.ops);
        PlayerPrefs::Unload();
        KeptFiles::Reset();
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("kept", -1), -1);
        PlayerPrefs::SetInt("kept", 8);
        EXPECT_TRUE(PlayerPrefs::Save());
        FileOps::Set(nullptr);
        EXPECT_EQ(std::filesystem::is_directory(path) ? std::string("dir") : ReadText(path), before);
        EXPECT_FALSE(std::filesystem::exists(TempPathFor(path)));
        EXPECT_TRUE(log.Contains("PlayerPrefs.json can't be read right now"));
        EXPECT_TRUE(KeptFiles::TakeNotice());
        delete c.ops;
    }
}

TEST_F(PlayerPrefsTest, DamagedFileReadsAsEmptyWithAWarning) {
    std::ofstream(PlayerPrefs::FilePath()) << "{\"HighScore\": 12";  // cut off mid-write
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore", 7), 7);
    EXPECT_TRUE(log.Contains("damaged settings file"));
    PlayerPrefs::SetInt("HighScore", 8);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 8);
}

// Files that must not reach the writer: each reads as empty with a warning, the next save puts
// a sound file in its place even with nothing set, and a pause's save (a value set, then saved)
// writes only that value. In a child with a time limit: a deep file overflowed the stack when
// written, and a FIFO hung the first read.
TEST_F(PlayerPrefsTest, HostileFilesAreReplacedAtTheNextSave) {
    const std::string deep(100'000, '[');
    const struct {
        const char* name;
        std::string content;  // empty: a FIFO
        const char* warning;
    } cases[] = {
        {"nested 100,000 deep", "{\"HighScore\": 12, \"a\": " + deep + std::string(deep.size(), ']') + "}",
         "damaged settings file"},
        {"one level past the limit",
         "{\"HighScore\": 12, \"a\": " + std::string(MAX_REMOTE_JSON_DEPTH, '[') +
             std::string(MAX_REMOTE_JSON_DEPTH, ']') + "}",
         "damaged settings file"},
        {"over the size limit", "{\"HighScore\": 12, \"a\": \"" + std::string(MAX_JSON_DOCUMENT_BYTES, 'x') + "\"}",
         "larger than"},
        {"a FIFO", "", "not a regular file"},
    };
    const std::string path = PlayerPrefs::FilePath();
    const auto isRegularWith = [&](const std::string& text) {
        return std::filesystem::is_regular_file(path) && ReadText(path) == text;
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        if (c.content.empty()) ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else std::ofstream(path, std::ios::binary) << c.content;
        PlayerPrefs::Unload();
        const auto outcome = QuilloryTest::RunInChild([&] {
            LogCapture log;
            const bool defaulted = PlayerPrefs::GetInt("HighScore", 7) == 7;
            const bool warned = log.Contains(c.warning);
            const bool replaced = PlayerPrefs::Save() && isRegularWith("{}");
            PlayerPrefs::SetInt("HighScore", 8);
            const bool saved = PlayerPrefs::Save();
            return !defaulted ? 1 : !warned ? 2 : !replaced ? 3 : !saved ? 4 : 0;
        });
        EXPECT_TRUE(outcome.exited) << c.name << ": hung or crashed";
        EXPECT_EQ(outcome.code, 0) << c.name << " (1: values read, 2: no warning, 3: not replaced, 4: not saved)";
        EXPECT_TRUE(isRegularWith("{\n \"HighScore\": 8\n}")) << c.name;
    }
}

// Only ints, floats and strings are settings; anything else in the file is dropped with a warning
// and not written back, so the next save leaves a clean file even when nothing was set.
TEST_F(PlayerPrefsTest, ValuesOfUnknownKindsAreDroppedAndNotWrittenBack) {
    std::ofstream(PlayerPrefs::FilePath()) << R"({"HighScore": 5, "volume": 0.5, "name": "q", "flag": true,
        "list": [1, 2], "object": {"a": 1}, "none": null, "wide": 4294967296})";
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore"), 5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "q");
    for (const char* key : {"flag", "list", "object", "none", "wide"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(std::string("setting of an unknown kind dropped: ") + key)) << key;
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadText(PlayerPrefs::FilePath())),
              (nlohmann::json{{"HighScore", 5}, {"volume", 0.5}, {"name", "q"}}));
}

}  // namespace
}  // namespace Brackle::Engine
