// The game in a browser page: the splash, then the game, on the web backend. The page
// (web/app.js) starts it once the data directory is read and the files are in, with the
// page's query as options (?tutorial-step=N, ?remote-config=URL). The loop is the browser's:
// one frame per animation frame, drawn only when its picture differs from the one on screen (the
// canvas keeps showing the last frame drawn).
//
// window.quillory reads the running game through three calls: quillory_state (the
// simulator's state JSON), quillory_aim (where to press a tray piece and how far
// to move it to land on a board cell) and quillory_objects (what a click reaches, and where),
// so a test can play with real pointer events. quillory_frame_stats tells a benchmark what the
// frames cost.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "data/SaveGameManager.h"
#include "session/rules/ReplayCode.h"
#include "data/UserDataManager.h"
#include "game/CommandLine.h"
#include "game/DriverReadings.h"
#include "game/GameApp.h"
#include "game/ObjectPaths.h"
#include "platform/engine/Device.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebVibrator.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "sound/VibrationAndroid.h"
#include "ui/popups/PopupManager.h"

namespace {
using namespace Brackle::Engine;
using namespace Brackle::Quillory::Main;
using nlohmann::json;

std::unique_ptr<WebBackend> backend;
std::unique_ptr<GameApp> app;
std::string answer;  // what the last call handed to the page
std::uint64_t ticks = 0;
double tickMs = 0, lastTickMs = 0;  // the game's own time in its frames, in all and the last

void Frame() {
    try {
        ++ticks;
        const double start = emscripten_get_now();
        app->Runtime().Tick();
        lastTickMs = emscripten_get_now() - start;
        tickMs += lastTickMs;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillory: %s\n", e.what());
        emscripten_cancel_main_loop();
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quillory_state() {
    json s = GameStateJson(app ? app->Runtime().Scenes().ActiveSceneIndex() : -1);
    // And what a driver of the page needs besides: a drag still running, the canvas's size.
    const InGameState* game = Alive<InGameState>();
    s["dragging"] = game ? (game->IsDrag() || game->IsEndDrag()) : false;
    s["screen"] = json{{"width", Screen::width}, {"height", Screen::height}};
    answer = s.dump();
    return answer.c_str();
}

// In canvas pixels, y down: "grip" is a tile of the piece in `slot`, "delta" the move that puts
// the piece's top-left cell on board cell (row, col) from where the piece is now.
EMSCRIPTEN_KEEPALIVE const char* quillory_aim(int slot, int row, int col) {
    json a = nullptr;
    CreateGroupZone* zone = Alive<CreateGroupZone>();
    HolderBar* board = Alive<HolderBar>();
    if (zone && board && slot >= 0 && slot < static_cast<int>(zone->GroupTilesInfo().size())) {
        const GroupTiles* piece = zone->GroupTilesInfo()[static_cast<std::size_t>(slot)];
        const auto& tiles = piece->TileArrDataCom();
        const SingleTile* grip = nullptr;
        for (int r = 0; r < tiles.Rows() && !grip; ++r)
            for (int k = 0; k < tiles.Cols() && !grip; ++k)
                if (piece->TileArrDataInt().Get(r, k) != 0 && tiles.Get(r, k)) grip = tiles.Get(r, k);
        if (grip) {
            const Vector2 at = ScreenCentre(*grip->gameObject());
            const Vector3 now = PieceTopLeftWorld(*piece);
            const Vector3 goal = board->CellTopLeftWorld(row, col);
            a = json{{"grip", {at.x, at.y}}, {"delta", {goal.x - now.x, -(goal.y - now.y)}}};
        }
    }
    answer = a.dump();
    return answer.c_str();
}

// What a click can reach now: each object's path and its centre in canvas pixels, y down.
// The page is going away (closed, reloaded, navigated from): no frame may follow, so the pause
// path runs now, as a phone pauses an app before it ends it. A page kept for the back button
// resumes through its visibility change as after any other hide.
EMSCRIPTEN_KEEPALIVE void quillory_page_hide() {
    if (app) app->Runtime().SendApplicationPause(true);
}

EMSCRIPTEN_KEEPALIVE const char* quillory_objects() {
    json list = json::array();
    if (app)
        for (const std::string& path : ClickableObjectPaths(app->Runtime()))
            if (GameObject* g = FindObjectByPath(path)) {
                const Vector2 at = ScreenCentre(*g);
                list.push_back(json{{"path", path}, {"at", {at.x, at.y}}});
            }
    answer = list.dump();
    return answer.c_str();
}

// Totals since the start: frames run, frames drawn (and of them drawn whole), WebGL draw calls,
// vertex uploads, vertices, canvas pixels cleared, draws of a texture that drew nothing, texts
// rendered, pictures rasterised and the milliseconds the game's frames took; and the last
// frame's milliseconds.
EMSCRIPTEN_KEEPALIVE const char* quillory_frame_stats() {
    json s = nullptr;
    if (backend) {
        const WebRenderer& r = backend->Renderer();
        const WebRenderer::FrameStats& t = r.TotalStats();
        s = json{{"ticks", ticks}, {"frames", t.frames}, {"wholeFrames", t.wholeFrames}, {"drawCalls", t.drawCalls},
                 {"uploads", t.uploads}, {"vertices", t.vertices}, {"pixels", t.pixelsCleared}, {"missed", t.missed},
                 {"texts", r.TextRenders()}, {"rasters", r.PictureRasterisations()}, {"tickMs", tickMs},
                 {"lastTickMs", lastTickMs}};
    }
    answer = s.dump();
    return answer.c_str();
}

// Turns the renderer's check of frames drawn in damaged boxes on or off (a test's; slow), and
// tells what it found so far.
EMSCRIPTEN_KEEPALIVE const char* quillory_check_partial_frames(int on) {
    json s = nullptr;
    if (backend) {
        WebRenderer& r = backend->Renderer();
        if (on >= 0) r.CheckPartialFrames(on != 0);
        const WebRenderer::PartialCheck& c = r.PartialFrameCheck();
        s = json{{"frames", c.frames}, {"differingPixels", c.differingPixels}, {"worstFramePixels", c.worstFramePixels},
                 {"first", {c.firstX, c.firstY}}, {"canvas", {r.BackingWidth(), r.BackingHeight()}},
                 {"layout", {r.Width(), r.Height()}}};
    }
    answer = s.dump();
    return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    GameOptions options;
    options.dataDir = WebBackend::DATA_DIRECTORY;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        int step = 0;
        if (key == "--tutorial-step" && ParseTutorialStep(value, step)) options.tutorialStep = step;
        else if (key == "--remote-config" && IsRemoteConfigUrl(value)) options.remoteConfig = value;
        else if (int mb = 0; key == "--memory" && ParseMemoryMB(value, mb)) UseDeviceMemory(mb);
        else if (key == "--replay" && value.size() <= Brackle::Quillory::Main::MAX_REPLAY_CODE_LENGTH) options.replayCode = value;
        else std::fprintf(stderr, "quillory: ignored option %s\n", key.c_str());
    }
    try {
        Application::platform = RuntimePlatform::Android;
        // The phone's own vibrator and a new tab for links, through the page.
        static WebVibrator vibrator;
        VibrationAndroid::SetVibrator(&vibrator);
        Application::urlHandler = OpenUrlInNewTab;
        backend = std::make_unique<WebBackend>();
        app = std::make_unique<GameApp>(*backend, options);
        app->Runtime().skipUnchangedFrames = true;
        app->Start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillory: %s\n", e.what());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
