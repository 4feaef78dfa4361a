#include "platform/services/EventLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct EventLogFile::State {
    std::string path;
    std::size_t rotateBytes = ROTATE_BYTES;
    std::mutex mutex;
    std::vector<std::string> pending;
    bool scheduled = false;
    std::uint64_t lastTicket = 0;
    // Worker-thread only.
    int fd = -1;
    std::size_t size = 0;
    bool failing = false;

    ~State() {
        if (fd >= 0) ::close(fd);
    }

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

    void Rotate() {
        ::close(fd);
        fd = -1;
        const std::string older = path + OLDER_SUFFIX;
        if (::rename(path.c_str(), older.c_str()) != 0) Debug::LogError("cannot rotate " + FileName(path) + ": " + std::strerror(errno));
        Open();
    }

    void WriteBatch(std::vector<std::string> lines) {
        std::string bytes;
        for (const std::string& l : lines) {
            bytes += l;
            bytes += '\n';
        }
        if (fd < 0 && !Open()) return;
        if (size > 0 && size + bytes.size() > rotateBytes) {
            Rotate();
            if (fd < 0) return;
        }
        if (size > 0) {
            // A crash may have cut the last line short; ours start on a line of their own.
            char last = '\n';
            if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n') bytes.insert(0, 1, '\n');
        }
        if (!WriteAll(fd, bytes)) {
            Fail(std::strerror(errno));
            return;
        }
        failing = false;
        size += bytes.size();
    }
};

EventLogFile::EventLogFile(std::string path, SerialWorker& worker, std::size_t rotateBytes)
    : state(std::make_shared<State>()), worker(worker) {
    state->path = std::move(path);
    state->rotateBytes = rotateBytes;
}

EventLogFile::~EventLogFile() { Flush(std::chrono::seconds(2)); }

void EventLogFile::Append(std::string line) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->pending.push_back(std::move(line));
    if (state->scheduled) return;
    state->scheduled = true;
    state->lastTicket = worker.Post([s = state] {
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> l(s->mutex);
            lines.swap(s->pending);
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
    return ticket == 0 || worker.WaitFor(ticket, timeout);
}

const std::string& EventLogFile::Path() const { return state->path; }

}  // namespace Brackle::Engine
