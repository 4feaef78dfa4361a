#include "platform/services/EventOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonLimits.h"
#include "platform/engine/Log.h"
#include "platform/services/EventLogFile.h"

namespace Brackle::Engine {

namespace {

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uint64_t InodeOf(const std::string& path) {
    struct stat st {};
    // A link in a file's place is not ours: nothing is read through it.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_ino);
}

std::string ReadAt(int fd, std::uint64_t offset, std::size_t count) {
    std::string buf(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, buf.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    buf.resize(got);
    return buf;
}

}  // namespace

std::string EventIdOf(const std::string& line) {
    if (line.empty() || line.front() != '{' || !JsonDepthWithin(line, 16)) return "";
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "";
    const auto it = j.find("id");
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

EventOutbox::EventOutbox(std::string p) : path(std::move(p)), cursorPath(path + CURSOR_SUFFIX) {
    RemoveLeftoverTemp(cursorPath, ops);
}

EventOutbox::~EventOutbox() { Close(); }

void EventOutbox::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::vector<std::string> EventOutbox::Files() const {
    std::vector<std::string> files;
    for (std::size_t n = MAX_OLDER_FILES; n >= 1; --n) {
        const std::string older = EventLogFile::OlderPath(path, n);
        if (InodeOf(older)) files.push_back(older);
    }
    if (InodeOf(path)) files.push_back(path);
    return files;
}

bool EventOutbox::OpenAt(const std::string& file, std::uint64_t at, const std::string& id) {
    Close();
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    inode = static_cast<std::uint64_t>(st.st_ino);
    offset = std::min<std::uint64_t>(at, static_cast<std::uint64_t>(st.st_size));
    lastId = id;
    return true;
}

bool EventOutbox::LineEndingAt(std::uint64_t at, std::string& id) const {
    if (at == 0) return false;
    const std::size_t back = static_cast<std::size_t>(std::min<std::uint64_t>(at, MAX_LINE_BYTES + 1));
    const std::string tail = ReadAt(fd, at - back, back);
    if (tail.size() != back || tail.back() != '\n') return false;
    const std::string body = tail.substr(0, tail.size() - 1);
    const auto start = body.rfind('\n');
    id = EventIdOf(start == std::string::npos ? body : body.substr(start + 1));
    return true;
}

bool EventOutbox::FindId(const std::string& id) {
    for (const std::string& file : Files()) {
        if (!OpenAt(file, 0, "")) continue;
        std::uint64_t at = 0;
        for (;;) {
            const std::string chunk = ReadAt(fd, at, MAX_LINE_BYTES);
            const auto nl = chunk.find('\n');
            if (nl == std::string::npos) break;
            std::size_t pos = 0;
            for (auto end = nl; end != std::string::npos; end = chunk.find('\n', pos)) {
                if (EventIdOf(chunk.substr(pos, end - pos)) == id) {
                    offset = at + end + 1;
                    lastId = id;
                    return true;
                }
                pos = end + 1;
            }
            at += pos;
        }
    }
    Close();
    return false;
}

void EventOutbox::Resume() {
    std::uint64_t wantInode = 0, wantOffset = 0;
    std::string wantId;
    const FileRead read = ReadRegularFile(cursorPath, 4096);
    bool haveCursor = false;
    if (read.status == ReadStatus::Ok) {
        const auto j = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
        if (j.is_object() && j.value("inode", nlohmann::json()).is_number_unsigned() &&
            j.value("offset", nlohmann::json()).is_number_unsigned() && j.value("lastId", nlohmann::json()).is_string()) {
            wantInode = j["inode"].get<std::uint64_t>();
            wantOffset = j["offset"].get<std::uint64_t>();
            wantId = j["lastId"].get<std::string>();
            haveCursor = true;
        } else {
            Debug::LogError(FileName(cursorPath) + " is unreadable: the events are sent again from the oldest file");
        }
    }
    const std::vector<std::string> files = Files();
    if (files.empty()) return;
    if (haveCursor) {
        for (const std::string& file : files) {
            if (InodeOf(file) != wantInode || !OpenAt(file, wantOffset, wantId)) continue;
            std::string id;
            if (offset == wantOffset && ((wantOffset == 0 && wantId.empty()) || (LineEndingAt(offset, id) && id == wantId)))
                return;
            Close();
            break;
        }
        if (!wantId.empty() && FindId(wantId)) return;
        if (!wantId.empty())
            Debug::LogError(FileName(path) + ": the file with the last delivered event is gone; events in files removed "
                            "with it while the game was not sending may be lost");
    }
    OpenAt(files.front(), 0, "");
}

bool EventOutbox::NextFile() {
    const std::vector<std::string> files = Files();
    auto it = std::find_if(files.begin(), files.end(), [&](const std::string& f) { return InodeOf(f) == inode; });
    it = it == files.end() ? files.begin() : it + 1;
    if (it == files.end()) return false;
    if (!OpenAt(*it, 0, "")) return false;
    SaveCursor();
    return true;
}

std::uint64_t EventOutbox::CountLinesFrom(std::uint64_t at) const {
    std::uint64_t lines = 0;
    for (;;) {
        const std::string chunk = ReadAt(fd, at, 64 * 1024);
        if (chunk.empty()) return lines;
        lines += static_cast<std::uint64_t>(std::count(chunk.begin(), chunk.end(), '\n'));
        at += chunk.size();
    }
}

std::vector<OutboxLine> EventOutbox::Peek(std::size_t maxLines, std::size_t maxBytes) {
    peeked.clear();
    std::vector<OutboxLine> out;
    if (fd < 0) Resume();
    for (int guard = 0; fd >= 0 && guard < 2 * static_cast<int>(MAX_OLDER_FILES) + 4; ++guard) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return out;
        if (st.st_nlink == 0) {
            // The writer's disk budget removed this file before all of it was delivered.
            if (const std::uint64_t lost = CountLinesFrom(offset); lost > 0) {
                budgetGap += lost;
                Debug::LogError(std::to_string(lost) + " undelivered events in " + FileName(path) +
                                " were dropped to keep the outbox within its disk budget");
            }
            const std::vector<std::string> files = Files();
            if (files.empty() || !OpenAt(files.front(), 0, "")) {
                Close();
                return out;
            }
            SaveCursor();
            continue;
        }
        // Known before the read: a rotated file gets no more lines, so what the read finds is all.
        const std::uint64_t live = InodeOf(path);
        const bool hasNewer = live != 0 && live != inode;
        const std::uint64_t base = offset;
        const std::string chunk = ReadAt(fd, base, std::max<std::size_t>(maxBytes, MAX_LINE_BYTES));
        std::size_t pos = 0, bytes = 0;
        while (out.size() < maxLines) {
            const auto nl = chunk.find('\n', pos);
            if (nl == std::string::npos) break;
            std::string line = chunk.substr(pos, nl - pos);
            std::string id = EventIdOf(line);
            if (id.empty()) {
                if (!out.empty()) break;  // passed over at the next look, so a batch is one run of lines
                if (!reportedSkip && !line.empty())
                    Debug::LogWarning(FileName(path) + ": lines without an event id are not sent (cut lines, or older than ids)");
                reportedSkip = reportedSkip || !line.empty();
                pos = nl + 1;
                offset = base + pos;
                continue;
            }
            if (!out.empty() && bytes + line.size() > maxBytes) break;
            bytes += line.size();
            pos = nl + 1;
            peeked.push_back({base + pos, id});
            out.push_back({std::move(line), std::move(id)});
        }
        if (!out.empty()) return out;
        if (chunk.size() - pos >= MAX_LINE_BYTES) {
            Debug::LogWarning(FileName(path) + ": a line longer than the limit is not sent");
            offset = base + chunk.size();
            continue;
        }
        if (!hasNewer || !NextFile()) return out;
    }
    return out;
}

void EventOutbox::Advance(std::size_t count) {
    count = std::min(count, peeked.size());
    if (count == 0) return;
    offset = peeked[count - 1].end;
    lastId = peeked[count - 1].id;
    peeked.erase(peeked.begin(), peeked.begin() + static_cast<std::ptrdiff_t>(count));
    SaveCursor();
}

void EventOutbox::SaveCursor() {
    const nlohmann::json cursor{{"inode", inode}, {"offset", offset}, {"lastId", lastId}};
    const bool saved = AtomicWriteFile(cursorPath, cursor.dump() + "\n", ops);
    // Once per run of failures (a full disk): what it costs is copies at the next launch.
    if (!saved && !cursorFailing) Debug::LogError("cannot write " + FileName(cursorPath) + ": events may be posted again");
    cursorFailing = !saved;
}

}  // namespace Brackle::Engine
