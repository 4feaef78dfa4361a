#pragma once
// The game scene of the session tests on the headless backend: the profile and saved-game
// stores in a scratch directory, the tutorial, analytics and ad seams, the theme manager, the
// controller, the score header, the star box, the popups, and the real board and tray with
// their rotate buttons, all built by the builders the game uses. Pieces are dragged and
// buttons clicked with injected pointer events. Relaunch() ends the run and starts a new one
// on the files the first left behind, as a killed app would find them.
#include <gtest/gtest.h>

#include "core/BoardAim.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/policy/AdManager.h"
#include "common/AssetRoot.h"
#include "core/CoreContent.h"
#include "core/CoreViews.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "game/GamePopupHost.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Text.h"
#include "platform/engine/Threads.h"
#include "platform/headless/HeadlessBackend.h"
#include "game/GameScreen.h"
#include "game/GameWiring.h"
#include "ui/hud/SessionScreens.h"
#include "services/AnalyticManager.h"
#include "session/DisplayRotate.h"
#include "session/InGameState.h"
#include "session/RotateBtn.h"
#include "session/ScoreManager.h"
#include "session/SessionContent.h"
#include "ui/hud/SessionViews.h"
#include "session/StarBoxManager.h"
#include "session/ThemeManager.h"
#include "tutorial/TutorialInGame.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/EffectViews.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupViews.h"

namespace SessionTests {

namespace E = Brackle::Engine;
using namespace Brackle::Quillory::Main;

inline std::string ScratchDir(const std::string& suffix = {}) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = ::testing::TempDir() + "quillory_session_" + info->test_suite_name() + "_" + info->name() + suffix;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// One band with every size allowed and no obstacles.
inline Difficulty OpenBand(int types = 3, int duplicateItem = 4) {
    Difficulty d;
    d.scoreBelow = -1;
    d.shapeRate = {1, 1, 1, 1};
    d.types = types;
    d.duplicateItem = duplicateItem;
    return d;
}

class SessionScene : public ::testing::Test {
protected:
    static constexpr float SCREEN_H = 1920.0f;
    static constexpr float BOARD_TOP = 1500.0f;
    static constexpr float TRAY_Y = 380.0f;

    SessionScene() : dir(ScratchDir()), clock(1'800'000'000) {
        E::WallClock::Set(&clock);
        content = LoadSessionContent();
        Start(dir);
    }
    ~SessionScene() override {
        Stop();
        E::WallClock::Set(nullptr);
    }

    // A run on `dataDir`: the stores load before anything reads them.
    void Start(const std::string& dataDir) {
        E::PlayerPrefs::Unload();
        backend = std::make_unique<E::HeadlessBackend>(dataDir, Quiet());
        runtime = std::make_unique<E::Runtime>(*backend);
        E::Application::persistentDataPath = dataDir;
        runtime->Scenes().RegisterScene(0, [](E::Scene&) {}, "Game");
        runtime->Scenes().LoadScene(0);
        E::GameObject* stores = E::GameObject::Create("Stores");
        profile = stores->AddComponent<UserDataManager>();
        profile->SetPersistentDataPath(dataDir);
        saved = stores->AddComponent<SaveGameManager>();
        saved->SetPersistentDataPath(dataDir);
        Frames(1);
    }
    void Stop() {
        E::SerialWorker::Shared().WaitIdle(std::chrono::seconds(10));
        runtime.reset();
        backend.reset();
        E::PlayerPrefs::Unload();
    }

    // The game as a killed app leaves it: every posted write has landed, nothing else runs.
    // The next run reads a copy of the files, so nothing the first run does while it is torn
    // down can reach them.
    void Relaunch(Difficulty band = OpenBand()) {
        E::SerialWorker::Shared().WaitIdle(std::chrono::seconds(10));
        const std::string next = ScratchDir("_relaunch" + std::to_string(++launches));
        for (const auto& f : std::filesystem::directory_iterator(currentDir()))
            std::filesystem::copy(f.path(), next + "/" + f.path().filename().string());
        Stop();
        relaunchDir = next;
        Start(next);
        Build(band);
    }
    const std::string& currentDir() const { return relaunchDir.empty() ? dir : relaunchDir; }

    // The long-lived managers, then the game screen as the game builds it (with this scene's
    // layout: no canvas, units are pixels; the effects layer only when asked for).
    void Build(Difficulty band = OpenBand()) {
        // A relaunch finds the step its first run left in the profile.
        if (launches == 0) profile->SetTutStep(tutorialStep);
        E::GameObject* managers = E::GameObject::Create("Managers");
        managers->SetActive(false);
        remote = managers->AddComponent<RemoteConfigManager>();
        remote->themeIndex = themeIndex;
        if (freeRotatePerMatch) remote->freeRotatePerMatch = *freeRotatePerMatch;
        managers->AddComponent<AnalyticManager>();
        managers->AddComponent<AdManager>();
        managers->SetActive(true);

        E::GameObject* ui = E::GameObject::Create("UI");
        ui->transform()->sizeDelta = {1080, 1920};
        ui->transform()->anchoredPosition = {540, 960};
        SessionContent c = content;
        c.difficulties.easy = easyBands.empty() ? std::vector<Difficulty>{band} : easyBands;
        c.difficulties.normal = normalBands.empty() ? std::vector<Difficulty>{band} : normalBands;
        GameScreenLayout layout;
        layout.header = {0, 800};
        layout.starBox = {-400, 600};
        layout.rotateCounter = {400, 600};
        layout.boardTop = {0, BOARD_TOP - 960};
        layout.tray = {0, TRAY_Y - 960};
        layout.pauseButton = false;
        layout.bonusInfo = false;
        layout.effects = withEffects;
        const GameScreen screen = BuildGameScreen(ui, LoadBoardContent(), LoadPiecesContent(), c, layout);
        wiring = screen.wiring;
        tutorial = screen.tutorial;
        themes = screen.themes;
        state = screen.state;
        score = screen.score;
        starBox = screen.starBox;
        rotateCounter = screen.rotateCounter;
        board = screen.board;
        tray = screen.tray;
        popups = screen.popups;
        Frames(40);  // start steps and the pieces' appear animation
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Tick();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    GroupTiles& Slot(int i) { return *tray->groupTilesInfo.at(static_cast<std::size_t>(i)); }
    RotateBtn& RotateButtonOf(int slot) { return dynamic_cast<RotateBtn&>(*Slot(slot).BtnRotate()); }

    // These pieces in the tray, as the tutorial and the simulator put them.
    void SetTray(const std::vector<IntGrid>& pieces) {
        tray->CreateGroup(pieces);
        state->FollowLaidOutScene();  // the match value takes the written tray over
        Frames(30);
    }

    E::Vector2 AimFor(int row, int col) const { return BoardAim::AimFor(*board, row, col); }
    static E::Vector2 TopLeftOf(GroupTiles& piece) { return BoardAim::TopLeftOf(piece); }
    static E::Vector2 ToScreen(E::Vector2 world) { return {world.x, SCREEN_H - world.y}; }

    // A finger drag of the piece so that its top-left cell lands on (row, col).
    void DragTo(GroupTiles& piece, int row, int col) {
        const E::Vector2 s = PressAndAim(piece, row, col);
        backend->InjectPointerUp(s.x, s.y);
        Frames(2);
    }
    // The drag without its release; returns the finger's screen point.
    E::Vector2 PressAndAim(GroupTiles& piece, int row, int col) {
        const E::Vector3 at = piece.parentGroup->transform()->Position();
        E::Vector2 pointer{at.x, at.y};
        E::Vector2 s = ToScreen(pointer);
        backend->InjectPointerDown(s.x, s.y);
        Frames(1);
        const E::Vector2 delta = AimFor(row, col) - TopLeftOf(piece);
        for (int step = 0; step < 2; ++step) {
            pointer += delta * 0.5f;
            s = ToScreen(pointer);
            backend->InjectPointerMove(s.x, s.y);
            Frames(1);
        }
        return s;
    }
    int FilledCells() const {
        int filled = 0;
        for (int r = 0; r < board->rowNumber; ++r)
            for (int c = 0; c < board->colNumber; ++c) filled += board->HoldersDataInt().Get(r, c) != 0;
        return filled;
    }
    // A tap on the centre of `object`.
    void Click(E::GameObject* object) {
        const E::Vector3 at = object->transform()->Position();
        const E::Vector2 s = ToScreen({at.x, at.y});
        backend->InjectPointerDown(s.x, s.y);
        Frames(1);
        backend->InjectPointerUp(s.x, s.y);
        Frames(1);
    }
    void ClickRotate(int slot) { Click(RotateButtonOf(slot).gameObject()); }

    bool IsOpen(PUType type) const {
        for (const auto& p : popups->activePUs)
            if (p && p->Id() == type) return true;
        return false;
    }
    SaveGameModel StoredGame() {
        E::SerialWorker::Shared().WaitIdle(std::chrono::seconds(10));
        SaveGameManager reader;
        reader.SetPersistentDataPath(currentDir());
        reader.Start();
        return reader.DataModel();
    }

    static E::HeadlessBackend::Options Quiet() {
        E::HeadlessBackend::Options o;
        o.renderFrames = false;
        return o;
    }

    std::string dir, relaunchDir;
    int launches = 0;
    E::ManualWallClock clock;
    SessionContent content;
    int themeIndex = 2;
    std::optional<int> freeRotatePerMatch;           // set before Build; empty: the built-in value
    bool withEffects = false;                        // set before Build
    int tutorialStep = TutorialInGame::LAST_STEP;    // set before Build: the profile's step
    std::vector<Difficulty> easyBands, normalBands;  // set before Build; empty: Build's band
    std::unique_ptr<E::HeadlessBackend> backend;
    std::unique_ptr<E::Runtime> runtime;
    UserDataManager* profile = nullptr;
    SaveGameManager* saved = nullptr;
    RemoteConfigManager* remote = nullptr;
    GameWiring* wiring = nullptr;
    TutorialInGame* tutorial = nullptr;
    ThemeManager* themes = nullptr;
    InGameState* state = nullptr;
    ScoreManager* score = nullptr;
    StarBoxManager* starBox = nullptr;
    HolderBar* board = nullptr;
    CreateGroupZone* tray = nullptr;
    PopupManager* popups = nullptr;
    DisplayRotate* rotateCounter = nullptr;
};

}  // namespace SessionTests
