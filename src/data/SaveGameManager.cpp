/*
 * Writes the running game to disk: a provider fills the record, it is encoded on the calling
 * thread, and a serial worker writes the bytes. A lone saved game goes through PostWrite; together
 * with a companion record, the profile or the settings it goes through PostTogether as one journal
 * unit. Either way the outcome returns through the main loop to HearWrite, which decides whether
 * listeners are told. PostSnapshot and Companion read the record in memory, so TakeSnapshot has to
 * succeed before them.
 */
#include "data/SaveGameManager.h"

#include "data/RecordJournal.h"
#include "data/UserDataManager.h"
#include "platform/engine/Settings.h"

namespace Brackle::Quillory::Main {

// Queued jobs capture a raw `this`, so they must run before the members go. The limit is far
// longer than WRITE_WAIT_LIMIT because giving up here would leave a job using a destroyed store.
SaveGameManager::~SaveGameManager() { Worker().WaitIdle(std::chrono::hours(1)); }

void SaveGameManager::OnInitData() {
    dataModel = SaveGameModel();
    linkData = fileName;
    linkOldData.clear();
}

// Fills the record in place, so false also covers a store that has no provider or no record yet.
bool SaveGameManager::TakeSnapshot() {
    if (!snapshotProvider || !dataModel) return false;
    return snapshotProvider(*dataModel);
}

void SaveGameManager::WriteAndReport(const std::string& path, const std::string& name,
                                     const std::vector<std::uint8_t>& bytes, std::weak_ptr<bool> alive) {
    const bool ok = WriteFile(path, bytes);
    FinishWrite(ok, name);
    // The weak pointer expires with the store, so an outcome that arrives later is dropped without
    // touching `this`.
    Engine::MainLoopQueue::Shared().Post([this, alive = std::move(alive), ok] {
        if (alive.lock()) HearWrite(ok);
    });
}

// With a listener attached, the outcomes fail, fail, ok give one false and then one true. A
// success after a failure nobody was told of only resets saveWorking.
void SaveGameManager::HearWrite(bool ok) {
    if (ok) {
        saveWorking = true;
        if (!failureTold) return;
        failureTold = false;
        onSaveWorking.Invoke(true);
        return;
    }
    saveWorking = false;
    if (failureTold) return;
    // Counted before invoking: with no listener the flag stays false, so the next failed write
    // tries to tell again.
    failureTold = onSaveWorking.Count() > 0;
    onSaveWorking.Invoke(false);
}

std::uint64_t SaveGameManager::PostWrite(std::vector<std::uint8_t> bytes) {
    // The job owns its path, name and bytes: nothing it touches changes after this point.
    return Worker().Post([this, path = LinkData(), name = linkData, bytes = std::move(bytes),
                          weak = std::weak_ptr<bool>(alive)] { WriteAndReport(path, name, bytes, weak); });
}

// Dereferences the record unchecked, so callers need one loaded. A record with isSave false gets
// no companion.
std::optional<RecordJournal::Entry> SaveGameManager::Companion() const {
    if (!dataModel->isSave || !companionProvider || !MayWrite()) return std::nullopt;
    return companionProvider();
}

// Entry order matters: the saved game must be last, since the settings are inserted relative to it
// and its name is the one passed to FinishWrite.
std::uint64_t SaveGameManager::PostTogether(std::vector<RecordJournal::Entry> entries, bool withSettings) {
    const std::string dir = Engine::ParentDirectory(LinkData());
    return Worker().Post([this, dir, entries = std::move(entries), withSettings,
                          weak = std::weak_ptr<bool>(alive)]() mutable {
        bool ok = false;
        if (!withSettings) {
            ok = RecordJournal::WriteTogether(dir, entries, Ops());
        } else {
            // Taken when the unit is written, so the settings' newest values go to disk.
            ok = Engine::PlayerPrefs::WriteAlong([&](const std::string* text) {
                // Before the saved game, which stays last.
                if (text)
                    entries.insert(entries.end() - 1, RecordJournal::Entry{Engine::PlayerPrefs::FILE_NAME,
                                                                           std::vector<std::uint8_t>(text->begin(), text->end())});
                return RecordJournal::WriteTogether(dir, entries, Ops());
            });
        }
        if (!ok) Engine::Debug::LogError("Can's save: " + entries.front().name);
        FinishWrite(ok, entries.back().name);
        // The unit holds the saved game: its outcome is the saved game's, told as a lone write's.
        Engine::MainLoopQueue::Shared().Post([this, weak = std::move(weak), ok] {
            if (weak.lock()) HearWrite(ok);
        });
    });
}

bool SaveGameManager::SettingsToWrite() {
    return Engine::PlayerPrefs::FilePath() == Engine::JoinPath(Engine::ParentDirectory(LinkData()), Engine::PlayerPrefs::FILE_NAME) &&
           Engine::PlayerPrefs::HasUnsavedChanges();
}

void SaveGameManager::Commit(std::vector<std::uint8_t> bytes) {
    if (suspended) return;
    Engine::SerialWorker& w = Worker();
    // On the worker's own thread, waiting for a ticket would block the very thread that has to run
    // it, so the write happens directly.
    if (w.OnWorkerThread()) {
        WriteAndReport(LinkData(), linkData, bytes, alive);
        return;
    }
    const std::uint64_t ticket = PostWrite(std::move(bytes));
    // Not a failure yet: the write keeps its place in the queue and reports when it runs.
    if (!w.WaitFor(ticket, WRITE_WAIT_LIMIT)) Engine::Debug::LogError(linkData + ": the write is still queued");
}

void SaveGameManager::SaveGame() {
    if (suspended || !TakeSnapshot() || !MayWrite()) return;
    PostSnapshot();
}

// The caller has already checked suspension, the snapshot and MayWrite; only the choice between a
// unit and a lone write is made here.
void SaveGameManager::PostSnapshot() {
    std::vector<std::uint8_t> bytes = EncodeRecord(*dataModel);
    if (std::optional<RecordJournal::Entry> companion = Companion()) {
        std::vector<RecordJournal::Entry> entries;
        entries.push_back(std::move(*companion));
        entries.push_back({linkData, std::move(bytes)});
        PostTogether(std::move(entries));
        return;
    }
    PostWrite(std::move(bytes));
}

void SaveGameManager::SaveMove(UserDataManager* profile) {
    if (suspended) {
        // A playback changes nothing of the player's; a profile change held for it is dropped.
        if (profile) (void)profile->TakeHeldSave();
        return;
    }
    const bool snapshot = TakeSnapshot() && MayWrite();
    // Taken even when there is no snapshot, because this call also ends the profile's hold. The
    // profile->Save() calls below therefore write instead of marking the record held again.
    std::optional<std::vector<std::uint8_t>> held = profile ? profile->TakeHeldSave() : std::nullopt;
    const std::string dir = Engine::ParentDirectory(LinkData());
    // A unit covers a single directory, so a profile stored elsewhere is saved on its own.
    const bool profileHere = held && Engine::ParentDirectory(profile->LinkData()) == dir;
    const bool settings = snapshot && SettingsToWrite();
    // Without a game to save, or with neither the profile nor the settings beside it, there is
    // no unit to make.
    if (!snapshot || (!profileHere && !settings)) {
        if (held) profile->Save();
        if (snapshot) PostSnapshot();
        return;
    }
    if (held && !profileHere) profile->Save();
    std::vector<RecordJournal::Entry> entries;
    if (profileHere) entries.push_back({RecordJournal::FileNameOf(profile->LinkData()), std::move(*held)});
    if (std::optional<RecordJournal::Entry> companion = Companion()) entries.push_back(std::move(*companion));
    entries.push_back({linkData, EncodeRecord(*dataModel)});
    const std::uint64_t ticket = PostTogether(std::move(entries), settings);
    // The unit carries the profile as it is now; a later profile save must queue behind it or
    // these older bytes would land last.
    if (profileHere) profile->WriteAfter(Worker(), ticket);
}

void SaveGameManager::RealSaveGame() {
    if (suspended || !TakeSnapshot()) return;
    if (std::optional<RecordJournal::Entry> companion = Companion()) {
        std::vector<RecordJournal::Entry> entries;
        entries.push_back(std::move(*companion));
        entries.push_back({linkData, EncodeRecord(*dataModel)});
        if (!Worker().WaitFor(PostTogether(std::move(entries)), WRITE_WAIT_LIMIT))
            Engine::Debug::LogError(linkData + ": the write is still queued");
        return;
    }
    Save();
}

// Takes no new snapshot: the record in memory is written with only isSave changed. While suspended
// that change stays in memory, as Commit returns early.
void SaveGameManager::RestartGame() {
    dataModel->isSave = false;
    Save();
}

bool SaveGameManager::FlushPendingWrites() { return Worker().WaitIdle(WRITE_WAIT_LIMIT); }

void SaveGameManager::OnApplicationPause(bool paused) {
    if (paused) FlushPendingWrites();
}

void SaveGameManager::OnApplicationQuit() {
    FlushPendingWrites();
    MonoSingleton::OnApplicationQuit();
}

}  // namespace Brackle::Quillory::Main
