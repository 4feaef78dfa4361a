// Save after each move and resume at launch, through the real components: a killed app comes
// back to the board, the tray (a turned piece and an empty slot), the score, the free rotations
// (borrowed ones too) and the move count; the streak starts again at 0.
#include <atomic>

#include "SessionSceneFixture.h"

#include "data/FaultyFileOps.h"
#include "data/RecordTestUtil.h"
#include "ui/popups/NotiToast.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace SessionTests {
namespace {

using SaveResume = SessionScene;

TEST_F(SaveResume, AKilledAppResumesBoardTrayScoreRotationsAndMoves) {
    Build();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{1}, {2}}), MakeIntGrid({{3}})});
    ClickRotate(1);
    ASSERT_EQ(Slot(1).CountRotate(), 1);
    const IntGrid turned = Slot(1).TileArrDataInt();
    DragTo(Slot(0), 0, 0);
    ASSERT_FALSE(Slot(0).IsActive()) << "the drop was accepted";
    ASSERT_EQ(state->moveCount, 1);
    ASSERT_EQ(score->Score(), 1);
    ASSERT_EQ(state->rotateAmountFree, state->MaxRotatePerMatch() - 1);

    Relaunch();

    const IntGrid& b = board->HoldersDataInt();
    EXPECT_EQ(b.Get(0, 0), 1);
    EXPECT_EQ(b.Get(0, 1), 2);
    EXPECT_EQ(FilledCells(), 2);
    EXPECT_FALSE(Slot(0).IsActive()) << "the placed piece's slot stays empty";
    EXPECT_TRUE(Slot(1).IsActive());
    EXPECT_EQ(Slot(1).CountRotate(), 1);
    EXPECT_EQ(Slot(1).TileArrDataInt(), turned);
    EXPECT_EQ(Slot(2).TileArrDataInt(), MakeIntGrid({{3}}));
    EXPECT_EQ(Slot(2).CountRotate(), 0);
    EXPECT_EQ(score->Score(), 1);
    EXPECT_EQ(score->ScoreUI(), 1);
    EXPECT_EQ(score->StreakBonus(), 0);
    EXPECT_EQ(state->rotateAmountFree, state->MaxRotatePerMatch() - 1);
    EXPECT_EQ(state->moveCount, 1);
    EXPECT_EQ(state->rotateUsed, 1);
}

// Free 0 and two items: two first turns borrow both; each successful drop charges one to the
// items, the total staying as it was; a third unturned piece cannot turn; a resumed game keeps
// the rotation still borrowed.
TEST_F(SaveResume, BorrowedRotationsAreChargedOnePerDropAndSurviveAResume) {
    Build();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{2, 1}}), MakeIntGrid({{3, 1}})});
    profile->DataModel().rotateItem = 2;
    state->SetRotateAmountFree(0);
    ClickRotate(0);
    ClickRotate(1);
    ASSERT_EQ(Slot(0).CountRotate(), 1);
    ASSERT_EQ(Slot(1).CountRotate(), 1);
    EXPECT_EQ(state->rotateAmountFree, -2);
    EXPECT_EQ(state->RotateAmountTotal(), 0);
    EXPECT_EQ(RotateButtonOf(2).ShownAmount(), 0);

    ClickRotate(2);
    EXPECT_EQ(Slot(2).CountRotate(), 0) << "no rotation left for an unturned piece";
    EXPECT_TRUE(IsOpen(PUType::OUT_OF_ROTATE));
    popups->ClosePopupByType(PUType::OUT_OF_ROTATE);
    Seconds(1);

    DragTo(Slot(0), 0, 0);
    ASSERT_FALSE(Slot(0).IsActive());
    EXPECT_EQ(state->rotateAmountFree, -1);
    EXPECT_EQ(profile->DataModel().rotateItem, 1);
    EXPECT_EQ(state->RotateAmountTotal(), 0);

    Relaunch();
    EXPECT_EQ(state->rotateAmountFree, -1) << "a borrowed rotation is kept across a resume";
    EXPECT_EQ(profile->DataModel().rotateItem, 1);
    EXPECT_EQ(Slot(1).CountRotate(), 1);

    DragTo(Slot(1), 0, 4);
    ASSERT_FALSE(Slot(1).IsActive());
    EXPECT_EQ(state->rotateAmountFree, 0);
    EXPECT_EQ(profile->DataModel().rotateItem, 0);
}

// A board where only (0, 0) and (7, 7) are empty and no kinds touch their like.
void StoreNearlyFullBoard(SaveGameModel& m) {
    IntGrid grid(8, 8, 0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) grid.Set(r, c, (r + c) % 2 == 0 ? 1 : 2);
    grid.Set(0, 0, 0);
    grid.Set(7, 7, 0);
    m.isSave = true;
    m.holderArr = RowInt::Serialize(grid);
    m.listGroup = GroupsSerialize{std::vector<GroupSerialize>{
        {RowInt::Serialize(MakeIntGrid({{3}})), 0},
        {RowInt::Serialize(MakeIntGrid({{3, 3}})), 0},
        {RowInt::Serialize(MakeIntGrid({{4}, {4}})), 0},
    }};
    m.score = 40;
    m.moveCount = 12;
}

TEST_F(SaveResume, TheMoveThatEndsTheGameCountsAndStoresAFinishedGame) {
    StoreNearlyFullBoard(saved->DataModel());
    Build();
    ASSERT_FALSE(state->IsGameOver()) << "the single still fits";
    DragTo(Slot(0), 0, 0);
    ASSERT_FALSE(Slot(0).IsActive());
    EXPECT_EQ(state->moveCount, 13);
    EXPECT_TRUE(state->IsGameOver()) << "no pair fits the one cell left";
    EXPECT_TRUE(IsOpen(PUType::OUT_OF_SPACE));
    EXPECT_FALSE(StoredGame().isSave) << "relaunching starts a new game";
}

// The best score as the settings file on disk holds it; -1 when it holds none.
int StoredBest(const std::string& dataDir) {
    std::ifstream in(dataDir + "/" + E::PlayerPrefs::FILE_NAME);
    const auto prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains(ScoreManager::HIGH_SCORE_KEY)) return -1;
    return prefs[ScoreManager::HIGH_SCORE_KEY].get<int>();
}

// A new best (40 stored, 41 with the game-ending single) is on disk at once, and however the
// run ends after it the relaunch shows it.
enum class RunEnd { Kill, Quit, KillTwoMovesIntoTheNextGame };

class BestScoreKept : public SessionScene, public ::testing::WithParamInterface<RunEnd> {
protected:
    // The back key closes the popups of the game over (the new best's first), which starts the next game.
    void CloseGameOver() {
        Seconds(3);
        ASSERT_TRUE(IsOpen(PUType::GAME_OVER));
        for (int i = 0; i < 4 && !popups->activePUs.empty(); ++i) {
            backend->InjectBack();
            Seconds(1.5f);
        }
        ASSERT_FALSE(state->IsGameOver());
    }
};

TEST_P(BestScoreKept, TheRelaunchShowsTheBest) {
    StoreNearlyFullBoard(saved->DataModel());
    Build();
    DragTo(Slot(0), 0, 0);
    ASSERT_TRUE(state->IsGameOver());
    ASSERT_EQ(score->HighScore(), 41);
    E::SerialWorker::Shared().WaitIdle(std::chrono::seconds(10));  // the records' writer has it
    EXPECT_EQ(StoredBest(currentDir()), 41) << "written as it rose";
    switch (GetParam()) {
        case RunEnd::Kill: break;
        case RunEnd::Quit:
            backend->InjectQuit();
            Frames(1);
            break;
        case RunEnd::KillTwoMovesIntoTheNextGame:
            CloseGameOver();
            SetTray({MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
            DragTo(Slot(0), 0, 0);
            DragTo(Slot(1), 0, 2);
            ASSERT_EQ(score->Score(), 2);
            break;
    }
    Relaunch();
    EXPECT_EQ(score->HighScore(), 41);
    EXPECT_EQ(StoredBest(currentDir()), 41);
}

INSTANTIATE_TEST_SUITE_P(Ends, BestScoreKept,
                         ::testing::Values(RunEnd::Kill, RunEnd::Quit, RunEnd::KillTwoMovesIntoTheNextGame),
                         [](const auto& info) {
                             switch (info.param) {
                                 case RunEnd::Kill: return std::string("Kill");
                                 case RunEnd::Quit: return std::string("Quit");
                                 case RunEnd::KillTwoMovesIntoTheNextGame: return std::string("KillTwoMovesIntoTheNextGame");
                             }
                             return std::string();
                         });

// A settings file cut off mid-write reads as empty; it is rewritten with the best the launch
// holds (here the stored game's score), not with 0, and a quit keeps it.
TEST_F(SaveResume, ADamagedSettingsFileIsRewrittenWithTheBestHeld) {
    std::ofstream(dir + "/" + E::PlayerPrefs::FILE_NAME) << "{\"HighScore\": 9";
    E::PlayerPrefs::Unload();
    StoreNearlyFullBoard(saved->DataModel());
    Build();
    EXPECT_EQ(score->HighScore(), 40);
    EXPECT_EQ(StoredBest(dir), 40);
    backend->InjectQuit();
    Frames(1);
    EXPECT_EQ(StoredBest(dir), 40);
}

// A kill at any step of a move's writes: the next launch finds the profile, the saved game and
// the best (each move here raises it) all as they were before the move or all as after it. The moves: the second drop of two
// borrowed rotations, which charges one to the items while the stored game still shows it
// borrowed; and the game-ending drop, which counts the finished match while the stored game
// is still the running one.
enum class TornMove { ChargesABorrowedRotation, EndsTheGame };

class KilledMidMove : public SessionScene, public ::testing::WithParamInterface<TornMove> {
protected:
    void Prepare() {
        if (GetParam() == TornMove::EndsTheGame) {
            StoreNearlyFullBoard(saved->DataModel());
            saved->Save();
            Build();
            return;
        }
        Build();
        SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{2, 1}}), MakeIntGrid({{3, 1}})});
        profile->DataModel().rotateItem = 2;
        profile->Save();
        state->SetRotateAmountFree(0);
        ClickRotate(0);
        ClickRotate(1);
        DragTo(Slot(0), 0, 0);
        ASSERT_EQ(state->rotateAmountFree, -1);
        ASSERT_EQ(profile->DataModel().rotateItem, 1);
    }
    void Move() {
        DragTo(Slot(GetParam() == TornMove::EndsTheGame ? 0 : 1), 0, GetParam() == TornMove::EndsTheGame ? 0 : 4);
    }
    void UseFileOps(E::IFileOps* ops) {
        profile->SetFileOps(ops);
        saved->SetFileOps(ops);
        E::FileOps::Set(ops);  // the settings' own writes
    }
    // The move's writes land (or die) with the ops in use; the readers then read with the real ones.
    void EndWrites() {
        E::SerialWorker::Shared().WaitIdle(std::chrono::seconds(10));
        UseFileOps(nullptr);
    }
    struct Disk {
        Testing::Records records;
        int best = 0;
        friend bool operator==(const Disk&, const Disk&) = default;
        friend void PrintTo(const Disk& d, std::ostream* os) {
            Testing::PrintTo(d.records, os);
            *os << ", best " << d.best;
        }
    };
    // What the next launch reads, from a copy of the directory (the reading may finish a cut-off write).
    Disk OnDisk() {
        E::SerialWorker::Shared().WaitIdle(std::chrono::seconds(10));
        const std::string copy = ScratchDir("_read" + std::to_string(++reads));
        for (const auto& f : std::filesystem::directory_iterator(currentDir()))
            std::filesystem::copy(f.path(), copy + "/" + f.path().filename().string());
        UserDataManager profileReader;
        profileReader.SetPersistentDataPath(copy);
        profileReader.Start();
        SaveGameManager gameReader;
        gameReader.SetPersistentDataPath(copy);
        gameReader.Start();
        return Disk{Testing::Records{profileReader.DataModel(), gameReader.DataModel()}, StoredBest(copy)};
    }
    // A first launch on a new directory.
    void Restart(int run) {
        Stop();
        dir = ScratchDir("_run" + std::to_string(run));
        relaunchDir.clear();
        launches = 0;
        Start(dir);
    }
    int reads = 0;
};

TEST_P(KilledMidMove, TheNextLaunchFindsBothRecordsBeforeOrBothAfter) {
    Prepare();
    const Disk before = OnDisk();
    Testing::FaultyFileOps counting;
    UseFileOps(&counting);
    Move();
    EndWrites();
    const Disk after = OnDisk();
    ASSERT_NE(before, after);
    ASSERT_GT(after.best, before.best);
    ASSERT_GT(counting.Steps(), 0);

    for (int cut = 0; cut < counting.Steps(); ++cut) {
        SCOPED_TRACE(testing::Message() << "killed at step " << cut << " of " << counting.Steps());
        Restart(cut);
        Prepare();
        ASSERT_EQ(OnDisk(), before);
        Testing::FaultyFileOps killed(cut);
        UseFileOps(&killed);
        Move();
        EndWrites();
        const Disk got = OnDisk();
        EXPECT_TRUE(got == before || got == after) << testing::PrintToString(got) << "\nbefore "
                                                   << testing::PrintToString(before) << "\nafter "
                                                   << testing::PrintToString(after);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, KilledMidMove,
                         ::testing::Values(TornMove::ChargesABorrowedRotation, TornMove::EndsTheGame),
                         [](const auto& info) {
                             return std::string(info.param == TornMove::EndsTheGame ? "EndsTheGame"
                                                                                    : "ChargesABorrowedRotation");
                         });

// A damaged file can hold numbers no game reaches; the next moves would overflow on them.
struct Damage {
    const char* name;
    void (*apply)(SaveGameModel&);
};

class DamagedSave : public SessionScene, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSave, StartsANewGameWithALogLine) {
    E::LogCapture log;
    SaveGameModel& m = saved->DataModel();
    StoreNearlyFullBoard(m);
    GetParam().apply(m);
    Build();
    EXPECT_TRUE(log.Contains("Saved game: values out of range, starting a new game"));
    EXPECT_EQ(FilledCells(), 0);
    EXPECT_EQ(score->Score(), 0);
    EXPECT_EQ(state->moveCount, 0);
    EXPECT_EQ(state->rotateAmountFree, state->MaxRotatePerMatch());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i).IsActive()) << "a fresh tray, slot " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedSave,
    ::testing::Values(Damage{"huge_score", [](SaveGameModel& m) { m.score = 2147483000; }},
                      Damage{"negative_moves", [](SaveGameModel& m) { m.moveCount = -3; }},
                      Damage{"huge_free_rotations", [](SaveGameModel& m) { m.freeRotate = 2147483647; }},
                      Damage{"cell_beyond_any_kind", [](SaveGameModel& m) {
                                 m.holderArr->rows->at(3).cols.at(3) = -2147483647 - 1;
                             }},
                      Damage{"piece_cell_beyond_any_kind", [](SaveGameModel& m) {
                                 m.listGroup->groupsInfo->at(1).groupArr->rows->at(0).cols.at(0) = 99999;
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A data directory that cannot be written (full or read-only): the game plays on, and the
// player is told once that progress is not kept, again only after saving worked and failed anew.
class FailingWrites : public E::PosixFileOps {
public:
    std::atomic<bool> failing{true};
    bool WriteNew(const std::string& path, const std::uint8_t* data, std::size_t size) override {
        return !failing && PosixFileOps::WriteNew(path, data, size);
    }
};

class SaveFailure : public SessionScene {
protected:
    ~SaveFailure() override { saved->SetFileOps(nullptr); }

    // One move, its write landed and its outcome heard on the main loop.
    void MoveAndSave(int slot, int col) {
        DragTo(Slot(slot), 0, col);
        ASSERT_EQ(state->moveCount, ++moves);
        E::SerialWorker::Shared().WaitIdle(std::chrono::seconds(10));
        Frames(2);
    }
    bool NoticeShown() {
        auto* toast = dynamic_cast<NotiToast*>(popups->GetCreated(PUType::NOTI_TOAST));
        return IsOpen(PUType::NOTI_TOAST) && toast && toast->txtNotiInfo->text == SAVE_FAILED_NOTICE;
    }

    FailingWrites ops;
    int moves = 0;
};

TEST_F(SaveFailure, ThePlayerIsToldOncePerStretchOfFailedSaves) {
    E::LogCapture log;
    // The directory fails from the start: the first write, before any screen, goes untold.
    saved->SetFileOps(&ops);
    saved->Save();
    Frames(2);
    EXPECT_FALSE(saved->IsSaveWorking());
    Build();
    const auto singles = std::vector<IntGrid>{MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})};
    SetTray(singles);

    MoveAndSave(0, 0);
    EXPECT_TRUE(NoticeShown()) << "the first failed move tells the player";
    EXPECT_TRUE(log.Contains("Can's save: " + std::string(SaveGameManager::FILE_NAME)));
    Seconds(3);
    ASSERT_FALSE(IsOpen(PUType::NOTI_TOAST));

    MoveAndSave(1, 2);
    EXPECT_FALSE(IsOpen(PUType::NOTI_TOAST)) << "told once, not on every move";

    ops.failing = false;
    MoveAndSave(2, 4);
    EXPECT_TRUE(saved->IsSaveWorking());
    EXPECT_FALSE(IsOpen(PUType::NOTI_TOAST)) << "a save that works is not announced";

    ops.failing = true;
    SetTray(singles);
    MoveAndSave(0, 6);
    EXPECT_TRUE(NoticeShown()) << "failing anew after it worked tells the player again";
}

}  // namespace
}  // namespace SessionTests
