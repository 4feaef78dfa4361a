/*
 * Picks the store a component should use. A wired pointer is returned without asking IsAlive, and
 * Instance is reached only after IsAlive agrees.
 */
#include "data/Stores.h"

#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"

namespace Brackle::Quillory::Main {

UserDataManager* FindUserDataStore(UserDataManager* wired) {
    if (wired) return wired;
    return UserDataManager::IsAlive() ? &UserDataManager::Instance() : nullptr;
}

SaveGameManager* FindSaveGameStore(SaveGameManager* wired) {
    if (wired) return wired;
    return SaveGameManager::IsAlive() ? &SaveGameManager::Instance() : nullptr;
}

}  // namespace Brackle::Quillory::Main
