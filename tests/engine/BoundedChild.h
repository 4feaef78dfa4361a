#pragma once
// Runs part of a test in a child process with a time limit, for code that a fault could make
// hang or allocate without end: such a fault then fails the test instead of stalling the run
// or exhausting the machine. The child shares nothing with the test afterwards, so it reports
// through its exit code and through the files it leaves.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

namespace QuilloryTest {

struct ChildOutcome {
    bool exited = false;  // false: killed at the time limit, or ended by a signal (a crash)
    int code = -1;        // the body's result when it exited
};

inline ChildOutcome RunInChild(const std::function<int()>& body,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) ::_exit(body());  // no test-framework teardown in the child
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) return {};
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!WIFEXITED(status)) return {};
    return {true, WEXITSTATUS(status)};
}

}  // namespace QuilloryTest
