/*
 * Does the engine's file access with POSIX calls and builds the crash-safe write from single steps
 * that can be replaced. Get hands out the installed IFileOps, or the built-in POSIX object when
 * none is set, and AtomicWriteFile drives the one it receives through write, sync, rename and
 * directory sync in that order. Reading is bounded: ReadAll passes its limit to ReadRegularFile
 * and turns every failure into nullopt.
 */
#include "platform/engine/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Threads.h"

namespace Brackle::Engine {

namespace {
PosixFileOps posixOps;
// Null selects posixOps. The pointer is not owned, so an object given to Set must outlive its use
// or be unset first.
IFileOps* currentOps = nullptr;

// fsync acts on the file, not on the descriptor, so a fresh one also flushes what WriteNew wrote
// through its own, already closed one.
bool FsyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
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

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return result;
    struct stat st {};
    // Checked on the open descriptor, so the file examined is the very one read, even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::NotRegular;
        return result;
    }
    std::vector<std::uint8_t> out;
    std::uint8_t buf[16384];
    for (;;) {
        // One byte past the limit tells a file of exactly maxBytes from a bigger one.
        const std::size_t room = maxBytes - out.size() + 1;
        // The subtraction above cannot wrap, since out never exceeds maxBytes here. With maxBytes
        // 20000 a full first read takes 16384 bytes and the next asks for at most 3617; a 20001st
        // byte means TooLarge.
        ssize_t n = ::read(fd, buf, room < sizeof buf ? room : sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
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

std::optional<std::vector<std::uint8_t>> PosixFileOps::ReadAll(const std::string& path) {
    FileRead read = ReadRegularFile(path, MAX_READ_BYTES);
    // A missing file ends as CannotOpen and gives nullopt without a log line.
    switch (read.status) {
        case ReadStatus::Ok: return std::move(read.bytes);
        case ReadStatus::NotRegular: Debug::LogWarning("not a regular file: " + path); break;
        case ReadStatus::TooLarge:
            Debug::LogWarning("larger than " + std::to_string(MAX_READ_BYTES) + " bytes: " + path);
            break;
        case ReadStatus::CannotOpen:
        case ReadStatus::ReadError: break;
    }
    return std::nullopt;
}

bool PosixFileOps::WriteNew(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Without blocking: a FIFO left in the temporary file's place fails the write instead of
    // stalling it until a reader comes.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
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
    // close can report a write error that came late, so its result decides success.
    return ::close(fd) == 0;
}

bool PosixFileOps::Sync(const std::string& path) { return !options.flushToDisk || FsyncPath(path, O_RDONLY); }

bool PosixFileOps::Rename(const std::string& from, const std::string& to) {
    // The file being replaced is freed when its last reference goes, which on a journaling
    // file system is a good part of the rename's cost. Held open across the rename, it is
    // freed after the job instead, once whoever waits for the write has been let go.
    const int replaced = ::open(to.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
