#pragma once
// The record stores as the screens and feedback components find them: the component's own
// wiring field when it is set, else the store of the loaded scenes; null while none exists.
namespace Brackle::Quillory::Main {

class UserDataManager;
class SaveGameManager;

UserDataManager* FindUserDataStore(UserDataManager* wired = nullptr);
SaveGameManager* FindSaveGameStore(SaveGameManager* wired = nullptr);

}  // namespace Brackle::Quillory::Main
