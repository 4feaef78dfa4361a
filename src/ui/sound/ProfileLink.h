#pragma once
// Where the screens and feedback components find the record stores. The stores live in the
// long-lived managers' scene and are plain objects, so whoever creates them registers them
// here; a component's own wiring field, when set, wins.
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

}  // namespace Brackle::Quillory::Main
