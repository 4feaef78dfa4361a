#pragma once
// Where the screens and feedback components find the record stores. The stores live in the
// long-lived managers' scene and are plain objects, so whoever creates them registers them
// here; a component's own wiring field, when set, wins, and with neither the stores' scene
// singletons are asked.
#include <functional>

namespace Brackle::Quillory::Main {

class UserDataManager;
class SaveGameManager;

struct ProfileLink {
    static inline std::function<UserDataManager*()> userData;
    static inline std::function<SaveGameManager*()> saveGame;

    static UserDataManager* UserData() { return userData ? userData() : nullptr; }
    static SaveGameManager* SaveGame() { return saveGame ? saveGame() : nullptr; }
};

// A wired pointer first, then ProfileLink, then the store's scene singleton; null while none
// exists.
UserDataManager* FindUserDataStore(UserDataManager* wired = nullptr);
SaveGameManager* FindSaveGameStore(SaveGameManager* wired = nullptr);

}  // namespace Brackle::Quillory::Main
