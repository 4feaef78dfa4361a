// A move's profile and saved game written as one unit: the journal's reader, and a kill at any
// step of the unit (and again at any step of its replay) leaving both records before the move
// or both after it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>

#include "FaultyFileOps.h"
#include "RecordTestUtil.h"
#include "data/RecordJournal.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Testing;

TEST(RecordJournal, ReadsOnlyAWholeUndamagedJournal) {
    const std::vector<RecordJournal::Entry> entries{{"userDataVer56.dat", EncodeRecord(FullProfile())},
                                                    {"saveGameVer42.dat", EncodeRecord(SampleSaveGame())}};
    const std::vector<std::uint8_t> bytes = RecordJournal::Encode(entries);
    EXPECT_EQ(RecordJournal::Decode(bytes), entries);

    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(RecordJournal::Decode(std::span(bytes).first(n))) << "cut off after " << n << " bytes";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> flipped = bytes;
        flipped[i] ^= 0x04;
        EXPECT_FALSE(RecordJournal::Decode(flipped)) << "byte " << i << " flipped";
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(RecordJournal::Decode(longer)) << "trailing byte";

    // Whole and summed, but naming what a replay must never write.
    for (const char* name : {"", "../userDataVer56.dat", "sub/saveGameVer42.dat", ".hidden", "records.journal"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RecordJournal::Decode(RecordJournal::Encode({{name, {1, 2, 3}}})));
    }
    EXPECT_FALSE(RecordJournal::Decode(RecordJournal::Encode({}))) << "no records";
}

class JointWriteTest : public ::testing::Test {
protected:
    JointWriteTest() {
        Engine::Logger::Get().SetHandler(&quiet);
        before.profile = FullProfile();
        before.game = SampleSaveGame();
        after = before;
        after.profile.rotateItem -= 1;  // a borrowed rotation charged
        after.profile.matchCount += 1;  // and the match it ended counted
        after.game.isSave = false;
    }
    ~JointWriteTest() override { Engine::Logger::Get().SetHandler(nullptr); }

    void WriteBefore() {
        std::filesystem::remove_all(dir.Dir());
        std::filesystem::create_directories(dir.Dir());
        WriteBytes(dir.File(UserDataManager::FILE_NAME), EncodeRecord(before.profile));
        WriteBytes(dir.File(SaveGameManager::FILE_NAME), EncodeRecord(before.game));
    }

    // The directory's files by name.
    using Files = std::map<std::string, std::vector<std::uint8_t>>;
    Files Snapshot() const {
        Files files;
        for (const auto& f : std::filesystem::directory_iterator(dir.Dir()))
            files[f.path().filename().string()] = ReadBytes(f.path().string());
        return files;
    }
    void Restore(const Files& files) {
        std::filesystem::remove_all(dir.Dir());
        std::filesystem::create_directories(dir.Dir());
        for (const auto& [name, bytes] : files) WriteBytes(dir.File(name), bytes);
    }

    // Loaded stores on the directory; `ops` (if any) from the first step on.
    struct Stores {
        UserDataManager profile;
        SaveGameManager game;
    };
    std::unique_ptr<Stores> Launch(Engine::IFileOps* ops = nullptr) {
        auto s = std::make_unique<Stores>();
        s->profile.SetPersistentDataPath(dir.Dir());
        s->profile.SetFileOps(ops);
        s->game.SetPersistentDataPath(dir.Dir());
        s->game.SetFileOps(ops);
        s->game.SetWorker(&worker);
        s->game.SetSnapshotProvider([this](SaveGameModel& m) {
            m = after.game;
            return true;
        });
        s->profile.Start();
        s->game.Start();
        return s;
    }
    Records OnDisk(Engine::IFileOps* ops = nullptr) {
        auto s = Launch(ops);
        return Records{s->profile.DataModel(), s->game.DataModel()};
    }

    // The move: its profile changes held, then written with its saved game.
    void Move(Stores& s) {
        s.profile.HoldSaves();
        s.profile.RotateChangeAmount(-1, false);
        s.profile.FinishMatch();
        s.game.SaveMove(&s.profile);
    }

    NullLogHandler quiet;
    ScratchDir dir;
    Records before, after;
    Engine::SerialWorker worker;  // outlives the stores, whose jobs it runs
};

TEST_F(JointWriteTest, AKillAtAnyStepOfTheMoveOrOfItsReplayLeavesBothRecordsBeforeOrAfter) {
    for (int cut = 0;; ++cut) {
        WriteBefore();
        FaultyFileOps ops(cut);
        {
            auto s = Launch();
            s->profile.SetFileOps(&ops);
            s->game.SetFileOps(&ops);
            Move(*s);
            worker.WaitIdle(std::chrono::seconds(5));
        }
        const Files killed = Snapshot();
        // The relaunch is killed too, at each step of its replay, and launched once more.
        for (int replayCut = 0;; ++replayCut) {
            SCOPED_TRACE(testing::Message() << "move cut at step " << cut << ", replay cut at step " << replayCut);
            Restore(killed);
            FaultyFileOps replayOps(replayCut);
            const Records first = OnDisk(&replayOps);
            if (!replayOps.Crashed()) {
                EXPECT_TRUE(first == before || first == after);
            }
            const Records got = OnDisk();
            EXPECT_TRUE(got == before || got == after);
            if (!ops.Crashed()) {
                EXPECT_EQ(got, after);
            }
            for (const auto& [name, bytes] : Snapshot()) {
                EXPECT_NE(name, RecordJournal::FILE_NAME) << "the journal is gone once played";
                EXPECT_FALSE(name.ends_with(".tmp")) << name;
            }
            if (!replayOps.Crashed()) break;
        }
        if (!ops.Crashed()) break;
    }
}

TEST_F(JointWriteTest, ADamagedJournalIsIgnoredAndTheRecordsAreUsedAsTheyStand) {
    const std::vector<std::uint8_t> journal =
        RecordJournal::Encode({{UserDataManager::FILE_NAME, EncodeRecord(after.profile)},
                               {SaveGameManager::FILE_NAME, EncodeRecord(after.game)}});
    std::vector<std::uint8_t> flipped = journal;
    flipped[journal.size() / 3] ^= 0x10;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"cut off halfway", std::vector<std::uint8_t>(journal.begin(), journal.begin() + journal.size() / 2)},
        {"a byte flipped", flipped},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBefore();
        WriteBytes(dir.File(RecordJournal::FILE_NAME), c.bytes);
        Engine::LogCapture log;
        EXPECT_EQ(OnDisk(), before);
        EXPECT_TRUE(log.Contains("Records journal damaged, ignored"));
        EXPECT_FALSE(std::filesystem::exists(dir.File(RecordJournal::FILE_NAME)));
    }
}

// A profile write after the move must not land before the move's unit, which would put the
// older profile back over it.
TEST_F(JointWriteTest, LaterProfileWritesLandAfterTheMovesUnit) {
    WriteBefore();
    auto s = Launch();
    std::promise<void> release;
    worker.Post([f = release.get_future().share()] { f.wait(); });
    Move(*s);
    s->profile.CoinAmountChange(5);
    release.set_value();
    worker.WaitIdle(std::chrono::seconds(5));
    Records expected = after;
    expected.profile.coin += 5;
    EXPECT_EQ(OnDisk(), expected);

    // With nothing queued, a profile write is on disk at once, as before.
    s->profile.CoinAmountChange(1);
    EXPECT_EQ(DecodeRecord<UserDataModel>(ReadBytes(dir.File(UserDataManager::FILE_NAME))).coin, expected.profile.coin + 1);
}

// Held changes are written even when no saved game goes with them.
TEST_F(JointWriteTest, HeldProfileChangesWithoutASavedGameAreWrittenAsUsual) {
    const struct {
        const char* name;
        void (*finish)(JointWriteTest::Stores&);
    } cases[] = {
        {"no game to save",
         [](Stores& s) {
             s.game.SetSnapshotProvider([](SaveGameModel&) { return false; });
             s.game.SaveMove(&s.profile);
         }},
        {"released", [](Stores& s) { s.profile.ReleaseHeldSaves(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBefore();
        auto s = Launch();
        s->profile.HoldSaves();
        s->profile.CoinAmountChange(3);
        EXPECT_EQ(DecodeRecord<UserDataModel>(ReadBytes(dir.File(UserDataManager::FILE_NAME))).coin, before.profile.coin)
            << "held";
        c.finish(*s);
        worker.WaitIdle(std::chrono::seconds(5));
        EXPECT_EQ(DecodeRecord<UserDataModel>(ReadBytes(dir.File(UserDataManager::FILE_NAME))).coin, before.profile.coin + 3);
        EXPECT_EQ(DecodeRecord<SaveGameModel>(ReadBytes(dir.File(SaveGameManager::FILE_NAME))), before.game);
    }
}

}  // namespace
}  // namespace Brackle::Quillory::Main
