#pragma once
// The simulator scenarios: the real game behind the simulator's command protocol, either
// in-process (SimServer, one JSON line in, one out) or as the quillory-sim binary on pipes, so
// a kill and relaunch is a real one. Plus the small player the scenarios use to choose drops.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/UserDataManager.h"
#include "data/UserDataModel.h"
#include "platform/engine/Device.h"
#include "platform/engine/FileOps.h"
#include "sim/SimPlayer.h"
#include "sim/SimServer.h"

namespace SimTests {

using nlohmann::json;
using Brackle::Quillory::Main::SimOptions;
using Brackle::Quillory::Main::SimServer;

// A fixed start of the wall clock keeps the runs repeatable.
constexpr std::int64_t START_TIME = 1'700'000'000;
// The checkpoint of a finished tutorial: the scenarios of ordinary play start there.
constexpr int FINISHED_TUTORIAL = 31;

inline std::string ScratchDir(const std::string& suffix = {}) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = ::testing::TempDir() + "quillory_sim_" + info->test_suite_name() + "_" + info->name() + suffix;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

using SimPlayer::ChooseDrop;
using SimPlayer::Drop;
using SimPlayer::EqualNeighbours;
using SimPlayer::Fits;
using SimPlayer::Grid;

// A board of creatures 1..4 where no two neighbours are equal, with the given cells empty.
inline Grid NoMatchBoard(const std::vector<std::pair<int, int>>& holes) {
    Grid board(8, std::vector<int>(8));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (r + 2 * c) % 4 + 1;
    for (auto [r, c] : holes) board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 0;
    return board;
}

// The profile as its file holds it; empty when there is no readable file.
inline std::optional<Brackle::Quillory::Main::UserDataModel> StoredProfile(const std::string& dir) {
    using Brackle::Quillory::Main::UserDataManager;
    const auto bytes = Brackle::Engine::FileOps::Get().ReadAll(dir + "/" + UserDataManager::FILE_NAME);
    if (!bytes) return std::nullopt;
    return Brackle::Quillory::Main::DecodeRecord<Brackle::Quillory::Main::UserDataModel>(*bytes);
}

inline json DropCommand(const Drop& d) { return json{{"cmd", "drop"}, {"slot", d.slot}, {"row", d.row}, {"col", d.col}}; }

inline bool HasPopup(const json& state, const std::string& kind) {
    for (const json& p : state.at("popups"))
        if (p == kind) return true;
    return false;
}

// The simulator in this process.
class InProcessSim {
public:
    // `tutorialStep`: the stored checkpoint to start with; by default a finished tutorial, so
    // the game is ordinary play. Empty: as the data directory holds it.
    // `timeZone`: the local time zone the reminders use (empty: the machine's). `adjust` may
    // change the options further before the game starts.
    explicit InProcessSim(const std::string& dataDir, std::uint64_t seed = 1,
                          std::optional<int> tutorialStep = FINISHED_TUTORIAL, const std::string& remoteConfig = {},
                          const std::string& timeZone = {}, const std::function<void(SimOptions&)>& adjust = {}) {
        SimOptions o;
        o.timeZone = timeZone;
        o.tutorialStep = tutorialStep;
        o.remoteConfig = remoteConfig;
        o.dataDir = dataDir;
        o.seed = seed;
        o.time = START_TIME;
        o.noNetwork = remoteConfig.empty();  // a remote file is read as the remote service
        o.assetsRoot = QUILLORY_ASSET_DIR;
        if (adjust) adjust(o);
        Brackle::Engine::SystemInfo::DetectHost();
        server = std::make_unique<SimServer>(o);
    }

    // The answer to one command line, as the binary would print it, parsed back.
    json Send(const json& command) { return json::parse(server->Handle(command.dump())); }
    json SendLine(const std::string& line) { return json::parse(server->Handle(line)); }

    // A command that must succeed.
    json Ok(const json& command) {
        json answer = Send(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    json State() { return Ok({{"cmd", "state"}}); }

    // Past the splash, with the first pieces dealt and grown in.
    void StartGame() {
        Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        Ok({{"cmd", "advance"}, {"seconds", 1}});
    }

    SimServer& Server() { return *server; }

private:
    std::unique_ptr<SimServer> server;
};

// The quillory-sim binary on pipes; killed with SIGKILL when the object goes.
class SimProcess {
public:
    // `extraArgs` follow the usual options on the command line.
    // Unless `extraArgs` name a tutorial step, or `asStored` is set, the launch starts past the
    // tutorial, in ordinary play.
    SimProcess(const std::string& dataDir, std::uint64_t seed, const std::vector<std::string>& extraArgs = {},
               bool asStored = false) {
        const std::string binary = std::string(QUILLORY_BINARY_DIR) + "/app/quillory-sim";
        const std::string seedText = std::to_string(seed), timeText = std::to_string(START_TIME);
        std::vector<std::string> args = {binary,   "--data-dir", dataDir,        "--seed",   seedText,
                                         "--time", timeText,     "--no-network", "--assets", QUILLORY_ASSET_DIR};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        const bool namesStep = std::find(extraArgs.begin(), extraArgs.end(), "--tutorial-step") != extraArgs.end();
        if (!asStored && !namesStep) {
            args.push_back("--tutorial-step");
            args.push_back(std::to_string(FINISHED_TUTORIAL));
        }
        // Made before the fork: the child only swaps its descriptors and runs the binary.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) dup2(devnull, 2);
            close(in[1]);
            close(out[0]);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toSim = fdopen(in[1], "w");
        fromSim = fdopen(out[0], "r");
    }
    ~SimProcess() {
        Kill();
        if (toSim) fclose(toSim);
        if (fromSim) fclose(fromSim);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool Running() const { return pid > 0 && toSim && fromSim; }

    // One command out, one answer line back; a dead simulator answers null.
    json Send(const json& command) { return SendLine(command.dump()); }
    // `text` and a newline out, as it is; the next answer line back.
    json SendLine(const std::string& text) {
        if (!Running()) return nullptr;
        const std::string line = text + "\n";
        if (fputs(line.c_str(), toSim) < 0 || fflush(toSim) != 0) return nullptr;
        std::string answer;
        for (int ch; (ch = fgetc(fromSim)) != EOF && ch != '\n';) answer.push_back(static_cast<char>(ch));
        if (answer.empty()) return nullptr;
        return json::parse(answer, nullptr, false);
    }
    json Ok(const json& command) {
        json answer = Send(command);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }

    // As the system would end a crashed app: no chance to finish anything.
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
    // Closes standard input and waits for the exit status.
    int CloseAndWait() {
        if (toSim) fclose(toSim);
        toSim = nullptr;
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid = -1;
    FILE* toSim = nullptr;
    FILE* fromSim = nullptr;
};

}  // namespace SimTests
