/*
 * Starts a program straight from its argument vector and polls until it ends, turning the outcome
 * into its exit status or -1. The abandon flag is read before the start and again on each poll, so
 * another thread can end a run. A separate search of PATH tells whether a bare name can be run,
 * without starting it.
 */
#include "platform/services/CommandRunner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <thread>

extern char** environ;

namespace Brackle::Engine {

int SpawnCommandRunner::Run(const std::vector<std::string>& argv) {
    if (argv.empty() || abandoned) return -1;
#ifdef __EMSCRIPTEN__
    // A page starts no programs.
    return -1;
#else
    // The pointers borrow argv's strings, which outlive the call; the closing nullptr marks the
    // end of the list.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;

    // Polled, so a program that hangs cannot hold the caller past the time-out.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // Exit status 3 returns 3; death by a signal returns -1.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (abandoned || std::chrono::steady_clock::now() >= deadline) {
            // The blocking wait after the kill reaps the child, so no zombie stays behind.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
#endif
}

bool IsOnPath(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return false;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    std::size_t start = 0;
    // With "/bin:" the second round starts at 5, the string's size; that last, empty entry is
    // skipped.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace Brackle::Engine
