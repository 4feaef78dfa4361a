// The generic record store, on the player profile: load outcomes and their log lines,
// migration, and saves that survive a crash at any step.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "FaultyFileOps.h"
#include "RecordTestUtil.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/nrbf/NrbfWriter.h"
#include "engine/BoundedChild.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Testing;

// Exposes the file names, for the empty-name case.
class TestUserDataManager : public UserDataManager {
public:
    using UserDataManager::linkData;
};

class RecordStoreTest : public ::testing::Test {
protected:
    RecordStoreTest() { Engine::Logger::Get().SetHandler(&quiet); }
    ~RecordStoreTest() override {
        Engine::Logger::Get().SetHandler(nullptr);
        Engine::KeptFiles::Reset();
    }

    // The file operations are set before Awake and Start, so the load itself already goes through
    // them and a FaultyFileOps counts its steps. They are passed as a plain pointer and stay the
    // caller's; null gives an ordinary launch.
    std::unique_ptr<TestUserDataManager> StartManager(Engine::IFileOps* ops = nullptr) {
        auto m = std::make_unique<TestUserDataManager>();
        m->SetPersistentDataPath(dir.Dir());
        m->SetFileOps(ops);
        m->Awake();
        m->Start();
        return m;
    }
    std::string ProfilePath() const { return dir.File(UserDataManager::FILE_NAME); }
    std::string OldPath() const { return dir.File(UserDataManager::OLD_FILE_NAME); }

    NullLogHandler quiet;
    ScratchDir dir;
    Engine::LogCapture log;
};

TEST_F(RecordStoreTest, FirstLaunchCreatesTheDefaultFile) {
    auto m = StartManager();
    EXPECT_EQ(m->DataModel(), UserDataModel{});
    EXPECT_TRUE(m->IsGetDataDone());
    EXPECT_TRUE(m->IsHaveData());
    EXPECT_EQ(ReadBytes(ProfilePath()), ReadBytes(GoldenPath("profile_default.dat")));
    // The whole list is compared, so an extra line, such as a failure reported on a first launch,
    // breaks the test too.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Load Data starting: userDataVer56.dat",
                                                     "CreateData complete: userDataVer56.dat"}));
}

TEST_F(RecordStoreTest, LoadsAStoredProfileAndIgnoresTrailingBytes) {
    auto bytes = ReadBytes(GoldenPath("profile_full.dat"));
    bytes.insert(bytes.end(), {0x00, 0x01, 0x02});
    WriteBytes(ProfilePath(), bytes);
    auto m = StartManager();
    EXPECT_EQ(m->DataModel(), FullProfile());
    EXPECT_TRUE(log.Contains("Load Data complete: userDataVer56.dat"));
}

TEST_F(RecordStoreTest, DamagedFilesLoadAsDefaultsAndAreKeptAside) {
    const auto good = ReadBytes(GoldenPath("profile_full.dat"));
    auto flipped = good;
    flipped[0x70] ^= 0x20;  // a letter of the class name
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 300)},
        {"bit-flipped", flipped},
        {"another class", ReadBytes(GoldenPath("savegame.dat"))},
        {"empty", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(ProfilePath(), c.bytes);
        // Cleared for each case, or the failure line of the case before would satisfy the checks
        // below.
        log.Clear();
        auto m = StartManager();
        EXPECT_EQ(m->DataModel(), UserDataModel{});
        EXPECT_TRUE(m->IsGetDataDone());
        EXPECT_TRUE(log.Contains("Load Data failed: userDataVer56.dat"));
        EXPECT_EQ(ReadBytes(ProfilePath()), ReadBytes(GoldenPath("profile_default.dat")));
        // The latest damaged file, whole, beside the fresh one.
        EXPECT_TRUE(log.Contains("userDataVer56.dat: the unreadable file is kept as userDataVer56.dat.damaged"));
        EXPECT_TRUE(std::filesystem::exists(ProfilePath() + ".damaged"));
        // The directory is not emptied between cases, so from the second one on a .damaged file
        // already exists and must have been replaced. The empty file is kept aside like the
        // others.
        EXPECT_EQ(ReadBytes(ProfilePath() + ".damaged"), c.bytes);
    }
}

// A record this run cannot open (no permission, an I/O error) is not damaged: it stays byte for
// byte, the run plays on a fresh record in memory, no store writes anything, and the player is
// told once. Through the file operations' seam, since root reads any file.
TEST_F(RecordStoreTest, ARecordThisRunCannotOpenIsLeftAsItIsAndNothingIsWritten) {
    class OutOfReach : public Engine::PosixFileOps {
    public:
        std::string barred;
        int error = 0;
        Engine::FileRead Read(const std::string& path) override {
            if (path == barred) return {Engine::ReadStatus::CannotOpen, {}, error};
            return PosixFileOps::Read(path);
        }
    };
    const auto profile = ReadBytes(GoldenPath("profile_full.dat")), game = ReadBytes(GoldenPath("savegame.dat"));
    const struct {
        const char* name;
        std::string barred;
        int error;
    } cases[] = {
        {"the profile, no permission", ProfilePath(), EACCES},
        {"the profile, an I/O error", ProfilePath(), EIO},
        {"the saved game, no permission", dir.File(SaveGameManager::FILE_NAME), EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::KeptFiles::Reset();
        WriteBytes(ProfilePath(), profile);
        WriteBytes(dir.File(SaveGameManager::FILE_NAME), game);
        OutOfReach ops;
        ops.barred = c.barred;
        ops.error = c.error;
        log.Clear();
        auto m = StartManager(&ops);
        SaveGameManager saved;
        saved.SetPersistentDataPath(dir.Dir());
        saved.SetFileOps(&ops);
        saved.Awake();
        saved.Start();
        if (c.barred == ProfilePath()) {
            EXPECT_EQ(m->DataModel(), UserDataModel{}) << "a fresh record in memory";
        }
        // A game on: neither store writes.
        m->DataModel().rotateItem = 99;
        m->Save();
        saved.DataModel().score = 1234;
        saved.Save();
        saved.SaveMove(m.get());
        saved.FlushPendingWrites();
        EXPECT_EQ(ReadBytes(ProfilePath()), profile);
        EXPECT_EQ(ReadBytes(dir.File(SaveGameManager::FILE_NAME)), game);
        EXPECT_FALSE(std::filesystem::exists(c.barred + ".damaged"));
        EXPECT_FALSE(log.Contains("Load Data failed"));
        EXPECT_TRUE(log.Contains(RecordJournal::FileNameOf(c.barred) + " can't be read right now (" + std::strerror(c.error) + ")"));
        EXPECT_TRUE(Engine::KeptFiles::TakeNotice());
        EXPECT_FALSE(Engine::KeptFiles::TakeNotice()) << "told once";
    }
}

// What can sit in a record's place is damaged like any other bad file: the start neither waits
// for a FIFO's writer nor reads past the size limit, and a default record takes the profile's
// place. In a child with a time limit: a FIFO hung the start.
TEST_F(RecordStoreTest, FifosAndOversizedFilesAreDamaged) {
    auto oversized = ReadBytes(GoldenPath("profile_full.dat"));  // trailing bytes are ignored, up to the limit
    oversized.resize(Engine::MAX_READ_BYTES + 1);
    const struct {
        const char* name;
        std::string path;
        std::vector<std::uint8_t> bytes;  // empty: a FIFO
        const char* logged;
    } cases[] = {
        {"a FIFO in the profile's place", ProfilePath(), {}, "Load Data failed: userDataVer56.dat"},
        {"a FIFO in the earlier version's place", OldPath(), {}, "Can't migrate: userDataVer42.dat"},
        {"a profile over the size limit", ProfilePath(), oversized, "Load Data failed: userDataVer56.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both places are emptied first, so the FIFO or file left by one case cannot decide the
        // outcome of the next.
        std::filesystem::remove(ProfilePath());
        std::filesystem::remove(OldPath());
        if (c.bytes.empty()) ASSERT_EQ(::mkfifo(c.path.c_str(), 0600), 0);
        else WriteBytes(c.path, c.bytes);
        // The child shares the directory with the test but not its memory, so its findings come
        // back as an exit code: 1 for a wrong model, 2 for a missing log line, 0 for neither.
        const auto outcome = QuilloryTest::RunInChild([&] {
            log.Clear();
            auto m = StartManager();
            if (!(m->DataModel() == UserDataModel{})) return 1;
            return log.Contains(c.logged) ? 0 : 2;
        });
        EXPECT_TRUE(outcome.exited) << "hung at the start";
        EXPECT_EQ(outcome.code, 0) << "1: not the defaults, 2: not logged";
        // The kind of file is checked before it is read, because opening a FIFO that has no writer
        // would block the test itself. `continue` lets the remaining cases run, where an ASSERT
        // would end the test.
        if (!std::filesystem::is_regular_file(ProfilePath())) {
            ADD_FAILURE() << "the profile was not replaced";
            continue;
        }
        EXPECT_EQ(ReadBytes(ProfilePath()), ReadBytes(GoldenPath("profile_default.dat")));
    }
}

// Both stores move an unreadable record aside; a crash at any step of that load leaves its
// bytes in the record's place or beside it, and the next launch ends with them kept aside.
TEST_F(RecordStoreTest, KeepingTheDamagedFileSurvivesACrashAtAnyStep) {
    // Each store comes with a function that performs one launch on the given file operations, so
    // the loop below can drive both classes alike.
    const struct {
        const char* file;
        std::function<void(Engine::IFileOps*)> start;
    } stores[] = {
        {UserDataManager::FILE_NAME, [this](Engine::IFileOps* ops) { StartManager(ops); }},
        {SaveGameManager::FILE_NAME,
         [this](Engine::IFileOps* ops) {
             SaveGameManager m;
             m.SetPersistentDataPath(dir.Dir());
             m.SetFileOps(ops);
             m.Awake();
             m.Start();
         }},
    };
    const std::vector<std::uint8_t> damaged = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0x13};
    for (auto& store : stores) {
        const std::string path = dir.File(store.file), kept = path + ".damaged";
        // n is the step that fails. If a load takes k steps, n runs from 0 to k, and k is the
        // first run that does not crash, which ends the loop. The number of steps is thus never
        // written down and may change freely.
        for (int n = 0;; ++n) {
            SCOPED_TRACE(testing::Message() << store.file << ", crash at step " << n);
            std::filesystem::remove(path);
            WriteBytes(kept, {0x42});  // an earlier damaged file: the latest one replaces it
            WriteBytes(path, damaged);
            FaultyFileOps ops(n);
            store.start(&ops);
            // Checked before the relaunch, since that moves the file aside itself and would hide a
            // moment at which the bytes were in neither place.
            EXPECT_TRUE(ReadBytes(path) == damaged || ReadBytes(kept) == damaged);

            log.Clear();
            store.start(nullptr);
            EXPECT_EQ(ReadBytes(kept), damaged);
            EXPECT_TRUE(std::filesystem::exists(path));
            // When the first launch ran to its end it had already put a fresh record in place, so
            // the second one must load without a failure.
            if (!ops.Crashed()) {
                EXPECT_FALSE(log.Contains("Load Data failed"));
                break;
            }
        }
    }
}

// Class, library and member names come from the file: the log gets them escaped, whole.
TEST_F(RecordStoreTest, NamesFromTheFileAreLoggedEscaped) {
    using namespace std::string_literals;
    // Adds a member this build does not know to a full profile. The record still loads, so its
    // name reaches the log through the notice about unknown members and not through an error.
    const auto withMember = [](const std::string& name) {
        Nrbf::Value v = FullProfile().ToValue();
        v.Add(name, Nrbf::PrimitiveMember(Nrbf::PrimitiveType::Int32), Nrbf::Value::Int32(1));
        return v;
    };
    // The class name contains a NUL, hence the `s` literal: made from a plain char pointer, the
    // string would end before "tail". The expected text shows the NUL as \x00 with the rest of the
    // name after it.
    const struct {
        const char* name;
        Nrbf::Value record;
        std::string expected;
    } cases[] = {
        {"class name", Nrbf::Value::Object("Evil\x1b]0;owned\x07\b\0tail"s, Nrbf::GAME_LIBRARY),
         "is of class \"Evil\\x1b]0;owned\\x07\\x08\\x00tail\""},
        {"library name", Nrbf::Value::Object("UserDataModel", "Lib\x1b[2J\xff"), "unknown library \"Lib\\x1b[2J\\xff\""},
        {"unknown member name", withMember("gems\x1b[31m\xc3"), "does not know: gems\\x1b[31m\\xc3"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(ProfilePath(), Nrbf::Write(c.record));
        log.Clear();
        StartManager();
        EXPECT_TRUE(log.Contains(c.expected));
        // Looks at every line logged, not just the expected one, so a raw control byte that slips
        // out through another message is found too.
        for (auto& line : log.Lines())
            for (const unsigned char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << line;  // these names are ASCII once escaped
    }
}

TEST_F(RecordStoreTest, LaterReleaseProfileKeepsWhatThisBuildKnows) {
    WriteBytes(ProfilePath(), Nrbf::Write(WithLaterMembers(FullProfile().ToValue())));
    auto m = StartManager();
    EXPECT_EQ(m->DataModel(), FullProfile());
    EXPECT_FALSE(log.Contains("Load Data failed"));
    EXPECT_TRUE(log.Contains("userDataVer56.dat: read without the members this build does not know: gems, nickname, seasonPass"));
    // Unknown members are not damage, so the file must not be moved aside.
    EXPECT_FALSE(std::filesystem::exists(ProfilePath() + ".damaged"));
}

TEST_F(RecordStoreTest, MigratesTheEarlierProfile) {
    struct Case {
        const char* name;
        int oldTutorialStep;
        bool damageNewFile;
        // The tutorial step is converted, not copied: 6 becomes 24, while 3, a tutorial still
        // underway, becomes 0.
        int expectedStep;
        bool unknownMembers = false;  // the earlier file carries members this build does not know
    };
    for (const Case c : {Case{"finished tutorial", 6, false, 24}, Case{"tutorial underway", 3, false, 0},
                         Case{"new file unreadable", 6, true, 24}, Case{"members unknown here", 6, false, 24, true}}) {
        SCOPED_TRACE(c.name);
        // Migration needs the current profile to be missing or unreadable. Without this, the file
        // saved by the case before would simply be loaded.
        std::filesystem::remove(ProfilePath());
        UserDataModel old = FullProfile();
        old.tutorialStep = c.oldTutorialStep;
        const auto oldBytes = c.unknownMembers ? Nrbf::Write(WithLaterMembers(old.ToValue())) : EncodeRecord(old);
        WriteBytes(OldPath(), oldBytes);
        // With two bytes of rubbish in the current file, the earlier profile must still be taken
        // up, not replaced by defaults.
        if (c.damageNewFile) WriteBytes(ProfilePath(), {0x00, 0x01});
        auto m = StartManager();
        const UserDataModel& now = m->DataModel();
        EXPECT_EQ(now.tutorialStep, c.expectedStep);
        // Carried over.
        EXPECT_EQ(now.rotateItem, old.rotateItem);
        EXPECT_EQ(now.moveCountTotal, old.moveCountTotal);
        EXPECT_EQ(now.matchCount, old.matchCount);
        EXPECT_EQ(now.isSfxOn, old.isSfxOn);
        EXPECT_EQ(now.isRated, old.isRated);
        EXPECT_EQ(now.gameoverCount, old.gameoverCount);
        EXPECT_EQ(now.isVibrateOn, old.isVibrateOn);
        EXPECT_EQ(now.memory, old.memory);
        EXPECT_EQ(now.isNewMatch, old.isNewMatch);
        EXPECT_EQ(now.playTimeThisMatch, old.playTimeThisMatch);
        EXPECT_EQ(now.curStarBox, old.curStarBox);
        EXPECT_EQ(now.starCount, old.starCount);
        EXPECT_EQ(now.tutorialRotate, old.tutorialRotate);
        // Not carried over.
        EXPECT_EQ(now.coin, 0);
        EXPECT_EQ(now.screenDPI, 0.0f);
        EXPECT_EQ(now.prevScore, 0);
        EXPECT_EQ(now.thisMatchRotateAmount, 0);
        // Saved at once, and the earlier file is left alone.
        EXPECT_EQ(DecodeRecord<UserDataModel>(ReadBytes(ProfilePath())), now);
        EXPECT_EQ(ReadBytes(OldPath()), oldBytes);
    }
}

TEST_F(RecordStoreTest, UnreadableEarlierProfileKeepsDefaults) {
    // This file is well formed but holds another class, so the failure comes from binding it to
    // the profile and not from reading the stream.
    WriteBytes(OldPath(), ReadBytes(GoldenPath("notifications.dat")));
    auto m = StartManager();
    EXPECT_EQ(m->DataModel(), UserDataModel{});
    // Only the start of the line is compared, since the text of the error follows it.
    bool found = false;
    for (auto& line : log.Lines())
        found |= line.rfind("Can't migrate: userDataVer42.dat __error: ", 0) == 0;
    EXPECT_TRUE(found);
    EXPECT_TRUE(std::filesystem::exists(ProfilePath()));
}

TEST_F(RecordStoreTest, SaveWithoutAFileNameWritesNothing) {
    TestUserDataManager m;
    m.SetPersistentDataPath(dir.Dir());
    // The manager is never started: a start would create the default file, and the directory could
    // not be empty at the end.
    m.OnInitData();
    m.linkData.clear();
    m.Save();
    EXPECT_FALSE(m.IsGetDataDone());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Dir()));
}

TEST_F(RecordStoreTest, FailedSaveIsLoggedAndKeepsTheRecord) {
    auto m = StartManager();
    // Step 0 fails, so the save breaks at its first counted operation. The launch above ran on
    // ordinary operations and left a sound default file with coin 0.
    FaultyFileOps broken(0);
    m->SetFileOps(&broken);
    m->CoinAmountChange(5);
    EXPECT_TRUE(log.Contains("Can's save: userDataVer56.dat"));
    EXPECT_EQ(m->DataModel().coin, 5);
    // Memory and disk now differ: the model keeps the 5 coins, while the file still has the 0 from
    // before the failed save.
    EXPECT_EQ(DecodeRecord<UserDataModel>(ReadBytes(ProfilePath())).coin, 0);
}

// A save cut off at step N, for every N until it completes, from each starting state, leaves
// a file the next launch reads as the old record or the new one, and no temporary file.
TEST_F(RecordStoreTest, SaveCutOffAtAnyStepLeavesOldOrNewRecord) {
    enum class Start { NoFile, File, LeftoverTemp };
    for (Start start : {Start::NoFile, Start::File, Start::LeftoverTemp}) {
        for (int n = 0;; ++n) {
            SCOPED_TRACE(testing::Message() << "start " << static_cast<int>(start) << ", cut at step " << n);
            std::filesystem::remove(ProfilePath());
            std::filesystem::remove(Engine::TempPathFor(ProfilePath()));
            UserDataModel old = FullProfile();
            if (start != Start::NoFile) WriteBytes(ProfilePath(), EncodeRecord(old));
            if (start == Start::LeftoverTemp) WriteBytes(Engine::TempPathFor(ProfilePath()), {0x00, 0x01, 0x00});
            // With no file to begin with, the old state is what a relaunch creates by itself, the
            // default record.
            if (start == Start::NoFile) old = UserDataModel{};

            FaultyFileOps ops(n);
            TestUserDataManager writer;
            writer.SetPersistentDataPath(dir.Dir());
            writer.SetFileOps(&ops);
            // Start is not called, so the steps counted in `ops` belong to the save alone and n =
            // 0 cuts its very first one.
            writer.OnInitData();
            UserDataModel next = FullProfile();
            next.coin = 9999;
            writer.SetDataModel(next);
            writer.Save();

            log.Clear();
            // The relaunch uses ordinary file operations and is also what has to clear away a
            // leftover temporary file, which is checked after it.
            auto reader = StartManager();
            EXPECT_FALSE(log.Contains("Load Data failed"));
            const UserDataModel& got = reader->DataModel();
            EXPECT_TRUE(got == old || got == next);
            EXPECT_FALSE(std::filesystem::exists(Engine::TempPathFor(ProfilePath())));
            // The first n that is not reached means the save completed, so the old record is no
            // longer acceptable. The loop then moves on to the next starting state.
            if (!ops.Crashed()) {
                EXPECT_EQ(got, next);
                break;
            }
        }
    }
}

// A real process killed with SIGKILL at random moments while it saves generation after
// generation: every relaunch reads a whole record, never older than the one before.
TEST_F(RecordStoreTest, KilledWhileSavingLeavesAReadableRecord) {
    // The fixed seed repeats the same delays in each run, although the point in a save at which
    // the kill lands still varies.
    std::mt19937 rng(12345);
    int lastCoin = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NullLogHandler quiet;
            Engine::Logger::Get().SetHandler(&quiet);
            TestUserDataManager m;
            m.SetPersistentDataPath(dir.Dir());
            m.Awake();
            m.Start();
            // The loop has no exit, so the forked copy of the test program never returns into the
            // test framework and ends only by the signal.
            for (;;) m.CoinAmountChange(1);
        }
        // Waits from 2 ms to just under 32 ms, so kills can land early, around the load, as well
        // as deep into the saves.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 30000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been reaped by now, so nothing still writes to the directory when the
        // relaunch reads it. Death by a signal also shows that it had not exited by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        log.Clear();
        auto m = StartManager();
        EXPECT_FALSE(log.Contains("Load Data failed")) << "round " << round;
        // Each child goes on from the stored profile and only adds coins, so a lower number would
        // mean that a finished save was lost.
        EXPECT_GE(m->DataModel().coin, lastCoin);
        lastCoin = m->DataModel().coin;
    }
    // If every child were killed before its first save, all rounds would pass with 0 coins and
    // prove nothing.
    EXPECT_GT(lastCoin, 0);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
