// Saved-game records and their background writes.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "FaultyFileOps.h"
#include "RecordTestUtil.h"
#include "data/SaveGameManager.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Testing;

// The first row sets the width, and the other rows are indexed without a check, so each must be at
// least that long.
IntGrid GridOf(const std::vector<std::vector<int>>& rows) {
    IntGrid g(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) g.Set(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    return g;
}

TEST(RowInt, SerializeAndDeserialize) {
    const IntGrid board = Board8x8();
    EXPECT_EQ(RowInt::Deserialize(RowInt::Serialize(board)), board);

    struct Case {
        const char* name;
        std::optional<RowInt> input;
        IntGrid expected;
    };
    // An absent value, absent rows and an empty list of rows all give the default grid. An empty
    // first row differs: the width becomes 0 but both rows still count, so 4 and 5 are dropped and
    // the result is 2 by 0.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, IntGrid()},
        {"rows absent", RowInt{}, IntGrid()},
        {"no rows", RowInt{std::vector<ColInt>{}}, IntGrid()},
        // Rows are as long as the first; cells a shorter row lacks read as 0, longer rows are cut.
        {"ragged", RowInt{std::vector<ColInt>{{{1, 2, 3}}, {{4}}, {{5, 6, 7, 8}}}}, GridOf({{1, 2, 3}, {4, 0, 0}, {5, 6, 7}})},
        {"first row empty", RowInt{std::vector<ColInt>{{{}}, {{4, 5}}}}, IntGrid(2, 0)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowInt::Deserialize(c.input), c.expected);
    }
}

// The game as the snapshot provider sees it.
struct FakeGame {
    // When false, the provider returns false and the manager is expected to write nothing, which
    // differs from writing a record with isSave false.
    bool exists = true;
    bool over = false;
    int score = 0;
};

class SaveGameManagerTest : public ::testing::Test {
protected:
    // The path, file operations, worker and provider are set before Start, so startup already runs
    // against the scratch directory. Waiting for the worker and then clearing the list lets each
    // test count its own writes from zero.
    SaveGameManagerTest() {
        Engine::Logger::Get().SetHandler(&quiet);
        ops.onWrite = [this](const std::string& path, const std::uint8_t* data, std::size_t size) {
            // The flag is raised before the lock is taken. Inside the lock, the mutex would make
            // overlapping writes wait for each other and the overlap would go unnoticed.
            EXPECT_FALSE(writing.exchange(true)) << "two writes at once";
            std::lock_guard lock(mutex);
            written.push_back(DecodeRecord<SaveGameModel>(std::vector<std::uint8_t>(data, data + size)));
            writing = false;
        };
        manager.SetPersistentDataPath(dir.Dir());
        manager.SetFileOps(&ops);
        manager.SetWorker(&worker);
        manager.SetSnapshotProvider([this](SaveGameModel& m) {
            if (!game.exists) return false;
            m.isSave = !game.over;
            if (m.isSave) m.score = game.score;
            return true;
        });
        manager.Start();
        worker.WaitIdle(std::chrono::seconds(5));
        written.clear();
    }
    // The logger holds a pointer to a member of this fixture, so it must be reset before the
    // members are destroyed.
    ~SaveGameManagerTest() override { Engine::Logger::Get().SetHandler(nullptr); }

    // Holds the writer busy until the returned promise is set.
    std::promise<void> BlockWorker() {
        std::promise<void> release;
        // share() gives a copyable future, so the job can be copied. If a test ends early,
        // destroying the promise also makes the future ready and the worker is not left waiting.
        worker.Post([f = release.get_future().share()] { f.wait(); });
        return release;
    }
    // Returns a copy made under the lock, because the write hook appends from the worker's thread.
    std::vector<SaveGameModel> Written() {
        std::lock_guard lock(mutex);
        return written;
    }
    SaveGameModel OnDisk() { return DecodeRecord<SaveGameModel>(ReadBytes(dir.File(SaveGameManager::FILE_NAME))); }

    NullLogHandler quiet;
    ScratchDir dir;
    FaultyFileOps ops;
    std::atomic<bool> writing{false};
    std::mutex mutex;
    std::vector<SaveGameModel> written;
    FakeGame game;
    Engine::SerialWorker worker;  // declared after what its jobs touch, so it stops first
    // Being last, the manager is destroyed first, while the worker and file operations it was
    // given by address still exist.
    SaveGameManager manager;
};

TEST_F(SaveGameManagerTest, WritesLandInSnapshotOrderAndRestartWaitsItsTurn) {
    auto release = BlockWorker();
    for (int score : {10, 20, 30}) {
        game.score = score;
        manager.SaveGame();  // returns at once: the writer is busy
    }
    EXPECT_TRUE(Written().empty());
    game.score = 99;  // the game moves on; the queued snapshots must not see it

    // RestartGame blocks until the queue drains, and the queue is held until release is set below.
    // Called on this thread it would never return.
    std::atomic<bool> restarted{false};
    std::thread restart([&] {
        manager.RestartGame();
        restarted = true;
    });
    // The pause gives a RestartGame that does not wait enough time to return and be caught.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(restarted) << "a synchronous save must wait for the writes queued before it";
    release.set_value();
    restart.join();

    const auto w = Written();
    // Three queued snapshots plus the record from RestartGame. That last one must have isSave
    // false even though game.over is still false, so it cannot simply repeat what the provider
    // says.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].score, 10);
    EXPECT_EQ(w[1].score, 20);
    EXPECT_EQ(w[2].score, 30);
    EXPECT_TRUE(w[0].isSave && w[1].isSave && w[2].isSave);
    EXPECT_FALSE(w[3].isSave);
    EXPECT_FALSE(OnDisk().isSave);  // the ended game does not come back
}

TEST_F(SaveGameManagerTest, GameOverStoresNoGameAndNoControllerWritesNothing) {
    game.score = 5;
    manager.RealSaveGame();
    EXPECT_TRUE(OnDisk().isSave);
    game.over = true;
    manager.RealSaveGame();
    EXPECT_FALSE(OnDisk().isSave);
    game.exists = false;
    manager.SaveGame();
    // Without the flush, a write queued by mistake could land after the count. The two expected
    // writes are those of RealSaveGame, which has finished its write by the time it returns.
    manager.FlushPendingWrites();
    EXPECT_EQ(Written().size(), 2u);
}

TEST_F(SaveGameManagerTest, PauseFinishesPendingWrites) {
    // The sleeping job keeps the save in the queue, so finding 77 on disk right after the pause
    // call shows that the call waited.
    worker.Post([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    game.score = 77;
    manager.SaveGame();
    manager.OnApplicationPause(true);
    EXPECT_EQ(OnDisk().score, 77);
}

TEST_F(SaveGameManagerTest, ResumesTheStoredGame) {
    WriteBytes(dir.File(SaveGameManager::FILE_NAME), ReadBytes(GoldenPath("savegame.dat")));
    SaveGameManager other;
    other.SetPersistentDataPath(dir.Dir());
    other.SetWorker(&worker);
    other.Start();
    EXPECT_EQ(other.DataModel(), SampleSaveGame());
    EXPECT_EQ(RowInt::Deserialize(other.DataModel().holderArr), Board8x8());
    EXPECT_EQ(other.DataModel().freeRotate, -2);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
