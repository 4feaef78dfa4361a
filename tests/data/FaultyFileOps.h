#pragma once
// File operations for tests: count the steps of every write, or "crash" at step N (that step
// fails halfway, and every later one does nothing), as a killed process would leave the disk.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main::Testing {

class FaultyFileOps : public Engine::PosixFileOps {
public:
    // -1: never crash.
    explicit FaultyFileOps(int crashAtStep = -1) : crashAt(crashAtStep) {}

    bool Crashed() const { return crashed; }
    int Steps() const { return steps; }
    int Renames() const { return renames; }
    // Called with the bytes of every file written (before the crash check), from any thread.
    std::function<void(const std::string&, const std::uint8_t*, std::size_t)> onWrite;

    bool Exists(const std::string& path) override { return !crashed && PosixFileOps::Exists(path); }
    Engine::FileRead Read(const std::string& path) override {
        if (crashed) return {Engine::ReadStatus::NotRegular};  // as a dead process: nothing more happens
        return PosixFileOps::Read(path);
    }
    bool WriteNew(const std::string& path, const std::uint8_t* data, std::size_t size) override {
        if (onWrite) onWrite(path, data, size);
        if (Step()) return PosixFileOps::WriteNew(path, data, size);
        if (justCrashed) PosixFileOps::WriteNew(path, data, size / 2);  // cut off mid-write
        return false;
    }
    bool Sync(const std::string& path) override { return Step() && PosixFileOps::Sync(path); }
    bool Rename(const std::string& from, const std::string& to) override {
        if (!Step()) return false;
        ++renames;
        return PosixFileOps::Rename(from, to);
    }
    bool SyncDirectory(const std::string& dir) override { return Step() && PosixFileOps::SyncDirectory(dir); }
    bool Remove(const std::string& path) override { return Step() && PosixFileOps::Remove(path); }
    bool MakeDirectories(const std::string& dir) override { return Step() && PosixFileOps::MakeDirectories(dir); }

private:
    // True when the step may run.
    bool Step() {
        justCrashed = false;
        if (crashed) return false;
        if (steps++ == crashAt) {
            crashed = true;
            justCrashed = true;
            return false;
        }
        return true;
    }
    int crashAt;
    std::atomic<int> steps{0}, renames{0};
    std::atomic<bool> crashed{false};
    bool justCrashed = false;
};

// Swallows log lines (a child process that saves in a loop).
class NullLogHandler : public Engine::ILogHandler {
public:
    void Write(Engine::LogType, const std::string&) override {}
};

}  // namespace Brackle::Quillory::Main::Testing
