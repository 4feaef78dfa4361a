#pragma once
// Several record files written as one unit on disk. Each record keeps its own file and format;
// the unit's new bytes first go, whole and flushed, into a small roll-forward journal next to
// them, then each record is replaced crash-safely, then the journal goes. A kill before the
// journal is complete leaves every record as it was; a kill after it leaves a journal the next
// load plays forward, so every record of the unit is new. A journal that is itself damaged or
// cut off is removed and the records are used as they stand.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/FileOps.h"

namespace Brackle::Quillory::Main::RecordJournal {

inline constexpr const char* FILE_NAME = "records.journal";

// A record's next bytes, under its file name in the journal's directory.
struct Entry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<std::uint8_t> Encode(const std::vector<Entry>& entries);
// nullopt for anything cut off, damaged (checksum), oversized or naming a file outside the
// directory.
std::optional<std::vector<Entry>> Decode(std::span<const std::uint8_t> bytes);

// The file name part of a path.
std::string FileNameOf(const std::string& path);

// Writes every entry's record in `dir` as one unit; false when a step failed (the journal then
// stays when a record may already have been replaced, so the next load still completes the unit).
bool WriteTogether(const std::string& dir, const std::vector<Entry>& entries, Engine::IFileOps& ops);

// Before any record of `dir` is read: completes a unit a kill cut off and removes its journal.
void Replay(const std::string& dir, Engine::IFileOps& ops);

}  // namespace Brackle::Quillory::Main::RecordJournal
