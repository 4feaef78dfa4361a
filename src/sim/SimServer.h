#pragma once
// The headless simulator: the real game on the headless backend, driven by one JSON command
// per line, answering one JSON line per command ({"ok":true,...} or {"ok":false,"error":...}).
// The app is a thin loop around Handle, so tests drive the same server in-process.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameApp.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/Clock.h"
#include "platform/headless/HeadlessBackend.h"

namespace Brackle::Quillory::Main {

struct SimOptions {
    std::string dataDir;                // required
    std::optional<std::uint64_t> seed;  // seeds Brackle::Engine::Random
    int width = 1080, height = 1920;
    float dpi = 420.0f;
    std::string remoteConfig;           // a JSON file; empty: built-in values
    bool noNetwork = false;
    std::string analyticsCollector;     // http(s) address the events are also posted to
    std::optional<std::int64_t> time;   // wall clock start (Unix seconds); empty: the system's now
    std::string assetsRoot;
    std::string adNetworkSettings;      // the test ad network's settings file; empty: the default
    std::optional<int> tutorialStep;    // the profile's tutorial step at launch; empty: as stored
    std::string timeZone;               // the local zone the reminders use; empty: the process's
    bool devtools = false;              // the admin panel (F12) and the bug-report form
    // The device the ad checks read; empty: this machine's.
    std::optional<int> memoryMB;
    std::optional<std::string> operatingSystem;
    // Every frame rasterised, as on the desktop, instead of only the screenshots' (not a
    // command-line option: for the benchmarks and tests of the drawing path).
    bool rasterise = false;
    bool preparePictures = true;  // GameOptions::preparePictures
};

// Parses the simulator's command line; false with `error` set on a bad one. `help` is set for
// --help.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, bool& help, std::string& error);
extern const char* const SIM_HELP;

class SimServer {
public:
    static constexpr double FRAME_STEP = 1.0 / 60.0;

    // Builds the game and starts it at the splash. Throws std::runtime_error when the
    // headless screen cannot be made.
    explicit SimServer(SimOptions options);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // One command line in, one answer line out (no trailing newline).
    std::string Handle(std::string_view line);
    nlohmann::json HandleJson(const nlohmann::json& command);
    bool QuitRequested() const { return quit; }

    // The game state the "state" command answers.
    nlohmann::json State() const;

    Brackle::Engine::HeadlessBackend& Backend() { return *backend; }
    Brackle::Engine::Runtime& Runtime() { return app->Runtime(); }
    GameApp& App() { return *app; }

    // One frame of 1/60 s; the wall clock follows the virtual clock.
    void Step();

private:
    nlohmann::json Advance(const nlohmann::json& c);
    nlohmann::json Until(const nlohmann::json& c);
    nlohmann::json Drop(const nlohmann::json& c);
    nlohmann::json Rotate(const nlohmann::json& c);
    nlohmann::json Drag(const nlohmann::json& c);
    nlohmann::json Click(const nlohmann::json& c);
    nlohmann::json Objects();
    nlohmann::json Back();
    nlohmann::json Pause(const nlohmann::json& c);
    nlohmann::json Resume();
    nlohmann::json Screenshot(const nlohmann::json& c);
    nlohmann::json Log();
    nlohmann::json Events();
    nlohmann::json Notifications();
    nlohmann::json Key(const nlohmann::json& c);
    nlohmann::json Setup(const nlohmann::json& c);
    nlohmann::json Ads(const nlohmann::json& c);
    nlohmann::json Replay(const nlohmann::json& c);
    nlohmann::json Daily();
    // Runs frames until a freshly loaded game screen has dealt its tray; false after 10 s.
    bool WaitForGameScreen();
    void ClickAt(Brackle::Engine::Vector2 screen);
    // Runs frames until a press at `screen` reaches `target`'s handler; false after 3 s.
    template <class Handler>
    bool WaitUntilPressReaches(Brackle::Engine::Vector2 screen, const Brackle::Engine::GameObject& target);
    void SyncClock();

    SimOptions options;
    // An answer promises that its writes survive a killed simulator, which the kernel's copy
    // and the rename already keep; waiting for the disk on every answer bought nothing more.
    // Installed for the server's whole life (made first, gone last); servers alive at the same
    // time share it, and the last one gone puts back what was there before the first.
    struct UnflushedFiles {
        UnflushedFiles();
        ~UnflushedFiles();
        UnflushedFiles(const UnflushedFiles&) = delete;
        UnflushedFiles& operator=(const UnflushedFiles&) = delete;
    };
    UnflushedFiles files;
    Brackle::Engine::ManualWallClock clock;
    std::int64_t clockStart = 0;
    std::int64_t pausedSeconds = 0;  // wall time added by pauses
    bool inBackground = false;       // a pause that waits for "resume"
    std::unique_ptr<Brackle::Engine::HeadlessBackend> backend;
    std::unique_ptr<GameApp> app;
    int logListener = 0;
    struct LogBuffer;
    std::shared_ptr<LogBuffer> logBuffer;
    // Analytics and attribution events since the last "events" command, as their lines hold them.
    std::vector<nlohmann::json> recentEvents;
    bool quit = false;
};

}  // namespace Brackle::Quillory::Main
