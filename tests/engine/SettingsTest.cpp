#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Device.h"
#include "platform/engine/FileOps.h"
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
        std::filesystem::remove_all(dir);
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

}  // namespace
}  // namespace Brackle::Engine
