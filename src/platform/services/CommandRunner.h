#pragma once
// Runs an outside program from an argument vector: the program is looked up on PATH and gets
// each argument as it is, never through a shell, so no text in an argument can change what
// runs.
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace Brackle::Engine {

class ICommandRunner {
public:
    virtual ~ICommandRunner() = default;
    // The program's exit status; -1 when it could not be started, was killed or ran past
    // its time.
    virtual int Run(const std::vector<std::string>& argv) = 0;
    // From any thread: a program running now is stopped and no more are started (shutdown).
    virtual void Abandon() {}
};

// posix_spawnp with standard input and output on /dev/null; a program still running after
// `timeout` is killed.
class SpawnCommandRunner final : public ICommandRunner {
public:
    explicit SpawnCommandRunner(std::chrono::milliseconds timeout = std::chrono::seconds(5)) : timeout(timeout) {}
    int Run(const std::vector<std::string>& argv) override;
    void Abandon() override { abandoned = true; }

private:
    std::chrono::milliseconds timeout;
    std::atomic<bool> abandoned{false};
};

// True when `program` is an executable file in one of PATH's folders.
bool IsOnPath(const std::string& program);

}  // namespace Brackle::Engine
