/*
 * Runs the game without a window and lets another program drive it with JSON commands, one line in
 * and one line out. ParseSimOptions fills the options; the constructor puts the clock, device
 * facts and log listener in place and then starts the game on a headless backend. Handle parses a
 * line, HandleJson picks the command's method, and the answer goes back as text. Virtual time
 * moves only in Step, so a command that needs the game to react injects input and then runs
 * frames. The wall clock follows those frames plus the seconds given to Pause, and inBackground
 * decides which commands are let through.
 */
#include "sim/SimServer.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <mutex>
#include <stdexcept>

#include "ads/framework/AdDevice.h"
#include "ads/policy/AdManager.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "core/rules/BoardLayout.h"
#include "data/MatchRecorder.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "game/CommandLine.h"
#include "game/DriverReadings.h"
#include "game/MatchModes.h"
#include "game/ReplayPlayer.h"
#include "game/ObjectPaths.h"
#include "platform/engine/Device.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/LocalTimeZone.h"
#include "platform/engine/Log.h"
#include "platform/engine/Threads.h"
#include "platform/engine/tween/TweenManager.h"
#include "session/InGameState.h"
#include "session/RotateBtn.h"
#include "session/ScoreManager.h"
#include "session/rules/DailyRules.h"
#include "session/rules/ReplayCode.h"
#include "session/StarBoxManager.h"
#include "tutorial/TutorialInGame.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using nlohmann::json;

// The ranges and limits named here are written out again in ParseSimOptions and its error texts,
// for example 0-31 for the tutorial step. A change to one needs the same change in the other.
const char* const SIM_HELP =
    "Usage: quillory-sim --data-dir DIR [options]\n"
    "The game on a headless screen, driven by one JSON command per line on standard input;\n"
    "one JSON answer per line on standard output.\n"
    "  --data-dir DIR        persistent data directory (required)\n"
    "  --seed N              seed of the random source\n"
    "  --screen WxH          screen size in pixels (default 1080x1920)\n"
    "  --dpi D               screen density (default 420)\n"
    "  --remote-config FILE  remote values from a JSON file\n"
    "  --no-network          no network: built-in values only\n"
    "  --analytics-collector URL  also post analytics and attribution events to this http(s)\n"
    "                        address (they always go to analytics.jsonl and attribution.jsonl,\n"
    "                        which are the outbox: sent from, and kept across quits until the\n"
    "                        collector takes them; see the README for the protocol);\n"
    "                        not with --no-network\n"
    "  --time UNIX           the wall clock starts here and moves with the virtual clock\n"
    "  --assets DIR          authored assets directory\n"
    "  --ad-network FILE     the test ad network's settings (default: ad_network.json of the data\n"
    "                        directory, else the built-in one)\n"
    "  --tutorial-step N     start with the profile at tutorial step N (0-31; 31: finished)\n"
    "  --memory MB           the device's memory, which the ad checks read; its memory probe\n"
    "                        reports a quarter of it as left (below about 1000: a weak device;\n"
    "                        default: this machine's, without a probe)\n"
    "  --os TEXT             the device's system description that the ad checks read, e.g.\n"
    "                        \"Android OS 9 / API-28\" (default: this machine's)\n"
    "  --tz ZONE             local time zone of the reminders (e.g. Europe/Berlin, UTC)\n"
    "  --devtools            the developer tools: F12 opens the admin panel\n"
    "  --help                show this text\n"
    "Commands: advance, until, state, drop, drag ({\"cmd\":\"drag\",\"from\":[X,Y],\"to\":[X,Y]}: a\n"
    "finger pressed at one screen point, moved to the other and lifted, as a player drags), rotate,\n"
    "click, objects, back, pause\n"
    "({\"cmd\":\"pause\",\"seconds\":S,\"resume\":false}: the game stays in the background, the wall\n"
    "clock S seconds on, and nothing plays until {\"cmd\":\"resume\"}), resume, screenshot, log,\n"
    "events (the analytics and attribution events since the last call, in order, each\n"
    "{\"service\",\"name\",\"params\":[[name,value],...],\"id\",\"time\"} as in its line of the event\n"
    "files: id 32 hex digits naming the event alone, time the client's Unix milliseconds), quit,\n"
    "setup, notifications,\n"
    "key, ads ({\"cmd\":\"ads\",\"fill\":F,\"loadDelay\":S,\"error\":TEXT}: the test ad network's\n"
    "fill rate 0..1, load delay in seconds and no-fill error text from now on; each is optional),\n"
    "replay ({\"cmd\":\"replay\",\"code\":CODE}: plays a replay code on the game screen; a code\n"
    "it refuses answers ok:false with the reason), daily (starts the day's deal of the wall clock's\n"
    "UTC date; state.daily tells of it; state.replay holds the game's code from its game over on).\n"
    "Every other line gets {\"ok\":false,\"error\":...} and the simulator goes on;\n"
    "blank lines are skipped without an answer.\n";

// Reads the arguments once from left to right and stops at the first bad one with `error` set; `o`
// may then be partly filled. A repeated option overwrites the earlier value. --help does not end
// the loop, so a bad option after it is still reported.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& o, bool& help, std::string& error) {
    help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read the
        // value as an option of its own. The value is taken as it stands, even if it begins with
        // dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsRoot)) return false;
        } else if (a == "--ad-network") {
            if (!value(o.adNetworkSettings)) return false;
        } else if (a == "--no-network") {
            o.noNetwork = true;
        } else if (a == "--analytics-collector") {
            if (!value(o.analyticsCollector)) return false;
        } else if (a == "--devtools") {
            o.devtools = true;
        } else if (a == "--tz") {
            if (!value(v)) return false;
            // The zone is tested here so a mistyped name ends as an option error. The constructor
            // throws for a zone it cannot use, which also covers options that were not filled by
            // this function.
            if (!LocalTimeZone::IsInstalledZone(v)) {
                error = "--tz needs an installed time zone such as Europe/Berlin or UTC";
                return false;
            }
            o.timeZone = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The number is parsed as signed, so the upper bound is INT64_MAX and not the full
            // unsigned range. With the lower bound of 0 the cast below keeps the value.
            if (!ParseWholeNumber(v, 0, INT64_MAX, n)) {
                error = "--seed needs a whole number of 0 or more";
                return false;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--screen") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--screen needs WxH, e.g. 1080x1920";
                return false;
            }
        } else if (a == "--dpi") {
            if (!value(v)) return false;
            char* end = nullptr;
            const float d = std::strtof(v.c_str(), &end);
            // `*end` catches text after the number, as in "420x". An empty string parses as 0 and
            // fails d <= 0, and "inf" or "nan", which strtof accepts, fail isfinite.
            if (!end || *end || !std::isfinite(d) || d <= 0 || d > 10000) {
                error = "--dpi needs a positive number";
                return false;
            }
            o.dpi = d;
        } else if (a == "--time") {
            if (!value(v)) return false;
            if (!ParseWholeNumber(v, 0, INT32_MAX, n)) {
                error = "--time needs Unix seconds between 0 and 2147483647";
                return false;
            }
            o.time = n;
        } else if (a == "--memory") {
            if (!value(v)) return false;
            int mb = 0;
            if (!ParseMemoryMB(v, mb)) {
                error = "--memory needs a whole number of megabytes from 1 to 16777216";
                return false;
            }
            o.memoryMB = mb;
        } else if (a == "--os") {
            if (!value(v)) return false;
            if (v.empty() || v.size() > 200) {
                error = "--os needs a text of 1 to 200 characters";
                return false;
            }
            o.operatingSystem = v;
        } else if (a == "--tutorial-step") {
            if (!value(v)) return false;
            int step = 0;
            if (!ParseTutorialStep(v, step)) {
                error = "--tutorial-step needs a whole number from 0 to 31";
                return false;
            }
            o.tutorialStep = step;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Checked after the loop, so the options may come in whatever order, and a lone --help passes
    // without a data directory.
    if (!help && o.dataDir.empty()) {
        error = "--data-dir is required";
        return false;
    }
    return true;
}

// Log lines wait here between the listener that adds them and Log(), which takes them out. The
// mutex covers both sides.
struct SimServer::LogBuffer {
    std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

json Ok() { return json{{"ok", true}}; }
json Fail(const std::string& error) { return json{{"ok", false}, {"error", error}}; }

// A whole number as a 64-bit signed value; none for any other kind, and for one beyond 64 bits
// signed (which the parser keeps unsigned and a plain read would wrap to a negative number).
std::optional<long long> WholeNumber(const json& v) {
    // is_number_integer is also true for the parser's unsigned kind, which is why the next line
    // looks at that kind separately. 3.0 is parsed as a floating-point number and gives none.
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return v.get<long long>();
}

// A rectangular grid of whole numbers; throws std::invalid_argument otherwise.
IntGrid GridFromJson(const json& j, const char* what) {
    if (!j.is_array()) throw std::invalid_argument(std::string(what) + " must be an array of rows");
    const int rows = static_cast<int>(j.size());
    // An empty array is accepted as a grid without rows. Setup hands such a grid on for a tray
    // slot; as a board it fails the size comparison there.
    if (rows == 0) return IntGrid();
    if (!j[0].is_array()) throw std::invalid_argument(std::string(what) + " must be an array of rows");
    // The first row sets the width that the others must match: [[1,2],[3]] is refused at its
    // second row.
    const int cols = static_cast<int>(j[0].size());
    if (rows > 64 || cols > 64) throw std::invalid_argument(std::string(what) + " is too large");
    IntGrid g(rows, cols);
    for (int r = 0; r < rows; ++r) {
        const json& row = j[static_cast<std::size_t>(r)];
        if (!row.is_array() || static_cast<int>(row.size()) != cols)
            throw std::invalid_argument(std::string(what) + ": every row needs the same length");
        for (int c = 0; c < cols; ++c) {
            const json& v = row[static_cast<std::size_t>(c)];
            // Tested apart from WholeNumber so a wrong kind gets its own message. After this line
            // an empty result can only mean a value beyond 64 bits signed, which is reported as
            // out of range.
            if (!v.is_number_integer()) throw std::invalid_argument(std::string(what) + ": cells are whole numbers");
            const std::optional<long long> n = WholeNumber(v);
            // Cells are 0 for empty, positive for creature values and negative for obstacles, so
            // the lower bound has to stay below 0.
            if (!n || *n < -4 || *n > 99) throw std::invalid_argument(std::string(what) + ": cell value out of range");
            g.Set(r, c, static_cast<int>(*n));
        }
    }
    return g;
}

// The fallback stands in only for a missing key and is returned unchecked; a key that is present
// with null or a text throws. HandleJson turns the exception into an ok:false answer.
double NumberOr(const json& c, const char* key, double fallback) {
    auto it = c.find(key);
    if (it == c.end()) return fallback;
    if (!it->is_number()) throw std::invalid_argument(std::string(key) + " must be a number");
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0) throw std::invalid_argument(std::string(key) + " must be 0 or more");
    return v;
}

// For required arguments: a missing key throws as a wrong kind does. The range only keeps the cast
// to int within bounds. Negative numbers pass, so a caller that uses the result as an index must
// check it, as Drop and Rotate do with the slot.
int IntArg(const json& c, const char* key) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number_integer()) throw std::invalid_argument(std::string(key) + " must be a whole number");
    const std::optional<long long> v = WholeNumber(*it);
    if (!v || *v < -1000 || *v > 1000) throw std::invalid_argument(std::string(key) + " is out of range");
    return static_cast<int>(*v);
}

}  // namespace

namespace {
// File operations that skip the flush to disk, shared by the UnflushedFiles objects alive at one
// time. `users` counts those objects and `previous` is what was installed before the first of
// them.
struct UnflushedFileOps {
    Brackle::Engine::PosixFileOps ops{Brackle::Engine::PosixFileOps::Options{.flushToDisk = false}};
    Brackle::Engine::IFileOps* previous = nullptr;
    int users = 0;
};
UnflushedFileOps& Unflushed() {
    // Never destroyed: the writer's last jobs at exit may still reach it.
    static UnflushedFileOps* const shared = new UnflushedFileOps;
    return *shared;
}
}  // namespace

// Only the first of several overlapping objects swaps the file operations. If a second one did so
// too, it would store the unflushed operations as `previous` and the original would be lost. The
// count is a plain int, so creation and destruction must not run on two threads at once.
SimServer::UnflushedFiles::UnflushedFiles() {
    UnflushedFileOps& u = Unflushed();
    if (u.users++ > 0) return;
    u.previous = &Brackle::Engine::FileOps::Get();
    Brackle::Engine::FileOps::Set(&u.ops);
}

// The last object out restores the earlier operations: with two alive, the first destructor only
// lowers the count from 2 to 1. The wait comes before the swap, so that queued records are still
// written through the unflushed operations; it gives up after five seconds.
SimServer::UnflushedFiles::~UnflushedFiles() {
    UnflushedFileOps& u = Unflushed();
    if (--u.users > 0) return;
    // The writer may still hold a record the game queued on its way out.
    Brackle::Engine::SerialWorker::Shared().WaitIdle(std::chrono::seconds(5));
    Brackle::Engine::FileOps::Set(u.previous);
}

// The random source, device facts, clock and time zone are process-wide and are set before GameApp
// is made, so the game finds them in place when it starts. Throws when the time zone cannot be
// used. Two servers alive at once would share these settings.
SimServer::SimServer(SimOptions opts) : options(std::move(opts)), logBuffer(std::make_shared<LogBuffer>()) {
    if (options.seed) Random::Seed(*options.seed);
    // Without a memory option the memory left is cleared, so a figure set earlier in the same
    // process does not carry over into this run.
    if (options.memoryMB) UseDeviceMemory(*options.memoryMB);
    else SystemInfo::memoryLeftMB.reset();
    if (options.operatingSystem) SystemInfo::operatingSystem = *options.operatingSystem;
    // The device facts may have changed: the API level is read afresh.
    Brackle::Ads::AdDevice::Set(nullptr);
    // The real clock is read once, here, when no start time was given. From then on the game's
    // time is computed from clockStart by SyncClock and does not follow the real clock.
    clockStart = options.time ? *options.time : SystemWallClock().NowUnixSeconds();
    clock.Set(clockStart);
    WallClock::Set(&clock);
    if (!options.timeZone.empty() && !LocalTimeZone::UseNamedZone(options.timeZone))
        throw std::runtime_error("unknown time zone " + options.timeZone);

    // The listener holds a weak pointer, so it does not keep the buffer alive, and it drops a line
    // that arrives once the buffer is gone.
    std::weak_ptr<LogBuffer> weak = logBuffer;
    logListener = Logger::Get().AddListener([weak](LogType, const std::string& line) {
        if (auto buffer = weak.lock()) {
            std::lock_guard<std::mutex> lock(buffer->mutex);
            // Bounded, so a long run nobody reads cannot grow without end.
            if (buffer->lines.size() >= 10000) buffer->lines.erase(buffer->lines.begin());
            buffer->lines.push_back(line);
        }
    });

    HeadlessBackend::Options ho;
    ho.width = options.width;
    ho.height = options.height;
    ho.dpi = options.dpi;
    ho.renderFrames = options.rasterise;  // by default rasterised only when a screenshot asks
    // Advance and Until divide seconds by this same constant. The backend has to step by it too,
    // or a command's seconds would no longer match the elapsed time that SyncClock reads.
    ho.frameStep = FRAME_STEP;
    // Made before the app, which is given a reference to it; the destructor therefore takes the
    // two down in the opposite order.
    backend = std::make_unique<HeadlessBackend>(options.dataDir, ho);

    GameOptions go;
    go.dataDir = options.dataDir;
    go.remoteConfig = options.remoteConfig;
    go.noNetwork = options.noNetwork;
    go.analyticsCollector = options.analyticsCollector;
    go.assetsRoot = options.assetsRoot;
    go.adNetworkSettings = options.adNetworkSettings;
    go.tutorialStep = options.tutorialStep;
    go.devtools = options.devtools;
    go.preparePictures = options.preparePictures;
    app = std::make_unique<GameApp>(*backend, go);
    const auto record = [this](const std::string& line) {
        // Parsed with exceptions switched off: a line that is not valid JSON comes back as
        // discarded and is skipped, so it does not throw into the channel that called.
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) return;
        // Bounded, so a long run nobody asks cannot grow without end.
        if (recentEvents.size() >= 10000) recentEvents.erase(recentEvents.begin());
        // service, name and params must be present, since at() throws without them; id and time
        // fall back to an empty text and 0.
        recentEvents.push_back(json{{"service", j.at("service")},
                                    {"name", j.at("name")},
                                    {"params", j.at("params")},
                                    {"id", j.value("id", "")},
                                    {"time", j.value("time", std::int64_t{0})}});
    };
    // Both channels share one recorder, so the events command gives analytics and attribution
    // events in the order they happened. The recorders are attached before Start(), or the events
    // sent during the start would be missing from the list.
    app->Events().AnalyticsChannel().onRecord = record;
    app->Events().AttributionChannel().onRecord = record;
    app->Start();
}

// The app goes first because it uses the backend. The log listener and the clock stay in place
// until both are gone, so what they log or read while shutting down still works. WallClock must
// then let go of `clock`, a member that is about to be destroyed.
SimServer::~SimServer() {
    app.reset();
    backend.reset();
    Logger::Get().RemoveListener(logListener);
    WallClock::Set(nullptr);
}

// Whole seconds only, with the fraction of the elapsed time cut off. With a start of 1000, 60
// paused seconds and 2.9 seconds of frames the clock shows 1000 + 60 + 2 = 1062.
void SimServer::SyncClock() {
    clock.Set(clockStart + pausedSeconds + static_cast<std::int64_t>(std::floor(backend->ElapsedSeconds())));
}

// Runs one virtual frame. The first sync gives the frame the current wall time; the second counts
// the frame just played, so code that reads the clock between commands is not a frame behind.
void SimServer::Step() {
    SyncClock();
    app->TickVirtualFrame();
    SyncClock();
}

// Turns one input line into one answer line. The two JSON exception types are caught before
// std::exception, which is their base class and would otherwise take them with its general
// message. Errors inside a command are mostly answered by HandleJson already, so these handlers
// mainly serve the parsing.
std::string SimServer::Handle(std::string_view line) {
    json answer;
    try {
        answer = HandleJson(json::parse(line));
    } catch (const json::parse_error&) {
        answer = Fail("malformed JSON");
    } catch (const json::out_of_range&) {
        answer = Fail("a number is out of range");  // the parser's own: 1e400 fits no number
    } catch (const std::exception& e) {
        answer = Fail(e.what());  // no line ends the simulator
    }
    // An answer means the command's writes have landed: a simulator killed after it resumes there.
    Brackle::Engine::SerialWorker::Shared().WaitIdle(std::chrono::seconds(5));
    // Indent -1 keeps the answer on a single line, as the protocol needs. Invalid UTF-8, for
    // example in a log line, is replaced by a substitute character; the default mode would throw
    // here, outside the try block.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Finds the command and calls its method. Exceptions from the argument helpers end here as
// ok:false answers. Commands that only read, as well as ads, resume and quit, still work in the
// background; a new command that plays frames or sends input belongs in the background check
// below.
json SimServer::HandleJson(const json& c) {
    try {
        if (!c.is_object()) return Fail("a command is a JSON object");
        auto it = c.find("cmd");
        if (it == c.end() || !it->is_string()) return Fail("missing cmd");
        const std::string cmd = it->get<std::string>();
        // A game in the background is not running: nothing plays or takes input until it returns.
        if (inBackground && (cmd == "advance" || cmd == "until" || cmd == "drop" || cmd == "drag" || cmd == "rotate" || cmd == "click" ||
                             cmd == "back" || cmd == "key" || cmd == "setup" || cmd == "replay" || cmd == "daily"))
            return Fail("the game is in the background: resume first");
        if (cmd == "advance") return Advance(c);
        if (cmd == "until") return Until(c);
        if (cmd == "state") {
            // State() leaves out "ok", because Daily also calls it and picks a single part from
            // the result.
            json s = State();
            s["ok"] = true;
            return s;
        }
        if (cmd == "drop") return Drop(c);
        if (cmd == "rotate") return Rotate(c);
        if (cmd == "drag") return Drag(c);
        if (cmd == "click") return Click(c);
        if (cmd == "objects") return Objects();
        if (cmd == "back") return Back();
        if (cmd == "pause") return Pause(c);
        if (cmd == "resume") return Resume();
        if (cmd == "screenshot") return Screenshot(c);
        if (cmd == "log") return Log();
        if (cmd == "events") return Events();
        if (cmd == "setup") return Setup(c);
        if (cmd == "ads") return Ads(c);
        if (cmd == "notifications") return Notifications();
        if (cmd == "key") return Key(c);
        if (cmd == "replay") return Replay(c);
        if (cmd == "daily") return Daily();
        if (cmd == "quit") {
            // The quit request gets one frame to be handled before the flag is set. Handle still
            // waits for pending writes before this answer goes out.
            backend->InjectQuit();
            Step();
            quit = true;
            return Ok();
        }
        return Fail("unknown command " + cmd);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

// Rounds to the nearest whole number of frames. At 60 frames a second 0.5 gives 30 frames, while
// 0.001 gives none. Without "seconds" nothing runs and the answer is still ok.
json SimServer::Advance(const json& c) {
    const double seconds = NumberOr(c, "seconds", 0);
    if (seconds > 24 * 3600) return Fail("seconds is too large");
    const long long frames = std::llround(seconds / FRAME_STEP);
    for (long long i = 0; i < frames; ++i) Step();
    return json{{"ok", true}, {"frames", frames}};
}

// Plays frames until a popup is open or a scene is active. If both keys are given, the popup
// counts and the scene is ignored. The condition becomes a closure, so the loop at the end serves
// both cases.
json SimServer::Until(const json& c) {
    const double timeout = NumberOr(c, "timeout", 10);
    if (timeout > 24 * 3600) return Fail("timeout is too large");
    std::function<bool()> holds;
    if (auto p = c.find("popup"); p != c.end()) {
        if (!p->is_string()) return Fail("popup must be a popup kind name");
        const std::string name = p->get<std::string>();
        bool known = false;
        // The name is compared with the kinds numbered 0 to 31, so that a typing error fails at
        // once and not after the whole timeout. A popup kind numbered 32 or higher would be called
        // unknown until this bound is raised.
        for (int i = 0; i < 32 && !known; ++i) known = !name.empty() && name == PUTypeName(static_cast<PUType>(i));
        if (!known) return Fail("unknown popup kind " + name);
        // The name is captured by copy because the closure runs after this block, and the string
        // in it, have ended.
        holds = [name] {
            for (PUType t : OpenPopups())
                if (name == PUTypeName(t)) return true;
            return false;
        };
    } else if (auto s = c.find("scene"); s != c.end()) {
        const std::optional<long long> scene = WholeNumber(*s);
        if (!scene || *scene < 0 || *scene > 99) return Fail("scene must be a build index");
        const int index = static_cast<int>(*scene);
        holds = [this, index] { return app->Runtime().Scenes().ActiveSceneIndex() == index; };
    } else {
        return Fail("until needs popup or scene");
    }
    const long long limit = std::llround(timeout / FRAME_STEP);
    // The condition is tested before the first frame and again after the last. If it already holds
    // the answer is 0 frames, and a timeout of 0 is a plain test. One second at 60 frames means up
    // to 60 steps and 61 tests.
    for (long long frames = 0;; ++frames) {
        if (holds()) return json{{"ok", true}, {"frames", frames}};
        if (frames >= limit) return Fail("timeout");
        Step();
    }
}

json SimServer::State() const {
    json s = GameStateJson(app->Runtime().Scenes().ActiveSceneIndex());
    // What the test ad network shows now.
    const AdOverlayState ad = app->AdPresenter().State();
    // `kind` is a null pointer when there is nothing to name, and a JSON text cannot be built from
    // a null pointer, so that case is mapped to JSON null by hand. The seconds are rounded to
    // tenths: 4.27 becomes 4.3.
    s["ad"] = json{{"kind", ad.kind ? json(ad.kind) : json(nullptr)},
                   {"text", ad.text},
                   {"secondsLeft", std::round(ad.secondsLeft * 10) / 10},
                   {"closable", ad.closable},
                   {"banner", ad.banner}};
    return s;
}


// Handler is the kind of input the target must receive: pointer-down for Drop, click for Rotate.
// Tested before a frame is run, so a target that is ready costs no time. Both callers ignore a
// false result and press anyway, then report what the game did with it.
template <class Handler>
bool SimServer::WaitUntilPressReaches(Vector2 screen, const GameObject& target) {
    // Things that have just appeared take no input until their animation ends; a player waits
    // for them too. At most three seconds.
    for (int i = 0; i < 180; ++i) {
        if (PressReaches<Handler>(screen, target)) return true;
        Step();
    }
    return false;
}

// Press and release go into separate frames, so the game sees them as two events, one after the
// other. The frame with the release has been played when this returns.
void SimServer::ClickAt(Vector2 screen) {
    backend->InjectPointerDown(screen.x, screen.y);
    Step();
    backend->InjectPointerUp(screen.x, screen.y);
    Step();
}

// Moves a piece as a player's finger would, so that its top left lands on the given cell. ok:false
// means the command could not be tried, such as an empty slot; a piece the game turned down is
// ok:true with accepted:false and a reason.
json SimServer::Drop(const json& c) {
    const int slot = IntArg(c, "slot");
    const int row = IntArg(c, "row");
    const int col = IntArg(c, "col");
    CreateGroupZone* zone = Alive<CreateGroupZone>();
    HolderBar* board = Alive<HolderBar>();
    InGameState* game = Alive<InGameState>();
    if (!zone || !board || !game) return Fail("the game scene is not running");
    const auto& slots = zone->GroupTilesInfo();
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return Fail("no such slot");
    GroupTiles* piece = slots[static_cast<std::size_t>(slot)];
    if (!piece->IsActive()) return Fail("slot is empty");

    // Press on a tile of the piece (the frame around it may not take hits).
    const SingleTile* grip = nullptr;
    const auto& tiles = piece->TileArrDataCom();
    for (int r = 0; r < tiles.Rows() && !grip; ++r)
        for (int k = 0; k < tiles.Cols() && !grip; ++k)
            if (piece->TileArrDataInt().Get(r, k) != 0 && tiles.Get(r, k)) grip = tiles.Get(r, k);
    if (!grip) return Fail("slot has no tiles");
    Vector2 finger = ScreenCentre(*grip->gameObject());
    // Kept to compare after the drop, since a rise of the move counter is the proof that the piece
    // was placed.
    const int movesBefore = game->moveCount;

    // A piece that has just been dealt takes no press until it has grown in.
    WaitUntilPressReaches<IPointerDownHandler>(finger, *piece->gameObject());
    // The wait may have played frames in which the piece grew or moved, so the tile's centre is
    // read again before pressing.
    finger = ScreenCentre(*grip->gameObject());

    backend->InjectPointerDown(finger.x, finger.y);
    Step();
    // The game decides in the frame of the press whether a drag begins. If it did not, the finger
    // is lifted again so the next command does not start with the pointer still down.
    if (!game->IsDrag()) {
        backend->InjectPointerUp(finger.x, finger.y);
        Step();
        return json{{"ok", true}, {"accepted", false}, {"reason", "the piece did not take the press"}};
    }
    // Moves the finger in a straight line, one frame per step. `finger` is captured by reference
    // and stays at the last position, so calls chain; the start is copied first because the loop
    // changes `finger`. Two steps give the half-way point and then the target.
    auto moveTo = [&](Vector2 to, int steps) {
        const Vector2 from = finger;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            finger = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            backend->InjectPointerMove(finger.x, finger.y);
            Step();
        }
    };
    // Past the drag threshold first. The lift itself is immediate; what can still move under
    // the finger is the piece's own animation (a turn's slide), so aim once that has stopped.
    moveTo({finger.x, finger.y - 80.0f}, 1);
    // Waits at most 30 frames for the piece to come to rest, since an aim taken during a slide
    // would be off by the rest of the slide.
    for (int i = 0; i < 30 && PieceAnimating(*piece); ++i) Step();

    const Vector3 goal = board->CellTopLeftWorld(row, col);
    // Measures the gap between piece and cell, moves the finger by that gap and measures again, at
    // most four times, so a first move that does not land exactly is corrected. It stops once both
    // gaps are below half a pixel.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Vector3 now = PieceTopLeftWorld(*piece);
        // World y points up and finger y points down, so the move below adds dx but subtracts dy.
        // A cell 30 pixels above the piece gives dy = 30, and the finger's y becomes 30 smaller.
        const float dx = goal.x - now.x, dy = goal.y - now.y;  // world pixels, y up
        if (std::fabs(dx) < 0.5f && std::fabs(dy) < 0.5f) break;
        // The piece follows the finger's movement, not its path: one frame per step is as
        // good as many, and each frame costs.
        moveTo({finger.x + dx, finger.y - dy}, 2);
    }
    // Read while the finger is still down and the piece is held over the board; the lines below
    // already release it.
    const bool accepted = piece->DropTarget() == Cell{row, col};
    backend->InjectPointerUp(finger.x, finger.y);
    Step();
    // The drop plays out over several frames. The wait ends when the game reports neither a drag
    // nor the end of one, or after 600 frames, so a stuck drag cannot block the simulator.
    for (int i = 0; i < 600 && (game->IsEndDrag() || game->IsDrag()); ++i) Step();
    Step();
    // A simulator killed after this answer still resumes this move.
    if (SaveGameManager* save = Alive<SaveGameManager>()) save->FlushPendingWrites();
    // Two things must hold: the piece was over the requested cell at release, and the game counted
    // a move.
    if (accepted && game->moveCount > movesBefore) return json{{"ok", true}, {"accepted", true}};
    return json{{"ok", true}, {"accepted", false}, {"reason", "the piece does not fit there; it went back to its slot"}};
}

// Plays a plain gesture between two screen points. Unlike Drop it does not wait for a piece to be
// ready, correct its aim or need the game scene; without a running game "placed" is simply false.
json SimServer::Drag(const json& c) {
    auto point = [&](const char* key, Vector2& out) {
        auto it = c.find(key);
        if (it == c.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return false;
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return std::isfinite(out.x) && std::isfinite(out.y);
    };
    Vector2 from, to;
    if (!point("from", from) || !point("to", to)) return Fail("drag needs from and to, each [x, y] in screen pixels");
    InGameState* game = Alive<InGameState>();
    const int movesBefore = game ? game->moveCount : 0;
    backend->InjectPointerDown(from.x, from.y);
    Step();
    constexpr int STEPS = 15;
    // Runs from 1 to 15, so the last step has t = 1 and reaches `to` exactly. The release below
    // then happens where the finger already is.
    for (int i = 1; i <= STEPS; ++i) {
        const float t = static_cast<float>(i) / STEPS;
        backend->InjectPointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        Step();
    }
    backend->InjectPointerUp(to.x, to.y);
    Step();
    for (int i = 0; i < 600 && game && (game->IsEndDrag() || game->IsDrag()); ++i) Step();
    Step();
    if (SaveGameManager* save = Alive<SaveGameManager>()) save->FlushPendingWrites();
    return json{{"ok", true}, {"placed", game && game->moveCount > movesBefore}};
}

// Clicks the piece's rotate button and compares the turn count before and after. A click the game
// ignored is still ok:true, with rotated:false.
json SimServer::Rotate(const json& c) {
    const int slot = IntArg(c, "slot");
    CreateGroupZone* zone = Alive<CreateGroupZone>();
    if (!zone) return Fail("the game scene is not running");
    const auto& slots = zone->GroupTilesInfo();
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return Fail("no such slot");
    GroupTiles* piece = slots[static_cast<std::size_t>(slot)];
    // A missing button and one of another type both give a null pointer here and the same answer,
    // because dynamic_cast passes null through.
    auto* button = dynamic_cast<RotateBtn*>(piece->BtnRotate());
    if (!button || !button->gameObject()->activeInHierarchy()) return Fail("slot has no rotate button");
    const int before = piece->CountRotate();
    // A piece still growing in ignores the turn.
    for (int i = 0; i < 180 && !piece->isAnimationEnd; ++i) Step();
    // Taken after the wait above, since a piece that is still growing can carry its button along.
    const Vector2 at = ScreenCentre(*button->gameObject());
    WaitUntilPressReaches<IPointerClickHandler>(at, *button->gameObject());
    ClickAt(at);
    return json{{"ok", true}, {"rotated", piece->CountRotate() != before}, {"countRotate", piece->CountRotate()}};
}

// Clicks the centre of the object at the path and reports what lies on top there. If something
// covers the target, the click still goes out and "hit" names the covering object, so the caller
// should compare "hit" with the path it asked for.
json SimServer::Click(const json& c) {
    auto it = c.find("object");
    if (it == c.end() || !it->is_string()) return Fail("click needs object");
    const std::string path = it->get<std::string>();
    GameObject* target = FindObjectByPath(path);
    if (!target || !target->activeInHierarchy()) return Fail("no active object at " + path);
    const Vector2 at = ScreenCentre(*target);
    app->Runtime().CollectDrawList();
    // Pointer positions count y down from the top, while the raycast takes y up from the bottom.
    // On a screen 1920 high, a y of 300 becomes 1620.
    GameObject* hit = app->Runtime().Events().RaycastTop({at.x, static_cast<float>(Screen::height) - at.y});
    // Named before the click: a click that switches the game screen takes the object with it.
    const json hitPath = hit ? json(ObjectPath(*hit)) : json(nullptr);
    ClickAt(at);
    json out{{"ok", true}, {"hit", hitPath}};
    return out;
}

json SimServer::Objects() {
    json list = json::array();
    for (const std::string& p : ClickableObjectPaths(app->Runtime())) list.push_back(p);
    return json{{"ok", true}, {"objects", std::move(list)}};
}

json SimServer::Back() {
    backend->InjectBack();
    Step();
    return Ok();
}

// Sends the game to the background, moves the wall clock on and, unless "resume" is false, brings
// it back at once. The pause is played before the clock jumps, so the game leaves at the old time
// and returns at the new one. With seconds 3600 the clock gains an hour, but only the frames of
// leaving and returning are played.
json SimServer::Pause(const json& c) {
    const double seconds = NumberOr(c, "seconds", 0);
    if (seconds > 365.0 * 24 * 3600) return Fail("seconds is too large");
    bool resume = true;
    if (auto it = c.find("resume"); it != c.end()) {
        if (!it->is_boolean()) return Fail("resume must be true or false");
        resume = it->get<bool>();
    }
    // Comes before the injected pause, so a refused command changes neither the game nor the
    // clock.
    if (inBackground) return Fail("the game is already in the background");
    backend->InjectPause();
    Step();
    pausedSeconds += static_cast<std::int64_t>(std::llround(seconds));
    SyncClock();
    // Has to be set before the return below, because Resume() refuses to run while the flag is
    // false.
    inBackground = true;
    return resume ? Resume() : Ok();
}

json SimServer::Resume() {
    if (!inBackground) return Fail("the game is not in the background");
    inBackground = false;
    backend->InjectResume();
    Step();
    return Ok();
}

// Plays no frame, so the picture shows the game as the last command left it. An empty path is
// refused like a missing one.
json SimServer::Screenshot(const json& c) {
    auto it = c.find("path");
    if (it == c.end() || !it->is_string() || it->get<std::string>().empty()) return Fail("screenshot needs path");
    if (!backend->Renderer().SaveScreenshot(it->get<std::string>())) return Fail("cannot write the screenshot");
    return Ok();
}

json SimServer::Log() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(logBuffer->mutex);
        // Swapping takes the lines and empties the buffer in one short step under the lock; the
        // answer is built after the lock is released. A line is therefore handed out once, and the
        // next call starts from an empty list.
        lines.swap(logBuffer->lines);
    }
    return json{{"ok", true}, {"lines", lines}};
}

json SimServer::Events() {
    json events = json::array();
    // The events are moved out, which leaves emptied entries behind in the vector. The clear below
    // is needed, or those would be sent with the next call.
    for (json& e : recentEvents) events.push_back(std::move(e));
    recentEvents.clear();
    return json{{"ok", true}, {"events", std::move(events)}};
}

json SimServer::Ads(const json& c) {
    LocalAdNetwork& network = app->AdNetwork();
    // Works on a copy of the current settings, so a key that is not given keeps its value. The
    // network sees nothing until SetBehaviour, and a command without keys just reports the present
    // values.
    AdNetworkBehaviour b = network.Settings().behaviour;
    // Everything is checked before anything changes.
    b.fillRate = NumberOr(c, "fill", b.fillRate);
    if (b.fillRate > 1) return Fail("fill must be from 0 to 1");
    b.loadDelaySeconds = NumberOr(c, "loadDelay", b.loadDelaySeconds);
    if (b.loadDelaySeconds > 600) return Fail("loadDelay must be at most 600 seconds");
    if (auto e = c.find("error"); e != c.end()) {
        if (!e->is_string()) return Fail("error must be a text");
        b.noFillError = e->get<std::string>();
        if (b.noFillError.size() > 500) return Fail("error is too long");
    }
    network.SetBehaviour(b);
    return json{{"ok", true}, {"fill", b.fillRate}, {"loadDelay", b.loadDelaySeconds}, {"error", b.noFillError}};
}

json SimServer::Notifications() {
    json list = json::array();
    for (const ScheduledNotification& n : app->Notifications().Pending())
        list.push_back(json{{"id", n.id},
                            {"deliveryTime", n.deliveryTime},
                            {"title", n.title},
                            {"body", n.body},
                            {"largeIcon", n.largeIcon},
                            {"channel", n.channel}});
    return json{{"ok", true}, {"notifications", std::move(list)}};
}

// Types a text or presses one key. If both are given, only the text is used. The limit of 4000
// counts bytes, so text outside ASCII reaches it with fewer characters.
json SimServer::Key(const json& c) {
    if (auto t = c.find("text"); t != c.end()) {
        if (!t->is_string() || t->get<std::string>().size() > 4000) return Fail("text must be a string of at most 4000 bytes");
        backend->InjectText(t->get<std::string>());
        Step();
        return Ok();
    }
    auto it = c.find("key");
    if (it == c.end() || !it->is_string()) return Fail("key needs key or text");
    const std::string name = it->get<std::string>();
    if (name == "F12") backend->InjectKey(KeyCode::F12);
    else if (name == "Backspace") backend->InjectKey(KeyCode::Backspace);
    else if (name == "Escape") backend->InjectBack();
    else return Fail("unknown key " + name + " (F12, Backspace or Escape)");
    Step();
    return Ok();
}

// Plays a frame before the first test, so a scene change that was just requested has a frame to
// begin. Gives up after 600 frames and then returns false.
bool SimServer::WaitForGameScreen() {
    for (int i = 0; i < 600; ++i) {
        Step();
        if (GameScreenUp()) return true;
    }
    return false;
}

// Plays a whole replay code within this one command. Play() answers with an empty text when it has
// started and with the reason when it refuses the code. The earlier speed is put back on each way
// out after it was changed, but a pause that was on is not restored.
json SimServer::Replay(const json& c) {
    auto it = c.find("code");
    if (it == c.end() || !it->is_string()) return Fail("replay needs code");
    ReplayPlayer* player = Alive<ReplayPlayer>();
    if (!player) return Fail("the game is not running");
    // The same playback as the desktop's and the page's, at its fastest and without pauses.
    const int speed = player->Speed();
    player->SetSpeed(4);
    player->SetPaused(false);
    if (const std::string why = player->Play(it->get<std::string>()); !why.empty()) {
        player->SetSpeed(speed);
        return Fail(why);
    }
    // The frame limit keeps a playback that does not end from holding the simulator for good. At
    // 60 frames a second, 3,600,000 frames are 60,000 seconds of virtual time, a little under 17
    // hours.
    for (long long frames = 0; player->Active() && frames < 3'600'000; ++frames) Step();
    player->SetSpeed(speed);
    if (player->Active()) return Fail("the playback did not end");
    // The playback stopped by itself but with an error. The game screen is awaited before
    // answering, so the next command has a game to work on when it comes up in time.
    if (!player->Error().empty()) {
        WaitForGameScreen();
        return Fail(player->Error());
    }
    const ScoreManager* score = Alive<ScoreManager>();
    const InGameState* game = Alive<InGameState>();
    // The two objects are looked up after the playback, since it may have replaced the ones from
    // before. If one is missing its figures are answered as 0 and false.
    return json{{"ok", true},
                {"actions", player->ActionCount()},
                {"score", score ? score->Score() : 0},
                {"moveCount", game ? game->moveCount : 0},
                {"isGameOver", game && game->IsGameOver()}};
}

// The day is taken from the simulated wall clock, so --time and the seconds spent paused decide
// which deal is started. Only the "daily" part of the state is answered.
json SimServer::Daily() {
    if (const std::string why = MatchModes::StartDaily(WallClock::Get().NowUnixSeconds()); !why.empty()) return Fail(why);
    if (!WaitForGameScreen()) return Fail("the game screen did not come up for the daily");
    json s = State();
    return json{{"ok", true}, {"daily", s["daily"]}};
}

// Puts a given board, tray and score into the running game; each part is optional. First
// everything is read and checked into local values, then it is applied, and last the result is
// saved. A throw from GridFromJson falls into the first half too, so it changes nothing.
json SimServer::Setup(const json& c) {
    HolderBar* board = Alive<HolderBar>();
    CreateGroupZone* zone = Alive<CreateGroupZone>();
    if (!board || !zone) return Fail("the game scene is not running");
    // Check everything before anything changes, so a bad set-up leaves the game as it was.
    IntGrid cells;
    // The key is tested first because operator[] on a const JSON object must not be used with a
    // key that is absent.
    const bool hasBoard = c.contains("board");
    if (hasBoard) {
        cells = GridFromJson(c["board"], "board");
        if (cells.Rows() != board->rowNumber || cells.Cols() != board->colNumber)
            return Fail("board must be " + std::to_string(board->rowNumber) + " x " + std::to_string(board->colNumber));
    }
    std::vector<std::pair<std::size_t, IntGrid>> pieces;
    if (c.contains("tray")) {
        const json& t = c["tray"];
        if (!t.is_array() || t.size() > zone->GroupTilesInfo().size()) return Fail("tray must list at most one grid per slot");
        // Grids belong to slots by position: the first grid goes to slot 0. A list shorter than
        // the tray leaves the remaining slots as they are.
        for (std::size_t i = 0; i < t.size(); ++i) {
            IntGrid g = GridFromJson(t[i], "tray slot");
            if (g.Rows() > 4 || g.Cols() > 4) return Fail("a piece is at most 4 x 4");
            pieces.emplace_back(i, std::move(g));
        }
    }
    std::optional<int> score;
    if (c.contains("score")) {
        const std::optional<long long> n = WholeNumber(c["score"]);
        if (!n || *n < 0 || *n > 100000000) return Fail("score must be a whole number of 0 or more");
        score = static_cast<int>(*n);
    }

    if (hasBoard) {
        for (int r = 0; r < cells.Rows(); ++r)
            for (int k = 0; k < cells.Cols(); ++k) {
                // Every cell is reset, including those that stay empty afterwards, so nothing of
                // the old board remains beneath the new one.
                board->ResetTile(r, k);
                if (const int v = cells.Get(r, k); v != 0) board->CreateTile(r, k, v, 0, 0);
            }
    }
    for (auto& [i, g] : pieces) zone->GroupTilesInfo()[i]->CreateGroup(g, 0);
    if (!pieces.empty()) {
        int remain = 0;
        // Counts the active pieces over the whole tray and not just the slots that were set. With
        // one grid given and two other slots still filled, the result is 3.
        for (const GroupTiles* g : zone->GroupTilesInfo()) remain += g->IsActive() ? 1 : 0;
        zone->groupRemain = remain;
    }
    if (score) {
        if (ScoreManager* sm = Alive<ScoreManager>()) {
            // The score is set before its display, because by the rule in ScoreRules the shown
            // value is capped at the score. In the other order, raising 10 to 500 would leave 10
            // on the screen.
            sm->state.score = *score;
            sm->SetScoreUI(*score);
        }
    }
    // Runs after board, tray and count are in place, so the pieces are checked against the new
    // position and not a half-changed one.
    zone->CheckAllGroup();
    Step();
    // The set-up is what a relaunch resumes.
    if (SaveGameManager* save = Alive<SaveGameManager>()) {
        // The save comes after the frame above, so it holds the position as the game has taken it
        // over. The flush has to follow the save, or there would be nothing new to write.
        save->SaveGame();
        save->FlushPendingWrites();
    }
    return Ok();
}

}  // namespace Brackle::Quillory::Main
