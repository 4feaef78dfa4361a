#pragma once
// Every file the game writes goes through this interface, so tests can fail or cut off a
// write at any single step. AtomicWriteFile is the crash-safe write: a kill at any moment
// leaves the old file or the new one, never a damaged one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brackle::Engine {

// Ok; CannotOpen and ReadError: the file may be sound but this run cannot reach it (no
// permission, an I/O error, a directory in its place); NotRegular, Link and TooLarge: what is
// there is no file of ours.
enum class ReadStatus { Ok, CannotOpen, NotRegular, TooLarge, ReadError, Link };

struct FileRead {
    ReadStatus status = ReadStatus::CannotOpen;
    std::vector<std::uint8_t> bytes;  // set when Ok
    int error = 0;                    // errno of a failed open or read
};

// The file is perhaps whole, only out of reach: it must be left as it is, not replaced.
inline bool OutOfReach(ReadStatus s) { return s == ReadStatus::CannotOpen || s == ReadStatus::ReadError; }
// Why a read failed, for a log line.
std::string ReadFailure(const FileRead& read);

class IFileOps {
public:
    virtual ~IFileOps() = default;
    virtual bool Exists(const std::string& path) = 0;
    // A whole regular file of at most MAX_READ_BYTES; a link in the file's place is refused
    // (ReadStatus::Link), never followed.
    virtual FileRead Read(const std::string& path) = 0;
    // Read's bytes, or nullopt for any failure.
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path);
    // The steps of a crash-safe write; each returns false on failure.
    // Creates the file afresh (OpenForWriting with O_EXCL) and writes it.
    virtual bool WriteNew(const std::string& path, const std::uint8_t* data, std::size_t size) = 0;
    virtual bool Sync(const std::string& path) = 0;               // flush a file's data to disk
    virtual bool Rename(const std::string& from, const std::string& to) = 0;  // atomic replace
    virtual bool SyncDirectory(const std::string& dir) = 0;
    virtual bool Remove(const std::string& path) = 0;
    virtual bool MakeDirectories(const std::string& dir) = 0;
};

// POSIX implementation.
class PosixFileOps : public IFileOps {
public:
    struct Options {
        // False: Sync and SyncDirectory flush nothing and succeed. A write then survives a
        // killed process (the kernel holds the data, and the rename still swaps whole files)
        // but not a power loss. For a process whose only promise is the former.
        bool flushToDisk = true;
    };
    PosixFileOps() = default;
    explicit PosixFileOps(Options options) : options(options) {}

    bool Exists(const std::string& path) override;
    FileRead Read(const std::string& path) override;
    bool WriteNew(const std::string& path, const std::uint8_t* data, std::size_t size) override;
    bool Sync(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool SyncDirectory(const std::string& dir) override;
    bool Remove(const std::string& path) override;
    bool MakeDirectories(const std::string& dir) override;

private:
    Options options;
};

// No file the game reads back (records, settings) comes near this.
inline constexpr std::size_t MAX_READ_BYTES = 1 << 20;

// Reads a whole regular file of at most `maxBytes`. Opened without blocking and checked before
// the first read, so a FIFO or a device in the file's place can neither stall the caller nor
// feed it without end; the read stops past `maxBytes` whatever size the file reports. With
// `refuseLinks` a link in the file's place is not followed (ReadStatus::Link).
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, bool refuseLinks = false);

// Opens a file the game writes: `flags` (O_WRONLY or O_RDWR, O_CREAT, and O_EXCL, O_APPEND or
// O_TRUNC as needed) plus O_NOFOLLOW, so a planted link can never lead a write outside the
// data directory. A link in the file's place (and, with O_EXCL, any file already there; never a
// directory) is removed with a log line and the open tried once more. The descriptor, or -1
// with errno set.
int OpenForWriting(const std::string& path, int flags, unsigned mode = 0644);

// A file the game keeps (a record, the settings) that this run cannot open is left exactly as
// it is: the run plays on fresh values in memory and writes none of the kept files, so nothing
// is lost for a later run that can open it; the player is told once.
namespace KeptFiles {
// Logs which file and why, holds the writes and arms the notice.
void CannotOpen(const std::string& name, const FileRead& read);
bool WritesHeld();
// True once after the first CannotOpen of the run.
bool TakeNotice();
// A new run: for tests.
void Reset();
}  // namespace KeptFiles

namespace FileOps {
IFileOps& Get();
void Set(IFileOps* ops);  // nullptr restores the POSIX implementation; not owned
}  // namespace FileOps

// The temporary file a crash-safe write of `path` goes through.
std::string TempPathFor(const std::string& path);

// Writes `data` to `path` crash-safely: temporary file in the same directory, flush, rename
// over the old file, flush the directory. False (and the old file untouched) on any failure.
bool AtomicWriteFile(const std::string& path, const std::vector<std::uint8_t>& data,
                     IFileOps& ops = FileOps::Get());
bool AtomicWriteFile(const std::string& path, const std::string& text, IFileOps& ops = FileOps::Get());

// Removes a temporary file left behind by a write that was cut off.
void RemoveLeftoverTemp(const std::string& path, IFileOps& ops = FileOps::Get());

std::string ParentDirectory(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace Brackle::Engine
