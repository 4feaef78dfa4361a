/*
 * Reads the sound table from JSON and builds the sound manager's object around it.
 * BuildSoundManager wires the profile store and fills the table in one go; a bad table throws out
 * of it.
 */
#include "sound/SoundViews.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/AssetRoot.h"
#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main {

std::vector<AudioStruct> LoadSoundTable(const std::string& soundsJsonPath) {
    std::ifstream in(soundsJsonPath);
    if (!in) throw std::runtime_error("cannot read " + soundsJsonPath);
    const nlohmann::json j = nlohmann::json::parse(in);
    std::vector<AudioStruct> rows;
    for (const auto& row : j.at("audios")) {
        const std::string name = row.at("nameType").get<std::string>();
        const auto kind = ParseSoundInfoType(name);
        // A misspelt kind stops the whole load instead of dropping one row.
        if (!kind) throw std::runtime_error("unknown sound kind " + name + " in " + soundsJsonPath);
        AudioStruct a;
        a.nameType = *kind;
        a.clip.path = AssetPath(row.at("file").get<std::string>());
        // Volume is optional and defaults to 1; nameType and file are required, as at() throws
        // without them.
        a.clip.volume = row.value("volume", 1.0f);
        rows.push_back(std::move(a));
    }
    return rows;
}

SoundManager* BuildSoundManager(Brackle::Engine::GameObject* parent, UserDataManager* userData) {
    auto* go = Brackle::Engine::GameObject::Create("SoundManager", parent);
    auto* manager = go->AddComponent<SoundManager>();
    manager->userDataManager = userData;
    manager->audios = LoadSoundTable(AssetPath("data/sounds.json"));
    return manager;
}

}  // namespace Brackle::Quillory::Main
