/*
 * Makes a group of file replacements all-or-nothing by first putting their new bytes into one
 * journal file. WriteTogether encodes the entries, syncs the journal, replaces each file and then
 * removes the journal; Replay decodes a journal it finds and repeats the last two steps. Repeating
 * them gives the same files, because each is written whole from the same bytes. A half-written
 * journal is told from a complete one by the checksum at its end.
 */
#include "data/RecordJournal.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace Brackle::Quillory::Main::RecordJournal {

namespace {

// Layout, little-endian: magic, entry count, then per entry the name's length and bytes and the
// record's length and bytes, then a checksum of everything before it.
constexpr std::uint8_t MAGIC[4] = {'Q', 'R', 'J', '1'};
// Decode enforces these limits, so a unit has to stay inside them: a journal of nine entries would
// not be read back.
constexpr std::uint32_t MAX_ENTRIES = 8;
constexpr std::uint32_t MAX_NAME = 64;
constexpr std::uint32_t MAX_RECORD = 4u << 20;

// Relies on the unsigned multiplication wrapping at 64 bits; each byte goes in before it.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Little-endian unsigned numbers of either width.
template <class U>
void Put(std::vector<std::uint8_t>& out, U v) {
    for (std::size_t i = 0; i < sizeof(U); ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// `at` never passes the end, and a failed read moves nothing, so Decode can give up at the first
// false.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes(bytes) {}
    bool Take(std::size_t n, std::span<const std::uint8_t>& out) {
        // Compared with what is left rather than as at + n, which could overflow: at 6 of 10
        // bytes, 5 is refused.
        if (n > bytes.size() - at) return false;
        out = bytes.subspan(at, n);
        at += n;
        return true;
    }
    template <class U>
    bool Number(U& v) {
        std::span<const std::uint8_t> b;
        if (!Take(sizeof(U), b)) return false;
        v = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(b[i]) << (8 * i);
        return true;
    }
    std::size_t At() const { return at; }
    bool AtEnd() const { return at == bytes.size(); }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// A plain file name of the directory: a replay can only ever write the directory's records.
bool PlainName(const std::string& name) {
    // Without a slash in the allowed characters and without a leading dot, a name cannot lead to
    // another directory. The journal's own name is refused so that no record replaces the journal
    // during its replay.
    if (name.empty() || name.size() > MAX_NAME || name.front() == '.' || name == FILE_NAME) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool WriteRecords(const std::string& dir, const std::vector<Entry>& entries, Engine::IFileOps& ops) {
    bool ok = true;
    // The write stands before `&& ok`, so the remaining entries are still tried after one fails.
    for (const Entry& e : entries) ok = Engine::AtomicWriteFile(Engine::JoinPath(dir, e.name), e.bytes, ops) && ok;
    return ok;
}

}  // namespace

std::vector<std::uint8_t> Encode(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> out(std::begin(MAGIC), std::end(MAGIC));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(e.bytes.size()));
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    // The sum is taken before Put appends it. One entry named a.dat with 3 bytes gives 4 + 4 + 9 +
    // 7 + 8 = 32 bytes.
    Put<std::uint64_t>(out, Checksum(out));
    return out;
}

std::optional<std::vector<Entry>> Decode(std::span<const std::uint8_t> bytes) {
    Cursor in(bytes);
    std::span<const std::uint8_t> magic;
    std::uint32_t count = 0;
    if (!in.Take(sizeof MAGIC, magic) || !std::equal(magic.begin(), magic.end(), std::begin(MAGIC)) || !in.Number(count) ||
        count == 0 || count > MAX_ENTRIES)
        return std::nullopt;
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameSize = 0, recordSize = 0;
        std::span<const std::uint8_t> name, record;
        // Each length is checked before its bytes are taken, and the || chain stops at the first
        // failure, so a damaged length asks for no large copy.
        if (!in.Number(nameSize) || nameSize > MAX_NAME || !in.Take(nameSize, name) || !in.Number(recordSize) ||
            recordSize > MAX_RECORD || !in.Take(recordSize, record))
            return std::nullopt;
        Entry e{std::string(name.begin(), name.end()), std::vector<std::uint8_t>(record.begin(), record.end())};
        if (!PlainName(e.name)) return std::nullopt;
        entries.push_back(std::move(e));
    }
    // Noted before the sum is read, since the sum covers just the bytes up to here.
    const std::size_t body = in.At();
    std::uint64_t sum = 0;
    if (!in.Number(sum) || !in.AtEnd() || sum != Checksum(bytes.first(body))) return std::nullopt;
    return entries;
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteTogether(const std::string& dir, const std::vector<Entry>& entries, Engine::IFileOps& ops) {
    const std::string journal = Engine::JoinPath(dir, FILE_NAME);
    const std::vector<std::uint8_t> bytes = Encode(entries);
    // No record has been touched yet, so dropping the journal leaves the old unit intact.
    if (!ops.WriteNew(journal, bytes.data(), bytes.size()) || !ops.Sync(journal)) {
        ops.Remove(journal);
        return false;
    }
    // The journal's name is on disk before the first record is replaced.
    ops.SyncDirectory(dir);
    if (!WriteRecords(dir, entries, ops)) return false;
    ops.Remove(journal);
    return true;
}

void Replay(const std::string& dir, Engine::IFileOps& ops) {
    const std::string journal = Engine::JoinPath(dir, FILE_NAME);
    if (!ops.Exists(journal)) return;
    const Engine::FileRead read = ops.Read(journal);
    if (Engine::OutOfReach(read.status)) {
        // Left for a run that can read it; the records are used as they stand.
        Engine::Debug::LogError("Records journal can't be read right now (" + Engine::ReadFailure(read) + "): " + journal);
        return;
    }
    const auto entries = read.status == Engine::ReadStatus::Ok ? Decode(read.bytes) : std::nullopt;
    if (!entries) {
        Engine::Debug::LogWarning("Records journal damaged, ignored: " + journal);
        ops.Remove(journal);
        return;
    }
    if (!WriteRecords(dir, *entries, ops)) {
        // Kept: the next load tries again, and the unit stays whole.
        Engine::Debug::LogError("Records journal: cannot finish the interrupted save: " + journal);
        return;
    }
    // Removed last: a kill just before this only makes the next load write the same bytes again.
    ops.Remove(journal);
    Engine::Debug::LogWarning("Records journal: finished the interrupted save");
    // Settings read before the unit was finished are older than its file now: read it again.
    for (const Entry& e : *entries)
        if (Engine::JoinPath(dir, e.name) == Engine::PlayerPrefs::FilePath()) Engine::PlayerPrefs::Unload();
}

}  // namespace Brackle::Quillory::Main::RecordJournal
