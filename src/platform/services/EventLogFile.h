#pragma once
// An append-only file of JSON lines, written on a serial background worker so the main loop
// never waits for the disk. Lines queued together go out in one write call; a line is in the
// file whole or not at all: after a short write (a full disk) the file is cut back to its last
// whole line, the lines that did not fit are counted, and "N events were not written" is logged
// once a later write finds room again. A cut tail left by a crash is closed with a line break
// before the next batch. When a batch would take the file past the rotation size, the file
// becomes "<name>.1", an older "<name>.1" becomes "<name>.2" and so on up to `keptOlder` files
// (the disk budget); the oldest beyond it is removed.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Threads.h"

namespace Brackle::Engine {

struct EventLogFileOptions {
    std::size_t rotateBytes = std::size_t{1} << 20;
    std::size_t keptOlder = 8;
    // The one write call per batch; a seam for a full disk in tests.
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    // Runs on the worker after lines reached the file (the outbox reader's wake-up).
    std::function<void()> onWritten;
};

class EventLogFile {
public:
    static constexpr std::size_t ROTATE_BYTES = std::size_t{1} << 20;

    EventLogFile(std::string path, SerialWorker& worker, EventLogFileOptions options = {});
    ~EventLogFile();  // waits a little for the lines still queued
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // The rotated file `n` (1 the newest): "<path>.<n>".
    static std::string OlderPath(const std::string& path, std::size_t n);

    // One complete line without its line break.
    void Append(std::string line);
    // Waits until every line appended so far is in the file; false when the time ran out.
    bool Flush(std::chrono::milliseconds timeout);
    const std::string& Path() const;
    // Lines that found no room on the disk, over the file's life.
    std::uint64_t Unwritten() const;

private:
    struct State;
    std::shared_ptr<State> state;
    SerialWorker& worker;
};

}  // namespace Brackle::Engine
