/*
 * Converts the three ad flags between JSON text and a record, accepting a complete set or nothing.
 */
#include "data/remote/AdsFlagsConfig.h"

#include "data/remote/RemoteJson.h"

namespace Brackle::Quillory::Main {

std::optional<AdsFlagsConfig> AdsFlagsConfig::FromJson(std::string_view text) {
    auto doc = RemoteJson::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    // Keeps "absent or not a boolean" apart from a real false, so the check below tests presence
    // and a set with all three flags false is still accepted.
    auto read = [&](const char* name) -> std::optional<bool> {
        auto it = doc->find(name);
        if (it == doc->end() || !it->is_boolean()) return std::nullopt;
        return it->get<bool>();
    };
    auto banner = read("showBanner");
    auto interstitial = read("showInterstitial");
    auto reward = read("showReward");
    if (!banner || !interstitial || !reward) return std::nullopt;
    return AdsFlagsConfig(*banner, *interstitial, *reward);
}

std::string AdsFlagsConfig::ToJson() const {
    // The ordered type keeps the members in the order they are assigned.
    nlohmann::ordered_json doc;
    doc["showBanner"] = showBanner;
    doc["showInterstitial"] = showInterstitial;
    doc["showReward"] = showReward;
    return doc.dump();
}

}  // namespace Brackle::Quillory::Main
