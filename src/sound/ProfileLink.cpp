/*
 * Finds the two record stores by trying the wired pointer, then the ProfileLink hook, then the
 * live scene singleton.
 */
#include "sound/ProfileLink.h"

#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"

namespace Brackle::Quillory::Main {

UserDataManager* FindUserDataStore(UserDataManager* wired) {
    if (wired) return wired;
    if (UserDataManager* linked = ProfileLink::UserData()) return linked;
    // IsAlive() is asked first, so Instance() is reached only while a store exists.
    return UserDataManager::IsAlive() ? &UserDataManager::Instance() : nullptr;
}

SaveGameManager* FindSaveGameStore(SaveGameManager* wired) {
    if (wired) return wired;
    if (SaveGameManager* linked = ProfileLink::SaveGame()) return linked;
    return SaveGameManager::IsAlive() ? &SaveGameManager::Instance() : nullptr;
}

}  // namespace Brackle::Quillory::Main
