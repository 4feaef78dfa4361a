#pragma once
// The unfinished game's store. A save takes its snapshot on the calling thread and encodes it
// to bytes there and then; the bytes go to the one serial record writer, so writes land one at
// a time in snapshot order and a later game state can never be overwritten by an earlier one.
// A move never waits for the disk; a synchronous save waits for its own turn; pausing or
// quitting waits (boundedly) for the writes still pending.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/MonoSingleton.h"
#include "data/BaseUserDataManager.h"
#include "data/RecordJournal.h"
#include "data/SaveGameModel.h"
#include "platform/engine/Event.h"
#include "platform/engine/Threads.h"

namespace Brackle::Quillory::Main {

class UserDataManager;

// A scene singleton of the long-lived managers' scene; outside a scene (tools, store tests) it
// works as a plain store.
class SaveGameManager : public Brackle::Singleton::MonoSingleton<SaveGameManager>,
                        public BaseUserDataManager<SaveGameManager, SaveGameModel> {
public:
    void Awake() override {
        if (gameObject() && !AwakeSingleton()) return;
        BaseUserDataManager::Awake();
    }
    void Start() override { BaseUserDataManager::Start(); }

    static constexpr const char* FILE_NAME = "saveGameVer42.dat";
    // How long a synchronous save, a pause or a quit waits for the writer.
    static constexpr std::chrono::milliseconds WRITE_WAIT_LIMIT{3000};

    // Fills the record from the running game; returns false when there is no game to save
    // (its controller does not exist), and then nothing is written. Set by the game.
    using SnapshotProvider = std::function<bool(SaveGameModel&)>;
    void SetSnapshotProvider(SnapshotProvider provider) { snapshotProvider = std::move(provider); }
    // A record that must always agree with the saved game (the game's recording): its next
    // bytes, when it has any, are written with every save of a running game as one unit.
    using CompanionProvider = std::function<std::optional<RecordJournal::Entry>()>;
    void SetCompanionProvider(CompanionProvider provider) { companionProvider = std::move(provider); }

    // The file this store reads and writes (FILE_NAME for the ordinary game); Load reads it.
    void SetFileName(std::string name) {
        fileName = std::move(name);
        linkData = fileName;
        fullPath.clear();
    }
    const std::string& FileName() const { return fileName; }
    // While suspended nothing is written (a code's playback is no game of the player's).
    void SetSuspended(bool on) { suspended = on; }
    bool Suspended() const { return suspended; }

    // Waits for the writes it posted: they refer to this store.
    ~SaveGameManager() override;

    void OnInitData() override;

    // Snapshot now, write in the background.
    void SaveGame();
    // A move's save: as SaveGame, and the profile changes it held during the move (if any) and
    // the changed settings (a best the move raised) are written with the saved game as one unit,
    // so a kill leaves all of them before the move or all after.
    void SaveMove(UserDataManager* profile);
    // Snapshot now and write, waiting for the write's turn.
    void RealSaveGame();
    // isSave false, then a synchronous save.
    void RestartGame();

    // App life cycle: finish the pending writes before the app goes away.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    bool FlushPendingWrites();

    // nullptr: the process-wide record writer.
    void SetWorker(Engine::SerialWorker* w) { worker = w; }

    // Fired on the main loop with false when the writes begin to fail and with true when one
    // lands again after a failure it told of, so the player can be told once per stretch of
    // failures rather than on every move. A stretch that began while nobody listened (the load's first write)
    // is told at its next failed write.
    Engine::Signal<SaveGameManager, bool> onSaveWorking;
    // False from a failed write heard on the main loop until a write lands again.
    bool IsSaveWorking() const { return saveWorking; }

protected:
    void Commit(std::vector<std::uint8_t> bytes) override;

private:
    bool TakeSnapshot();
    void PostSnapshot();
    std::uint64_t PostWrite(std::vector<std::uint8_t> bytes);
    // Writes on the writer's thread and sends the outcome to the main loop.
    void WriteAndReport(const std::string& path, const std::string& name, const std::vector<std::uint8_t>& bytes,
                        std::weak_ptr<bool> alive);
    void HearWrite(bool ok);
    Engine::SerialWorker& Worker() const { return worker ? *worker : Engine::SerialWorker::Shared(); }

    // The record that goes to disk with a running game's save, when there is one to write.
    std::optional<RecordJournal::Entry> Companion() const;
    // The entries as one unit, in this order; the last is the saved game itself. With
    // `withSettings` the settings' file goes first in the unit when they changed by then.
    std::uint64_t PostTogether(std::vector<RecordJournal::Entry> entries, bool withSettings = false);
    // The settings' file sits beside the saved game and has changes to write.
    bool SettingsToWrite();

    SnapshotProvider snapshotProvider;
    CompanionProvider companionProvider;
    std::string fileName = FILE_NAME;
    bool suspended = false;
    Engine::SerialWorker* worker = nullptr;
    bool saveWorking = true;
    bool failureTold = false;
    // Outcomes reach the main loop after the writer ran; this says whether the store still exists then.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Brackle::Quillory::Main
