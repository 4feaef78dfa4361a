#pragma once
// Shared by the record tests: sample records, golden files, a scratch directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "data/LocalNotificationModel.h"
#include "data/SaveGameModel.h"
#include "data/UserDataModel.h"
#include "data/nrbf/NrbfValue.h"

namespace Brackle::Quillory::Main::Testing {

inline std::string GoldenPath(const std::string& name) { return std::string(QUILLORY_TEST_DATA_DIR) + "/golden/" + name; }

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A profile with every field away from its default.
inline UserDataModel FullProfile() {
    UserDataModel m;
    m.rotateItem = 7;
    m.moveCountTotal = 123;
    m.tutorialStep = 31;
    m.matchCount = 42;
    m.isSfxOn = false;
    m.isRated = true;
    m.gameoverCount = 9;
    m.isVibrateOn = false;
    m.coin = 250;
    m.screenDPI = 440.5f;
    m.memory = 3712;
    m.isNewMatch = false;
    m.playTimeThisMatch = 815;
    m.curStarBox = 2;
    m.starCount = 17;
    m.tutorialRotate = 1;
    m.prevScore = 1234;
    m.thisMatchRotateAmount = 6;
    return m;
}

inline IntGrid Board8x8() {
    IntGrid g(8, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) g.Set(r, c, (r * 3 + c) % 5 == 0 ? 0 : 1 + (r + c) % 4);
    g.Set(3, 4, -2);  // an obstacle with two health points left
    return g;
}

// An unfinished game: an 8 x 8 board, slot 0 a piece as made, slot 1 a rotated piece, slot 2
// empty, and borrowed (negative) free rotations.
inline SaveGameModel SampleSaveGame() {
    SaveGameModel m;
    m.isSave = true;
    m.holderArr = RowInt::Serialize(Board8x8());
    IntGrid l(2, 2);
    l.Set(0, 0, 1);
    l.Set(1, 0, 1);
    l.Set(1, 1, 3);
    IntGrid bar(1, 3);
    bar.Set(0, 0, 2);
    bar.Set(0, 1, -1);
    bar.Set(0, 2, 2);
    m.listGroup = GroupsSerialize{std::vector<GroupSerialize>{
        GroupSerialize{RowInt::Serialize(l), 0},
        GroupSerialize{RowInt::Serialize(bar), 1},
        GroupSerialize{std::nullopt, 0},
    }};
    m.freeRotate = -2;
    m.score = 345;
    m.streak = 2;
    m.matchCount = 12;
    m.moveCount = 20;
    m.rotateUsed = 7;
    m.liftCount = 3;
    return m;
}

inline LocalNotificationModel SampleReminders() {
    LocalNotificationModel m;
    m.lastTimeOff = 1766487000;
    m.fiveMinuteNotifyInDay = 2;
    m.dayOnlineCount = 5;
    m.hourOffCount[8] = 3;
    m.hourOffCount[9] = 4;
    m.hourOffCount[21] = 4;
    m.hourOffCount[23] = 1;
    return m;
}

// The record as a later release might write it: ours with members this build does not know
// (a number, a text, a record of a class of its own) added at the end.
inline Nrbf::Value WithLaterMembers(Nrbf::Value record) {
    record.Add("gems", Nrbf::PrimitiveMember(Nrbf::PrimitiveType::Int32), Nrbf::Value::Int32(40));
    record.Add("nickname", Nrbf::MemberType{Nrbf::BinaryType::String, {}, {}}, Nrbf::Value::String("Wren"));
    Nrbf::Value pass = Nrbf::Value::Object("SeasonPass", Nrbf::GAME_LIBRARY);
    pass.Add("level", Nrbf::PrimitiveMember(Nrbf::PrimitiveType::Int32), Nrbf::Value::Int32(3));
    record.Add("seasonPass", Nrbf::ClassMember("SeasonPass"), std::move(pass));
    return record;
}

// A profile and a saved game as a launch reads them from disk.
struct Records {
    UserDataModel profile;
    SaveGameModel game;
    friend bool operator==(const Records&, const Records&) = default;
};

inline void PrintTo(const Records& r, std::ostream* os) {
    *os << "{profile: rotateItem " << r.profile.rotateItem << ", matchCount " << r.profile.matchCount << ", coin "
        << r.profile.coin << ", isNewMatch " << r.profile.isNewMatch << "; game: isSave " << r.game.isSave << ", score "
        << r.game.score << ", freeRotate " << r.game.freeRotate << ", moveCount " << r.game.moveCount << "}";
}

// A fresh, empty directory per test.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "quillory-records-" + std::string(info->test_suite_name()) + "-" + info->name();
        for (auto& ch : name)
            if (ch == '/') ch = '_';
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::string Dir() const { return path.string(); }

private:
    std::filesystem::path path;
};

}  // namespace Brackle::Quillory::Main::Testing
