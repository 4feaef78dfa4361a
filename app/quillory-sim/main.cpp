// The game on the headless backend, driven by JSON lines on standard input; one answer line
// per command on standard output. The protocol lives in SimServer.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "sim/SimServer.h"
#include "platform/engine/Device.h"
#include "platform/engine/tween/TweenManager.h"

int main(int argc, char** argv) {
    using namespace Brackle::Quillory::Main;
    std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    bool help = false;
    std::string error;
    if (!ParseSimOptions(args, options, help, error)) {
        std::fprintf(stderr, "quillory-sim: %s\n%s", error.c_str(), SIM_HELP);
        return 2;
    }
    if (help) {
        std::fputs(SIM_HELP, stdout);
        return 0;
    }
    try {
        Brackle::Engine::SystemInfo::DetectHost();
        {
            SimServer server(options);
            std::string line;
            while (!server.QuitRequested() && std::getline(std::cin, line)) {
                if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
                std::cout << server.Handle(line) << '\n' << std::flush;
            }
        }
        Brackle::Engine::TweenManager::Shared().KillAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillory-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
