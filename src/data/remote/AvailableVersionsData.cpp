/*
 * Reads and writes the list of playable versions and decides from it whether a player has to
 * update.
 */
#include "data/remote/AvailableVersionsData.h"

#include <algorithm>

#include "data/remote/RemoteJson.h"

namespace Brackle::Quillory::Main {

// With the list 1.0.3 and 1.0.4, version 1.0.3 gives false and 1.0.5 gives true: a newer version
// missing from the list counts as outdated too.
bool AvailableVersionsData::CheckForceUpdate(std::string_view userVersion) const noexcept {
    try {
        if (!listVersions || listVersions->empty()) return false;
        return std::find(listVersions->begin(), listVersions->end(), userVersion) == listVersions->end();
    } catch (...) {
        return false;
    }
}

std::optional<AvailableVersionsData> AvailableVersionsData::FromJson(std::string_view text) {
    auto doc = RemoteJson::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    AvailableVersionsData result;
    auto it = doc->find("listVersions");
    if (it == doc->end() || it->is_null()) return result;
    if (!it->is_array()) return std::nullopt;
    std::vector<std::string> versions;
    versions.reserve(it->size());
    for (const auto& v : *it) {
        // One entry that is not a string rejects the whole text, so no shortened list can force an
        // update.
        if (!v.is_string()) return std::nullopt;
        versions.push_back(v.get<std::string>());
    }
    result.listVersions = std::move(versions);
    return result;
}

// An absent list reads back as an empty one; CheckForceUpdate answers false for both.
std::string AvailableVersionsData::ToJson() const {
    nlohmann::json doc;
    doc["listVersions"] = listVersions ? nlohmann::json(*listVersions) : nlohmann::json::array();
    return doc.dump();
}

}  // namespace Brackle::Quillory::Main
