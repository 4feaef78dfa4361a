#pragma once
// The record stores as the splash and screen components find them: a wired pointer first, then
// ProfileLink, then the stores' scene singletons. Null while none exists.
namespace Brackle::Quillory::Main {

class UserDataManager;
class SaveGameManager;

UserDataManager* FindUserDataStore(UserDataManager* wired = nullptr);
SaveGameManager* FindSaveGameStore(SaveGameManager* wired = nullptr);

}  // namespace Brackle::Quillory::Main
