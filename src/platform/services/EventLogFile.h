#pragma once
// An append-only file of JSON lines, written on a serial background worker so the main loop
// never waits for the disk. Lines queued together go out in one append; a kill can cut only
// the batch being written, never an earlier line, and a cut tail left by a crash is closed
// with a line break before the next batch. When a batch would take the file past the rotation
// size, the file becomes "<name>.1" (replacing the older one) and a new file is begun.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/Threads.h"

namespace Brackle::Engine {

class EventLogFile {
public:
    static constexpr std::size_t ROTATE_BYTES = std::size_t{1} << 20;
    static constexpr const char* OLDER_SUFFIX = ".1";

    EventLogFile(std::string path, SerialWorker& worker, std::size_t rotateBytes = ROTATE_BYTES);
    ~EventLogFile();  // waits a little for the lines still queued
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    // One complete line without its line break.
    void Append(std::string line);
    // Waits until every line appended so far is in the file; false when the time ran out.
    bool Flush(std::chrono::milliseconds timeout);
    const std::string& Path() const;

private:
    struct State;
    std::shared_ptr<State> state;
    SerialWorker& worker;
};

}  // namespace Brackle::Engine
