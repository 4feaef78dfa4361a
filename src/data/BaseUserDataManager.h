#pragma once
// The generic record store: builds a default record, loads it from a file in the data
// directory, writes it back whole, and carries data over from an earlier version's file.
// Every write is crash-safe (temporary file, flush, rename, flush the directory), so a crash
// in the middle of a save leaves the previous record or the new one; a temporary file left
// by such a crash is removed at load, after a records journal left by a cut-off joint write
// (RecordJournal) has been played forward. A record file this run cannot open (no permission,
// an I/O error, a directory in its place) is not damaged: it is left as it is, the store plays on
// a fresh record in memory, and no store writes until the next run (Engine::KeptFiles).
//
// T is the concrete manager (the singleton's type argument); B the record type.
#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BaseUserDataModel.h"
#include "data/RecordJournal.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {

template <class T, class B>
class BaseUserDataManager {
public:
    virtual ~BaseUserDataManager() = default;

    // Component life cycle: created, then started.
    void Awake() { isHaveData = false; }
    void Start() {
        OnInitData();
        Load();
    }

    B& DataModel() { return *dataModel; }
    const B& DataModel() const { return *dataModel; }
    void SetDataModel(B model) { dataModel = std::move(model); }
    bool HasDataModel() const { return dataModel.has_value(); }
    bool IsGetDataDone() const { return isGetDataDone; }
    bool IsHaveData() const { return isHaveData; }

    // Builds a fresh default record into dataModel and sets linkData and linkOldData.
    virtual void OnInitData() = 0;
    virtual void MigrateData() {}
    virtual void ResetData() {
        OnInitData();
        dataModel->OnInit();
        Save();
    }
    virtual void OnCreateData() {}
    virtual void Save() {
        if (!dataModel || !MayWrite()) return;
        Commit(EncodeRecord(*dataModel));
    }
    virtual void Load();

    const std::string& LinkData() {
        if (fullPath.empty()) fullPath = Engine::JoinPath(persistentDataPath, linkData);
        return fullPath;
    }
    const std::string& LinkOldData() {
        if (fullOldPath.empty()) fullOldPath = Engine::JoinPath(persistentDataPath, linkOldData);
        return fullOldPath;
    }

    // The persistent data directory; set before the component starts.
    void SetPersistentDataPath(std::string dir) {
        persistentDataPath = std::move(dir);
        fullPath.clear();
        fullOldPath.clear();
    }
    // nullptr: the process-wide file operations.
    void SetFileOps(Engine::IFileOps* ops) { fileOps = ops; }

    // An unreadable record is kept beside it under its name and this suffix.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

protected:
    Engine::IFileOps& Ops() const { return fileOps ? *fileOps : Engine::FileOps::Get(); }

    // False without a file name and while a kept file this run cannot open holds every write.
    bool MayWrite() const { return !linkData.empty() && !Engine::KeptFiles::WritesHeld(); }

    // Writes encoded bytes and records the outcome; the saved-game store sends this through
    // its serial writer instead.
    virtual void Commit(std::vector<std::uint8_t> bytes) { FinishWrite(WriteFile(LinkData(), bytes), linkData); }

    bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
        return Engine::AtomicWriteFile(path, bytes, Ops());
    }
    // Safe on any thread.
    void FinishWrite(bool ok, const std::string& name) {
        if (ok) isHaveData = true;
        else Engine::Debug::LogError("Can's save: " + name);
        isGetDataDone = true;
    }

    // A record file that is there but cannot be opened this run: not damaged, only out of reach.
    struct OutOfReach : std::runtime_error {
        OutOfReach(const std::string& what, Engine::FileRead read) : std::runtime_error(what), read(std::move(read)) {}
        Engine::FileRead read;
    };

    // Reads and decodes a record file; throws OutOfReach when it cannot be opened, and an
    // NrbfError on anything unreadable or of another class. Members a later release added are
    // left out, and named in the log.
    B ReadRecordFile(const std::string& path) const {
        Engine::FileRead read = Ops().Read(path);
        if (Engine::OutOfReach(read.status)) throw OutOfReach("cannot open " + path, std::move(read));
        if (read.status != Engine::ReadStatus::Ok) throw Nrbf::NrbfError(Engine::ReadFailure(read) + ": " + path);
        std::vector<std::string> unknown;
        B record = DecodeRecord<B>(read.bytes, &unknown);
        if (!unknown.empty()) {
            std::string names;
            for (auto& name : unknown) names += (names.empty() ? "" : ", ") + name;
            Engine::Debug::LogWarning(path.substr(path.find_last_of('/') + 1) + ": read without the members this build does not know: " + names);
        }
        return record;
    }

    std::optional<B> dataModel;
    std::atomic<bool> isHaveData{false};
    std::atomic<bool> isGetDataDone{false};
    std::string linkData;
    std::string linkOldData;
    std::string fullPath;
    std::string fullOldPath;

private:
    // The unreadable record moves aside (the latest one kept) before a fresh one is written in
    // its place, so its bytes are there for whoever looks after the player's files. A rename
    // is a single step: a crash leaves the file where it was or where it went.
    void KeepDamagedFile() {
        const std::string& path = LinkData();
        if (!Ops().Exists(path)) return;
        const std::string kept = linkData + DAMAGED_SUFFIX;
        if (Ops().Rename(path, path + DAMAGED_SUFFIX)) {
            Ops().SyncDirectory(Engine::ParentDirectory(path));
            Engine::Debug::LogError(linkData + ": the unreadable file is kept as " + kept);
        } else {
            Engine::Debug::LogError(linkData + ": cannot keep the unreadable file as " + kept);
        }
    }

    void CreateFresh() {
        dataModel->OnInit();
        OnCreateData();
        if (!linkOldData.empty() && Ops().Exists(LinkOldData())) MigrateData();
        Save();
    }

    std::string persistentDataPath;
    Engine::IFileOps* fileOps = nullptr;
};

template <class T, class B>
void BaseUserDataManager<T, B>::Load() {
    Engine::Debug::Log("Load Data starting: " + linkData);
    OnInitData();
    try {
        RecordJournal::Replay(Engine::ParentDirectory(LinkData()), Ops());
        Engine::RemoveLeftoverTemp(LinkData(), Ops());
        if (Ops().Exists(LinkData())) {
            B loaded = ReadRecordFile(LinkData());
            dataModel = std::move(loaded);
            Engine::Debug::Log("Load Data complete: " + linkData);
            isHaveData = true;
            isGetDataDone = true;
            return;
        }
        CreateFresh();
        Engine::Debug::Log("CreateData complete: " + linkData);
    } catch (const OutOfReach& e) {
        // The file stays exactly as it is; this run plays on a fresh record in memory and saves
        // none, so a later run that can open it finds everything.
        OnInitData();
        Engine::KeptFiles::CannotOpen(linkData, e.read);
        dataModel->OnInit();
        OnCreateData();
        isGetDataDone = true;
    } catch (const std::exception& e) {
        isGetDataDone = true;
        KeepDamagedFile();
        if (!dataModel) OnInitData();
        CreateFresh();
        Engine::Debug::LogError("Load Data failed: " + linkData);
        // Which byte was wrong, for whoever reads the developer log.
        Engine::Debug::LogError(linkData + ": " + e.what());
    }
}

}  // namespace Brackle::Quillory::Main
