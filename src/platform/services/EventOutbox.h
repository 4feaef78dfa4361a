#pragma once
// One event file read as an outbox: the lines after the delivered position, a bounded batch at
// a time, never the whole backlog. The delivered position is a small record beside the file
// ("<name>.cursor": {"inode","offset","lastId"}), rewritten crash-safely after each delivery, so
// a quit, a kill or a collector away for days loses nothing written: the next launch goes on
// from it, through the rotated files "<name>.N" … "<name>.1" and then the live one, oldest first.
// A line the collector took but whose record did not reach the disk is posted again with its id,
// which the collector drops as a copy.
//
// The position is found again by the file's inode and checked against the id of the line that
// ends there; failing that, by that id in any of the files; failing that, the oldest file is
// read from its start (copies again, never a loss). A file removed by the writer's disk budget
// while it still held undelivered lines is a counted gap, logged once per file. Lines that are
// not JSON objects with an "id" (a line cut by a crash, lines written before events had ids)
// are passed over.
//
// Used by one thread at a time (the collector's).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/FileOps.h"

namespace Brackle::Engine {

struct OutboxLine {
    std::string text;  // the line as written, without its line break
    std::string id;
};

class EventOutbox {
public:
    static constexpr const char* CURSOR_SUFFIX = ".cursor";
    static constexpr std::size_t MAX_LINE_BYTES = 256 * 1024;
    static constexpr std::size_t MAX_OLDER_FILES = 64;

    explicit EventOutbox(std::string path);
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    // Up to `maxLines` undelivered lines (and about `maxBytes`), oldest first; empty when all
    // that is written is delivered. The same lines again until Advance moves past them.
    std::vector<OutboxLine> Peek(std::size_t maxLines, std::size_t maxBytes);
    // The first `count` lines of the last Peek are done with (delivered or dropped); recorded.
    void Advance(std::size_t count);

    const std::string& Path() const { return path; }
    // Undelivered lines lost to the disk budget.
    std::uint64_t BudgetGap() const { return budgetGap; }

private:
    struct Span {
        std::uint64_t end;  // offset just past the line break
        std::string id;
    };
    std::vector<std::string> Files() const;  // oldest first
    bool OpenAt(const std::string& file, std::uint64_t offset, const std::string& lastId);
    void Resume();
    bool NextFile();
    bool LineEndingAt(std::uint64_t offset, std::string& id) const;
    bool FindId(const std::string& id);
    void SaveCursor();
    void Close();
    std::uint64_t CountLinesFrom(std::uint64_t offset) const;

    std::string path, cursorPath;
    PosixFileOps ops;
    int fd = -1;
    std::uint64_t inode = 0, offset = 0;
    std::string lastId;
    bool resumed = false;
    std::vector<Span> peeked;
    std::uint64_t budgetGap = 0;
    bool reportedSkip = false, cursorFailing = false;
};

// The "id" of one line, or empty when it is no JSON object with a string id.
std::string EventIdOf(const std::string& line);

}  // namespace Brackle::Engine
