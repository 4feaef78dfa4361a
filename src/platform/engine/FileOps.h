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

class IFileOps {
public:
    virtual ~IFileOps() = default;
    virtual bool Exists(const std::string& path) = 0;
    // nullopt when the file cannot be read, is not a regular file or holds more than
    // MAX_READ_BYTES: such a file is damaged.
    virtual std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) = 0;
    // The steps of a crash-safe write; each returns false on failure.
    virtual bool WriteNew(const std::string& path, const std::uint8_t* data, std::size_t size) = 0;  // create/truncate, write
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
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) override;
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

enum class ReadStatus { Ok, CannotOpen, NotRegular, TooLarge, ReadError };

struct FileRead {
    ReadStatus status = ReadStatus::CannotOpen;
    std::vector<std::uint8_t> bytes;  // set when Ok
};

// Reads a whole regular file of at most `maxBytes`. Opened without blocking and checked before
// the first read, so a FIFO or a device in the file's place can neither stall the caller nor
// feed it without end; the read stops past `maxBytes` whatever size the file reports.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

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
