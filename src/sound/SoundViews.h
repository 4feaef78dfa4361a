#pragma once
// The sound table from assets/data/sounds.json and the sound manager's object.
#include <string>
#include <vector>

#include "sound/SoundManager.h"

namespace Brackle::Engine {
class GameObject;
}

namespace Brackle::Quillory::Main {

// Rows of sounds.json with clip paths resolved against the assets root. Throws
// std::runtime_error when the file cannot be read or a row is malformed.
std::vector<AudioStruct> LoadSoundTable(const std::string& soundsJsonPath);
// "SoundManager" under `parent` (nullptr: a root of the scene being built) with the table of
// AssetPath("data/sounds.json").
SoundManager* BuildSoundManager(Brackle::Engine::GameObject* parent, UserDataManager* userData = nullptr);

}  // namespace Brackle::Quillory::Main
