#pragma once
// A game scene on the headless backend with the real board and tray built from the authored
// content, the profile and saved-game stores in a scratch directory, the session controller and
// the score manager. Pieces are dragged with injected pointer events, as a finger would.
#include <gtest/gtest.h>

#include "core/BoardAim.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "core/CoreContent.h"
#include "core/CoreViews.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "core/HolderTile.h"
#include "core/SingleTile.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "game/GameWiring.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "services/AnalyticManager.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/SessionContent.h"
#include "ui/hud/SessionViews.h"
#include "session/ThemeManager.h"
#include "tutorial/TutorialInGame.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/EffectViews.h"

namespace CoreTests {

namespace E = Brackle::Engine;
using namespace Brackle::Quillory::Main;

inline E::HeadlessBackend::Options QuietOptions() {
    E::HeadlessBackend::Options o;
    o.renderFrames = false;
    return o;
}

inline std::string ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = ::testing::TempDir() + "quillory_core_" + info->test_suite_name() + "_" + info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// One band with every size allowed, no obstacles unless asked.
inline Difficulty TestBand(int types = 3, int duplicateItem = 4, int obstacleHealth = 0) {
    Difficulty d;
    d.scoreBelow = -1;
    d.shapeRate = {1, 1, 1, 1};
    d.types = types;
    d.duplicateItem = duplicateItem;
    d.obstacleHealth = obstacleHealth;
    return d;
}

class CoreScene : public ::testing::Test {
protected:
    static constexpr float SCREEN_H = 1920.0f;
    // Board top edge and tray centre in world pixels (no canvas: units are pixels).
    static constexpr float BOARD_TOP = 1750.0f;
    static constexpr float TRAY_Y = 420.0f;

    CoreScene() : dir(ScratchDir()), backend(dir, QuietOptions()), runtime(backend) {
        runtime.Scenes().RegisterScene(0, [](E::Scene&) {}, "Game");
        runtime.Scenes().LoadScene(0);
        // The stores load in their start step, before anything reads them.
        E::GameObject* stores = E::GameObject::Create("Stores");
        profile = stores->AddComponent<UserDataManager>();
        profile->SetPersistentDataPath(dir);
        saved = stores->AddComponent<SaveGameManager>();
        saved->SetPersistentDataPath(dir);
        Frames(1);
    }

    // The profile at `tutorialStep`, managers with the given band, then the board and the tray.
    // A test may change the stored game or the profile before calling it.
    void Build(Difficulty band = TestBand(), const RotateBtnBuilder& makeRotateBtn = {}) {
        profile->SetTutStep(tutorialStep);
        E::GameObject* managers = E::GameObject::Create("Managers");
        managers->SetActive(false);
        wiring = &AddGameWiring(managers);
        const SessionLinksPtr& links = wiring->links;
        tutorial = managers->AddComponent<TutorialInGame>();
        links->lesson = tutorial;
        managers->AddComponent<AnalyticManager>();
        if (withThemes) themes = AddThemeManager(managers, LoadSessionContent());
        links->looks = themes;
        if (tuneRemote) tuneRemote(*managers->AddComponent<RemoteConfigManager>());
        state = managers->AddComponent<InGameState>(links);
        links->match = state;
        ConnectMatchEnd(*wiring, *state);
        score = managers->AddComponent<ScoreManager>(links);
        links->score = score;
        score->easyDifficultiesData = {band};
        score->normalDifficultiesData = {band};
        managers->SetActive(true);

        BoardContent boardContent = LoadBoardContent();
        if (tuneBoard) tuneBoard(boardContent);
        const PiecesContent piecesContent = LoadPiecesContent();
        E::GameObject* root = E::GameObject::Create("GameRoot");
        board = BuildHolderBar(root, boardContent, {540, BOARD_TOP}, links);
        tray = BuildCreateGroupZone(root, boardContent, piecesContent, {540, TRAY_Y}, links, makeRotateBtn);
        ConnectMatchStart(*wiring, *tray);
        Frames(30);  // start steps and the pieces' appear animation
    }

    // The effect layer, with arrivals counted here: landing glimmets raise the shown score,
    // stars are tallied. No theme is loaded, so creatures have no look and no glimmet flies.
    void BuildEffects() {
        E::GameObject* ui = E::GameObject::Create("Effects");
        E::GameObject* box = E::GameObject::Create("StarBox", ui);
        box->transform()->anchoredPosition = {900, 1850};
        EffectDestinations to;
        to.starBox = box->transform();
        to.scoreDisplay = box->transform();
        to.rotateCounter = box->transform();
        EffectManager* effects = BuildEffectManager(ui, to);
        LinkEffects(*wiring, *effects);
        ConnectArrivals(*wiring, *effects, score, nullptr, state);
        // Stars are tallied here instead of filling a star box.
        wiring->connections.push_back(effects->onStarArrived.Connect([this](int stars) { starsArrived += stars; }));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }

    GroupTiles& Slot(int i) { return *tray->groupTilesInfo.at(static_cast<std::size_t>(i)); }

    // Puts these pieces in the tray (as the tutorial does) and lets them appear.
    void SetTray(const std::vector<IntGrid>& pieces) {
        tray->CreateGroup(pieces);
        Frames(30);
    }

    E::Vector2 AimFor(int row, int col) const { return BoardAim::AimFor(*board, row, col); }
    static E::Vector2 TopLeftOf(GroupTiles& piece) { return BoardAim::TopLeftOf(piece); }

    static E::Vector2 ToScreen(E::Vector2 world) { return {world.x, SCREEN_H - world.y}; }

    void Press(GroupTiles& piece) {
        const E::Vector3 at = piece.parentGroup->transform()->Position();
        pointer = {at.x, at.y};
        const E::Vector2 s = ToScreen(pointer);
        backend.InjectPointerDown(s.x, s.y);
        Frames(1);
    }
    // Moves the finger so the lifted piece aims at (row, col); stays pressed.
    void MoveTo(GroupTiles& piece, int row, int col) { MoveBy(AimFor(row, col) - TopLeftOf(piece)); }
    void MoveBy(E::Vector2 delta) {
        // Two steps, so the first one passes the drag threshold on its own.
        for (int step = 0; step < 2; ++step) {
            pointer += delta * 0.5f;
            const E::Vector2 s = ToScreen(pointer);
            backend.InjectPointerMove(s.x, s.y);
            Frames(1);
        }
    }
    void Release() {
        const E::Vector2 s = ToScreen(pointer);
        backend.InjectPointerUp(s.x, s.y);
        Frames(1);
    }
    void DragTo(GroupTiles& piece, int row, int col) {
        Press(piece);
        MoveTo(piece, row, col);
        Release();
    }

    bool TileShown(int row, int col) const {
        return board->holdersDataCom.At(row, col)->canvasGroupTile->alpha > 0.5f;
    }
    int LitCount() const {
        int n = 0;
        for (int r = 0; r < board->rowNumber; ++r)
            for (int c = 0; c < board->colNumber; ++c) n += board->holdersDataCom.Get(r, c)->IsLit();
        return n;
    }

    std::string dir;
    E::HeadlessBackend backend;
    E::Runtime runtime;
    UserDataManager* profile = nullptr;
    SaveGameManager* saved = nullptr;
    GameWiring* wiring = nullptr;
    TutorialInGame* tutorial = nullptr;
    InGameState* state = nullptr;
    ScoreManager* score = nullptr;
    HolderBar* board = nullptr;
    CreateGroupZone* tray = nullptr;
    E::Vector2 pointer;
    int starsArrived = 0;
    bool withThemes = false;  // set before Build: the authored themes give tiles their looks
    int tutorialStep = TutorialInGame::LAST_STEP;  // set before Build: the profile's tutorial step
    // Set before Build: changes to the authored board (its shape, say).
    std::function<void(BoardContent&)> tuneBoard;
    // Set before Build: remote values (fetched ones, as the game reads them); none by default.
    std::function<void(RemoteConfigManager&)> tuneRemote;
    ThemeManager* themes = nullptr;
};

}  // namespace CoreTests
