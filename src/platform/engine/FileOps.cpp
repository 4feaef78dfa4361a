#include "platform/engine/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Threads.h"

namespace Brackle::Engine {

namespace {
PosixFileOps posixOps;
// Null selects posixOps. The pointer is not owned, so an object given to Set must outlive its use
// or be unset first.
IFileOps* currentOps = nullptr;

bool FsyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
}  // namespace

bool PosixFileOps::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, bool refuseLinks) {
    FileRead result;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (refuseLinks ? O_NOFOLLOW : 0));
    if (fd < 0) {
        result.error = errno;
        if (refuseLinks && errno == ELOOP) result.status = ReadStatus::Link;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A directory cannot be opened as the file, but the file is not lost: whoever put it
        // there may take it away.
        result.status = S_ISDIR(st.st_mode) ? ReadStatus::CannotOpen : ReadStatus::NotRegular;
        result.error = S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        return result;
    }
    std::vector<std::uint8_t> out;
    std::uint8_t buf[16384];
    for (;;) {
        // One byte past the limit tells a file of exactly maxBytes from a bigger one.
        const std::size_t room = maxBytes - out.size() + 1;
        ssize_t n = ::read(fd, buf, room < sizeof buf ? room : sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errno;
            ::close(fd);
            result.status = ReadStatus::ReadError;
            return result;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
        if (out.size() > maxBytes) {
            ::close(fd);
            result.status = ReadStatus::TooLarge;
            return result;
        }
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    result.bytes = std::move(out);
    return result;
}

std::string ReadFailure(const FileRead& read) {
    switch (read.status) {
        case ReadStatus::Ok: return "read";
        case ReadStatus::NotRegular: return "not a regular file";
        case ReadStatus::TooLarge: return "larger than " + std::to_string(MAX_READ_BYTES) + " bytes";
        case ReadStatus::Link: return "a link, not a file";
        case ReadStatus::CannotOpen:
        case ReadStatus::ReadError: break;
    }
    return read.error == EISDIR ? std::string("a directory is in its place")
                                : std::string(read.error ? std::strerror(read.error) : "cannot open");
}

std::optional<std::vector<std::uint8_t>> IFileOps::ReadAll(const std::string& path) {
    FileRead read = Read(path);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    return std::move(read.bytes);
}

FileRead PosixFileOps::Read(const std::string& path) {
    FileRead read = ReadRegularFile(path, MAX_READ_BYTES, /*refuseLinks=*/true);
    switch (read.status) {
        case ReadStatus::Ok: break;
        case ReadStatus::NotRegular:
        case ReadStatus::TooLarge:
        case ReadStatus::Link: Debug::LogWarning(ReadFailure(read) + ": " + path); break;
        case ReadStatus::CannotOpen:
        case ReadStatus::ReadError: break;
    }
    return read;
}

int OpenForWriting(const std::string& path, int flags, unsigned mode) {
    flags |= O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
    const bool exclusive = (flags & O_EXCL) != 0;
    if (fd >= 0 || !(errno == ELOOP || (exclusive && errno == EEXIST))) return fd;
    // Only a link or, for a file made afresh, a leftover of a cut-off write: never a directory.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    const bool link = S_ISLNK(st.st_mode);
    if (::unlink(path.c_str()) != 0) return -1;
    Debug::LogWarning((link ? "removed a link in the place of " : "removed a leftover in the place of ") + path);
    return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}

bool PosixFileOps::WriteNew(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Made afresh and never through a link: whatever a cut-off write (or anyone) left in the
    // temporary file's place goes first, so a FIFO there cannot stall the write nor a link
    // lead it outside.
    int fd = OpenForWriting(path, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

bool PosixFileOps::Sync(const std::string& path) { return !options.flushToDisk || FsyncPath(path, O_RDONLY); }

bool PosixFileOps::Rename(const std::string& from, const std::string& to) {
    // The file being replaced is freed when its last reference goes, which on a journaling
    // file system is a good part of the rename's cost. Held open across the rename, it is
    // freed after the job instead, once whoever waits for the write has been let go.
    const int replaced = ::open(to.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const bool ok = std::rename(from.c_str(), to.c_str()) == 0;
    if (replaced >= 0) SerialWorker::AfterThisJob([replaced] { ::close(replaced); });
    return ok;
}

bool PosixFileOps::SyncDirectory(const std::string& dir) {
    if (!options.flushToDisk) return true;
    return FsyncPath(dir.empty() ? std::string(".") : dir, O_RDONLY | O_DIRECTORY);
}

bool PosixFileOps::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixFileOps::MakeDirectories(const std::string& dir) {
    std::error_code ec;
    // An existing directory makes this return false without an error, so ec decides and not the
    // return value.
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

namespace KeptFiles {
namespace {
std::atomic<bool> held{false};
std::atomic<bool> noticeArmed{false};
}  // namespace

void CannotOpen(const std::string& name, const FileRead& read) {
    Debug::LogError(name + " can't be read right now (" + ReadFailure(read) +
                    "): left as it is, and this run writes none of the kept files");
    if (!held.exchange(true)) noticeArmed = true;
}
bool WritesHeld() { return held; }
bool TakeNotice() { return noticeArmed.exchange(false); }
void Reset() {
    held = false;
    noticeArmed = false;
}
}  // namespace KeptFiles

namespace FileOps {
IFileOps& Get() { return currentOps ? *currentOps : posixOps; }
void Set(IFileOps* ops) { currentOps = ops; }
}  // namespace FileOps

// Beside the target, because rename cannot cross file systems. The name is fixed, so
// RemoveLeftoverTemp can find it, and two writes of one path must not overlap.
std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

// "saves/a.dat" gives "saves", "a.dat" gives "." and "/a.dat" gives "/".
std::string ParentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool AtomicWriteFile(const std::string& path, const std::vector<std::uint8_t>& data, IFileOps& ops) {
    const std::string tmp = TempPathFor(path);
    // Synced before the rename: otherwise a power loss could leave the final name on data that
    // never reached the disk.
    if (!ops.WriteNew(tmp, data.data(), data.size()) || !ops.Sync(tmp)) {
        ops.Remove(tmp);
        return false;
    }
    if (!ops.Rename(tmp, path)) {
        ops.Remove(tmp);
        return false;
    }
    // The rename has happened; a failed directory flush only weakens durability, not integrity.
    ops.SyncDirectory(ParentDirectory(path));
    return true;
}

bool AtomicWriteFile(const std::string& path, const std::string& text, IFileOps& ops) {
    return AtomicWriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()), ops);
}

void RemoveLeftoverTemp(const std::string& path, IFileOps& ops) {
    const std::string tmp = TempPathFor(path);
    if (ops.Exists(tmp)) ops.Remove(tmp);
}

}  // namespace Brackle::Engine
