#include "platform/services/EventLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct EventLogFile::State {
    std::string path;
    EventLogFileOptions options;
    std::mutex mutex;
    std::vector<std::string> pending;
    bool scheduled = false;
    std::uint64_t lastTicket = 0;
    std::atomic<std::uint64_t> unwrittenTotal{0};
    // Worker-thread only.
    int fd = -1;
    std::size_t size = 0;
    bool failing = false;
    std::uint64_t unwrittenUnreported = 0;

    ~State() {
        if (fd >= 0) ::close(fd);
    }

    // Only the first of a run of failures is logged. Closing the descriptor makes the next batch
    // try Open again.
    void Fail(const std::string& what) {
        if (!failing) Debug::LogError("cannot write " + FileName(path) + ": " + what);
        failing = true;
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // Opened without blocking and checked, so a FIFO or a device in the file's place is refused;
    // a link there is removed rather than followed out of the data directory.
    bool Open() {
        fd = OpenForWriting(path, O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK);
        if (fd < 0) {
            Fail(std::strerror(errno));
            return false;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            Fail("not a regular file");
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        size = static_cast<std::size_t>(st.st_size);
        return true;
    }

    // Every older file moves one place back; the one past the budget goes.
    void Rotate() {
        ::close(fd);
        fd = -1;
        const std::size_t kept = std::max<std::size_t>(options.keptOlder, 1);
        ::unlink(OlderPath(path, kept).c_str());
        for (std::size_t n = kept; n > 1; --n) ::rename(OlderPath(path, n - 1).c_str(), OlderPath(path, n).c_str());
        if (::rename(path.c_str(), OlderPath(path, 1).c_str()) != 0)
            Debug::LogError("cannot rotate " + FileName(path) + ": " + std::strerror(errno));
        Open();
    }

    ssize_t WriteOnce(const char* data, std::size_t n) {
        for (;;) {
            const ssize_t r = options.write ? options.write(fd, data, n) : ::write(fd, data, n);
            if (r < 0 && errno == EINTR) continue;
            return r;
        }
    }

    // Writes `bytes` (whole lines) and returns how many of them reached the file; the file
    // never keeps part of a line.
    std::size_t WriteWholeLines(const std::string& bytes, int& error) {
        std::size_t done = 0;
        error = 0;
        while (done < bytes.size()) {
            const ssize_t r = WriteOnce(bytes.data() + done, bytes.size() - done);
            if (r < 0) {
                error = errno;
                break;
            }
            const std::size_t end = done + static_cast<std::size_t>(r);
            if (end == bytes.size()) {
                done = end;
                break;
            }
            const std::size_t lastBreak = end > done ? bytes.rfind('\n', end - 1) : std::string::npos;
            const std::size_t whole = lastBreak != std::string::npos && lastBreak >= done ? lastBreak + 1 : done;
            if (whole != end && ::ftruncate(fd, static_cast<off_t>(size + whole)) != 0) {
                error = errno;
                done = end;  // the cut failed: what is there is counted as there
                break;
            }
            if (whole == done) {
                error = ENOSPC;  // not one more line fits
                break;
            }
            done = whole;
        }
        return done;
    }

    void WriteBatch(std::vector<std::string> lines) {
        if (fd < 0 && !Open()) {
            Unwritten(lines.size());
            return;
        }
        std::string bytes;
        for (const std::string& l : lines) {
            bytes += l;
            bytes += '\n';
        }
        if (size > 0 && size + bytes.size() > options.rotateBytes) {
            Rotate();
            if (fd < 0) {
                Unwritten(lines.size());
                return;
            }
        }
        std::size_t lead = 0;
        if (size > 0) {
            // A crash may have cut the last line short; ours start on a line of their own.
            char last = '\n';
            if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n') {
                bytes.insert(0, 1, '\n');
                lead = 1;
            }
        }
        int error = 0;
        const std::size_t written = WriteWholeLines(bytes, error);
        size += written;
        if (written < bytes.size()) {
            // Count the lines whose line break did not make it.
            std::size_t whole = 0, end = lead;
            for (const std::string& l : lines) {
                end += l.size() + 1;
                if (end <= written) ++whole;
            }
            Unwritten(lines.size() - whole);
            Fail(std::strerror(error ? error : ENOSPC));
            return;
        }
        failing = false;
        if (unwrittenUnreported > 0) {
            Debug::LogError(std::to_string(unwrittenUnreported) + " events were not written (" + FileName(path) + ")");
            unwrittenUnreported = 0;
        }
        if (options.onWritten) options.onWritten();
    }

    void Unwritten(std::size_t count) {
        unwrittenUnreported += count;
        unwrittenTotal += count;
    }
};

EventLogFile::EventLogFile(std::string path, SerialWorker& worker, EventLogFileOptions options)
    : state(std::make_shared<State>()), worker(worker) {
    state->path = std::move(path);
    state->options = std::move(options);
}

// The worker must outlive this object, since Flush waits on it here.
EventLogFile::~EventLogFile() { Flush(std::chrono::seconds(2)); }

std::string EventLogFile::OlderPath(const std::string& path, std::size_t n) { return path + "." + std::to_string(n); }

void EventLogFile::Append(std::string line) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->pending.push_back(std::move(line));
    // The waiting job has not yet taken the queue, so it will carry this line as well.
    if (state->scheduled) return;
    state->scheduled = true;
    state->lastTicket = worker.Post([s = state] {
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> l(s->mutex);
            lines.swap(s->pending);
            // Cleared under the same lock as the swap: a line appended from here on posts a new
            // job.
            s->scheduled = false;
        }
        s->WriteBatch(std::move(lines));
    });
}

bool EventLogFile::Flush(std::chrono::milliseconds timeout) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        ticket = state->lastTicket;
    }
    // Ticket 0 means nothing was ever posted. Otherwise the last ticket covers every queued line,
    // because a line either posted that job or joined its batch.
    return ticket == 0 || worker.WaitFor(ticket, timeout);
}

const std::string& EventLogFile::Path() const { return state->path; }

std::uint64_t EventLogFile::Unwritten() const { return state->unwrittenTotal.load(); }

}  // namespace Brackle::Engine
