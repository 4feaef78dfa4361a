// The board's per-move work in a real scene: the drag check that runs on every pointer move
// (alone, and with the piece following the finger), the fit test of the three tray pieces that
// runs after every move and rotation, and a whole move (drop, matching, release, refill,
// game-over test). The drag check, the drag step and the fit test must not allocate
// (allocs_per_op 0).
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "core/CoreContent.h"
#include "core/CoreViews.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "services/AnalyticManager.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "game/GameWiring.h"
#include "tutorial/TutorialInGame.h"

namespace {

namespace E = Brackle::Engine;
using namespace Brackle::Quillory::Main;

using BenchAllocations::PerIteration;

E::HeadlessBackend::Options Quiet() {
    E::HeadlessBackend::Options o;
    o.renderFrames = false;
    return o;
}

// The game scene's core with its session managers, as the game builds it.
struct CoreWorld {
    std::string dir = (std::filesystem::temp_directory_path() / "quillory_bench_core").string();
    E::HeadlessBackend backend{dir, Quiet()};
    E::Runtime runtime{backend};
    InGameState* state = nullptr;
    HolderBar* board = nullptr;
    CreateGroupZone* tray = nullptr;

    CoreWorld() {
        std::filesystem::remove_all(dir + "/saveGameVer42.dat");
        runtime.Scenes().RegisterScene(0, [](E::Scene&) {}, "Game");
        runtime.Scenes().LoadScene(0);
        E::GameObject* stores = E::GameObject::Create("Stores");
        stores->AddComponent<UserDataManager>()->SetPersistentDataPath(dir);
        stores->AddComponent<SaveGameManager>()->SetPersistentDataPath(dir);
        runtime.Tick();
        UserDataManager::Instance().SetTutStep(TutorialInGame::LAST_STEP);  // ordinary play
        E::GameObject* managers = E::GameObject::Create("Managers");
        managers->SetActive(false);
        GameWiring& wiring = AddGameWiring(managers);
        const SessionLinksPtr& links = wiring.links;
        links->lesson = managers->AddComponent<TutorialInGame>();
        managers->AddComponent<AnalyticManager>();
        state = managers->AddComponent<InGameState>(links);
        links->match = state;
        ConnectMatchEnd(wiring, *state);
        auto* score = managers->AddComponent<ScoreManager>(links);
        links->score = score;
        Difficulty band;
        band.scoreBelow = -1;
        band.shapeRate = {1, 1, 1, 1};
        band.types = 4;
        band.duplicateItem = 4;
        score->easyDifficultiesData = {band};
        score->normalDifficultiesData = {band};
        managers->SetActive(true);
        const BoardContent boardContent = LoadBoardContent();
        E::GameObject* root = E::GameObject::Create("GameRoot");
        board = BuildHolderBar(root, boardContent, {540, 1750}, links);
        tray = BuildCreateGroupZone(root, boardContent, LoadPiecesContent(), {540, 420}, links);
        ConnectMatchStart(wiring, *tray);
        for (int i = 0; i < 30; ++i) runtime.Tick();
    }

    GroupTiles& Slot(int i) { return *tray->groupTilesInfo[static_cast<std::size_t>(i)]; }

    // World point that aims a piece's top-left corner at (row, col).
    E::Vector3 Aim(int row, int col) const {
        const E::Vector3 p = board->transform()->Position();
        const BoardLayoutSettings& s = board->settings;
        return {p.x + board->startingOffsetX + s.tileXSize * static_cast<float>(col) - s.tileXSize / 2,
                p.y + board->startingOffsetY - s.tileYSize * static_cast<float>(row) + s.tileYSize / 2, 0};
    }
};

// The stores log every load at error level; a benchmark run has no reader for them.
class QuietLog : public E::ILogHandler {
public:
    void Write(E::LogType, const std::string&) override {}
};

CoreWorld& World() {
    static QuietLog quiet;
    static CoreWorld* world = [] {
        E::Logger::Get().SetHandler(&quiet);
        return new CoreWorld();
    }();
    return *world;
}

void BM_DragCheck(benchmark::State& st) {
    CoreWorld& w = World();
    w.board->RestartGame();
    w.board->CreateTile(4, 4, 1, 0, 0);
    w.tray->CreateGroup({MakeIntGrid({{1, 2}, {0, 3}}), MakeIntGrid({{1}}), MakeIntGrid({{2}})});
    GroupTiles& piece = w.Slot(0);
    // Alternates between a fitting target, an occupied one and one off the board.
    const E::Vector3 targets[] = {w.Aim(2, 2), w.Aim(3, 3), w.Aim(-1, 6)};
    int k = 0;
    const long long before = BenchAllocations::count.load();
    for (auto _ : st) {
        w.board->CheckHoldersBoard(targets[k], piece);
        k = (k + 1) % 3;
        benchmark::DoNotOptimize(w.board->curInput.data());
    }
    st.counters["allocs_per_op"] = PerIteration(st, before);
    w.board->TurnOffHolders();
}
BENCHMARK(BM_DragCheck);

// The whole handler of one finger movement: the piece follows the finger, then the drag check.
void BM_DragStep(benchmark::State& st) {
    CoreWorld& w = World();
    w.board->RestartGame();
    w.tray->CreateGroup({MakeIntGrid({{1, 2}, {0, 3}}), MakeIntGrid({{1}}), MakeIntGrid({{2}})});
    for (int i = 0; i < 30; ++i) w.runtime.Tick();
    GroupTiles& piece = w.Slot(0);
    E::PointerEventData e;
    piece.OnPointerDown(e);
    piece.OnBeginDrag(e);
    // Back and forth over the board, so targets fit, fail and change.
    const E::Vector2 steps[] = {{0, 400}, {120, 0}, {0, 120}, {-120, 0}, {0, -120}, {0, -400}};
    int k = 0;
    const long long before = BenchAllocations::count.load();
    for (auto _ : st) {
        e.delta = steps[k];
        piece.OnDrag(e);
        k = (k + 1) % 6;
        benchmark::DoNotOptimize(w.board->curInput.data());
    }
    st.counters["allocs_per_op"] = PerIteration(st, before);
    piece.CancelDrag();
}
BENCHMARK(BM_DragStep);

void BM_FitTestThreePieces(benchmark::State& st) {
    CoreWorld& w = World();
    w.board->RestartGame();
    // A crowded board: only the last column is free, so most positions are tried and refused.
    for (int r = 0; r < w.board->rowNumber; ++r)
        for (int c = 0; c + 1 < w.board->colNumber; ++c) w.board->CreateTile(r, c, -3, 0, 0);
    w.tray->CreateGroup({MakeIntGrid({{1, 1}, {1, 0}}), MakeIntGrid({{1, 2, 3, 1}}), MakeIntGrid({{2}, {3}})});
    const long long before = BenchAllocations::count.load();
    for (auto _ : st) {
        int fits = 0;
        for (int i = 0; i < 3; ++i) fits += w.board->CheckCanPutGroupOnBoard(w.Slot(i));
        benchmark::DoNotOptimize(fits);
    }
    st.counters["allocs_per_op"] = PerIteration(st, before);
}
BENCHMARK(BM_FitTestThreePieces);

// The set-up of each move (a fresh board and the last piece of a set) stays out of the figure
// without pausing the timer: a pause and resume per iteration cost more than a fifth of the
// move itself. Only the move is clocked, by hand (two steady-clock reads per iteration).
void BM_WholeMove(benchmark::State& st) {
    using Clock = std::chrono::steady_clock;
    CoreWorld& w = World();
    // Allocations of the whole move, and of its three phases: the drop with its matching, the
    // release animations queued for the end of the drag, the refill with the game-over test.
    long long allocs = 0, drop = 0, release = 0, refill = 0;
    for (auto _ : st) {
        w.board->RestartGame();
        w.board->CreateTile(3, 0, 2, 0, 0);
        w.board->CreateTile(3, 1, 2, 0, 0);
        w.board->CreateTile(4, 2, -1, 0, 0);
        // The last piece of its set: the drop refills the tray.
        w.tray->CreateGroup({MakeIntGrid({{2}})});
        const long long before = BenchAllocations::count.load();
        const Clock::time_point start = Clock::now();

        const Cell at = w.board->CheckHoldersBoard(w.Aim(3, 2), w.Slot(0)).value();
        w.board->SetTilesAndScore(w.Slot(0), at.x, at.y);
        const long long afterDrop = BenchAllocations::count.load();
        w.state->RunEndDragWork();
        w.board->TurnOffHolders();
        const long long afterRelease = BenchAllocations::count.load();
        w.tray->RefreshGroups();
        benchmark::DoNotOptimize(w.tray->CheckIsGameOver());

        const Clock::time_point end = Clock::now();
        const long long after = BenchAllocations::count.load();
        st.SetIterationTime(std::chrono::duration<double>(end - start).count());
        allocs += after - before;
        drop += afterDrop - before;
        release += afterRelease - afterDrop;
        refill += after - afterRelease;
    }
    const auto perOp = [&](long long n) {
        return benchmark::Counter(static_cast<double>(n) / static_cast<double>(st.iterations()));
    };
    st.counters["allocs_per_op"] = perOp(allocs);
    st.counters["allocs_drop"] = perOp(drop);
    st.counters["allocs_release"] = perOp(release);
    st.counters["allocs_refill"] = perOp(refill);
}
BENCHMARK(BM_WholeMove)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
