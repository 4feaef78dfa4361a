// The desktop game: the splash, then the game, in an SDL window (mouse or touch). With
// --headless it runs a number of frames on the headless backend and can save the last one.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/CommandLine.h"
#include "game/GameApp.h"
#include "platform/engine/Device.h"
#include "platform/engine/FileOps.h"
#include "session/rules/ReplayCode.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

namespace {
using namespace Brackle::Engine;
using Brackle::Quillory::Main::GameApp;
using Brackle::Quillory::Main::GameOptions;
using Brackle::Quillory::Main::DecodeReplayCode;
using Brackle::Quillory::Main::MAX_REPLAY_CODE_LENGTH;
using Brackle::Quillory::Main::ReplayCodeFromText;
using Brackle::Quillory::Main::ReplayDecoded;

// The game part is handed to GameApp as it is; the rest is used by main to choose and set up the
// backend and to run the frames. The defaults are repeated by hand in the help text.
struct Options {
    GameOptions game;
    int windowWidth = 450, windowHeight = 800;
    bool headless = false;
    // Counts only with --headless; a windowed game runs until it quits.
    int frames = 300;
    std::string screenshot;
    std::string frameTimes;
    SdlBackend::Options::Renderer renderer = SdlBackend::Options::Renderer::Auto;
};

const char* HELP =
    "Usage: quillory [options]\n"
    "  --data-dir DIR             where the profile and the unfinished game are kept\n"
    "  --remote-config FILE|URL   remote values from a JSON file or an http(s) address\n"
    "                             (default: the built-in values)\n"
    "  --analytics-collector URL  also post analytics and attribution events to this http(s)\n"
    "                             address (they always go to analytics.jsonl and\n"
    "                             attribution.jsonl in the data directory)\n"
    "  --window WxH               window size in pixels (default 450x800)\n"
    "  --renderer auto|gpu|software  how the window is drawn (default auto: SDL's software\n"
    "                             renderer where no graphics device is present, else the GPU)\n"
    "  --assets DIR               authored assets directory\n"
    "  --ad-network FILE          the test ad network's settings (default: ad_network.json of the\n"
    "                             data directory, else the built-in one)\n"
    "  --tutorial-step N          start with the profile at tutorial step N (0-31; 31: finished)\n"
    "  --replay CODE|FILE         play a replay code (or the code or link in FILE) back on the\n"
    "                             game screen: pause, step and 1x/2x/4x on the bar at the bottom\n"
    "  --devtools                 developer tools: F12 opens the admin panel (state, bug report,\n"
    "                             log); a shared bug report goes to DATA-DIR/bug-reports/\n"
    "  --headless                 run without a window\n"
    "  --frames N                 frames to run with --headless (default 300; the splash takes 180)\n"
    "  --screenshot FILE          save the last headless frame as a PNG\n"
    "  --frame-times FILE         write how long each drawn frame took (milliseconds, one a line)\n"
    "                             to FILE at quit, for scripts/bench-desktop.sh\n"
    "  --help                     show this text\n";

// Prints the reason itself before returning false, so main only has to exit. --help just sets its
// flag and parsing goes on, so a bad option after it is still an error.
bool Parse(int argc, char** argv, Options& o, bool& help) {
    using Brackle::Quillory::Main::ParseSize;
    using Brackle::Quillory::Main::ParseTutorialStep;
    using Brackle::Quillory::Main::ParseWholeNumber;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference, so fetching a value also steps the loop over it. Options whose
        // text is not checked here let it write straight into their field; the others go through v
        // first.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--devtools") {
            o.game.devtools = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--frame-times") {
            if (!value(o.frameTimes)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.game.dataDir)) return false;
        } else if (a == "--remote-config") {
            if (!value(o.game.remoteConfig)) return false;
        } else if (a == "--analytics-collector") {
            if (!value(o.game.analyticsCollector)) return false;
        } else if (a == "--assets") {
            if (!value(o.game.assetsRoot)) return false;
        } else if (a == "--ad-network") {
            if (!value(o.game.adNetworkSettings)) return false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                std::fprintf(stderr, "--window needs WxH, e.g. 450x800\n");
                return false;
            }
        } else if (a == "--renderer") {
            if (!value(v)) return false;
            using R = SdlBackend::Options::Renderer;
            if (v == "auto") o.renderer = R::Auto;
            else if (v == "gpu") o.renderer = R::Gpu;
            else if (v == "software") o.renderer = R::Software;
            else {
                std::fprintf(stderr, "--renderer needs auto, gpu or software\n");
                return false;
            }
        } else if (a == "--tutorial-step") {
            if (!value(v)) return false;
            int step = 0;
            if (!ParseTutorialStep(v, step)) {
                std::fprintf(stderr, "--tutorial-step needs a whole number from 0 to 31\n");
                return false;
            }
            o.game.tutorialStep = step;
        } else if (a == "--replay") {
            if (!value(v)) return false;
            // A file's text (a saved code or a shared link), else the argument itself.
            if (const auto bytes = Brackle::Engine::FileOps::Get().ReadAll(v); bytes && bytes->size() <= MAX_REPLAY_CODE_LENGTH + 4096)
                v.assign(bytes->begin(), bytes->end());
            const ReplayDecoded d = DecodeReplayCode(v, {});
            // No second argument is available yet at this point, so a refusal that mentions the
            // difficulty bands is not treated as final and the code is passed on. The test goes by
            // the words of the message: if the decoder's wording changed, such codes would be
            // refused here.
            if (!d.record && d.error.find("difficulty bands") == std::string::npos) {
                std::fprintf(stderr, "--replay: %s\n", d.error.c_str());
                return false;
            }
            // Keeps only the code, so the game does not have to deal with the rest of a link or of
            // a file's text.
            o.game.replayCode = std::string(ReplayCodeFromText(v));
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long long n = 0;
            // The upper bound also keeps the cast to int below within range.
            if (!ParseWholeNumber(v, 1, 10'000'000, n)) {
                std::fprintf(stderr, "--frames needs a positive whole number\n");
                return false;
            }
            o.frames = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "unknown option %s\n%s", a.c_str(), HELP);
            return false;
        }
    }
    return true;
}
}  // namespace

// Sets up one of two backends and runs the same GameApp on it. Returns 2 for a bad command line, 1
// for an exception or a screenshot that cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (!Parse(argc, argv, o, help)) return 2;
    if (help) {
        std::fputs(HELP, stdout);
        return 0;
    }
    // Remembers a failed screenshot without leaving early, so the app is still closed in the
    // normal way before the status is returned.
    int status = 0;
    try {
        SystemInfo::DetectHost();
        // Declared outside the block that holds the app, because the app works on a reference to
        // it: the app must be destroyed first.
        std::unique_ptr<IBackend> backend;
        if (o.headless) {
            // Without --data-dir a headless run uses a fixed directory under the system's
            // temporary one, not the player's own. The path is the same each time, so a run can
            // find what an earlier one left there; a test that needs a fresh profile should name
            // its own directory.
            if (o.game.dataDir.empty())
                o.game.dataDir = (std::filesystem::temp_directory_path() / "quillory-headless").string();
            HeadlessBackend::Options ho;
            ho.renderFrames = false;  // rasterised only for the screenshot
            backend = std::make_unique<HeadlessBackend>(o.game.dataDir, ho);
        } else {
            // Reminders also reach the desktop's notifications where it has them.
            o.game.desktopReminders = true;
            SdlBackend::Options so;
            so.dataDirectory = o.game.dataDir;
            so.windowWidth = o.windowWidth;
            so.windowHeight = o.windowHeight;
            so.renderer = o.renderer;
            backend = std::make_unique<SdlBackend>(so);
            // Links (privacy, terms, more games, the store) open in the desktop's browser.
            Application::urlHandler = [](const std::string& url) { SdlBackend::OpenUrl(url); };
        }
        {
            // The block ends the app's life before KillAll below runs, while the backend still
            // exists.
            GameApp app(*backend, o.game);
            app.Start();
            if (o.headless) {
                // Frames on the virtual clock: the remote fetch is waited for as in the simulator.
                for (int i = 0; i < o.frames && !app.Runtime().QuitRequested(); ++i) app.TickVirtualFrame();
                // Reached after the last frame, or earlier if the game asked to quit; frames are
                // not drawn along the way, so this is where the picture is made.
                if (!o.screenshot.empty() && !backend->Renderer().SaveScreenshot(o.screenshot)) {
                    std::fprintf(stderr, "cannot write %s\n", o.screenshot.c_str());
                    status = 1;
                }
            } else {
                // Closing the window is a quit: the stores finish their writes on the way out.
                // Unchanged frames are not drawn again, so an idle window leaves the CPU alone.
                app.Runtime().skipUnchangedFrames = true;
                std::vector<float> drawnMs;
                if (!o.frameTimes.empty()) {
                    // Room for 4194304 values, 16 MiB of floats; at 60 drawn frames a second that
                    // lasts about 19 hours.
                    drawnMs.reserve(std::size_t{1} << 22);  // hours of frames, so the loop never allocates
                    app.Runtime().onFrameTimed = [&drawnMs](double seconds, bool drawn) {
                        // Skipped frames are left out, as they would pull the figures down. Once
                        // the reserved room is full, further times are dropped, because growing
                        // the vector would copy it in the middle of a measured run. Seconds become
                        // milliseconds: 0.0167 is stored as 16.7.
                        if (drawn && drawnMs.size() < drawnMs.capacity()) drawnMs.push_back(static_cast<float>(seconds * 1000.0));
                    };
                }
                // Does not return until the game quits, so the times are written afterwards and
                // the file access does not disturb the measurement.
                app.Runtime().Run();
                // The callback holds a reference to drawnMs, which goes out of scope before the
                // app does. Clearing it makes sure that nothing during the app's shutdown can call
                // into a vector that is gone.
                app.Runtime().onFrameTimed = nullptr;
                if (!o.frameTimes.empty()) {
                    if (FILE* f = std::fopen(o.frameTimes.c_str(), "w")) {
                        for (float ms : drawnMs) std::fprintf(f, "%.3f\n", static_cast<double>(ms));
                        std::fclose(f);
                    } else {
                        // Only reported: unlike a failed screenshot, this leaves the exit status
                        // as it was.
                        std::fprintf(stderr, "cannot write %s\n", o.frameTimes.c_str());
                    }
                }
            }
        }
        // The tween manager is shared by the whole process and outlives the app, so what is left
        // in it is cleared here, before the backend goes away.
        TweenManager::Shared().KillAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillory: %s\n", e.what());
        return 1;
    }
    return status;
}
