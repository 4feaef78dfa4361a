/*
 * Converts difficulty band lists between JSON text and records. FromJson checks the outer object
 * and passes each array entry to ReadBand, which reads the whole numbers through ReadInt. A
 * failure at any level comes back as nullopt, so a caller gets the complete list or none of it.
 */
#include "data/remote/DifficultiesJSon.h"

#include <climits>

#include "data/remote/RemoteJson.h"

namespace Brackle::Quillory::Main {

namespace {

// Creature kinds, copies of each kind and obstacle health fill a list per piece of about
// types x duplicateItem entries: beyond these no theme has looks, and a hostile band could
// make that list huge.
constexpr int MAX_KINDS = 99;
constexpr int MAX_DUPLICATES = 99;
constexpr int MAX_OBSTACLE_HEALTH = 99;

// True means "carry on", which includes a missing member; false means the member is there but
// unusable. `out` is written only after the checks pass, and both limits are inclusive: a `types`
// of 99 is accepted and 100 refused.
bool ReadInt(const nlohmann::json& obj, const char* name, int& out, int lo = INT_MIN, int hi = INT_MAX) {
    auto it = obj.find(name);
    if (it == obj.end()) return true;  // left out: the default stays
    auto v = RemoteJson::ToInt32(*it);
    if (!v || *v < lo || *v > hi) return false;
    out = *v;
    return true;
}

std::optional<Difficulty> ReadBand(const nlohmann::json& obj) {
    if (!obj.is_object()) return std::nullopt;
    Difficulty band;
    if (!ReadInt(obj, "scoreBelow", band.scoreBelow)) return std::nullopt;
    if (auto it = obj.find("shapeRate"); it != obj.end()) {
        if (!it->is_array() || it->size() != 4) return std::nullopt;
        // Replaces the default rates with four slots, so that the loop can assign by index
        // whatever length the default had.
        band.shapeRate.assign(4, 0);
        for (std::size_t i = 0; i < band.shapeRate.size(); ++i) {
            auto v = RemoteJson::ToInt32((*it)[i]);
            if (!v) return std::nullopt;
            band.shapeRate[i] = *v;
        }
    }
    if (!ReadInt(obj, "types", band.types, 0, MAX_KINDS)) return std::nullopt;
    if (!ReadInt(obj, "duplicateItem", band.duplicateItem, 0, MAX_DUPLICATES)) return std::nullopt;
    if (!ReadInt(obj, "obstacleHealth", band.obstacleHealth, 0, MAX_OBSTACLE_HEALTH)) return std::nullopt;
    if (!ReadInt(obj, "setDefaultFromMatch", band.setDefaultFromMatch)) return std::nullopt;
    return band;
}

}  // namespace

std::optional<DifficultiesJSon> DifficultiesJSon::FromJson(std::string_view text) {
    auto doc = RemoteJson::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto it = doc->find("difficultiesData");
    if (it == doc->end() || !it->is_array()) return std::nullopt;
    DifficultiesJSon result;
    result.difficultiesData.reserve(it->size());
    // The order of the bands is kept as sent; nothing here sorts them or compares their score
    // limits. An empty array gives an empty list, not a failure.
    for (const auto& item : *it) {
        auto band = ReadBand(item);
        if (!band) return std::nullopt;
        result.difficultiesData.push_back(*band);
    }
    return result;
}

// Writes all six members of a band, defaults included, so the text does not depend on the reader's
// defaults.
std::string DifficultiesJSon::ToJson() const {
    // ordered_json keeps the members in the record's order.
    nlohmann::ordered_json bands = nlohmann::ordered_json::array();
    for (const auto& d : difficultiesData) {
        nlohmann::ordered_json b;
        b["scoreBelow"] = d.scoreBelow;
        b["shapeRate"] = d.shapeRate;
        b["types"] = d.types;
        b["duplicateItem"] = d.duplicateItem;
        b["obstacleHealth"] = d.obstacleHealth;
        b["setDefaultFromMatch"] = d.setDefaultFromMatch;
        bands.push_back(std::move(b));
    }
    nlohmann::ordered_json doc;
    doc["difficultiesData"] = std::move(bands);
    return doc.dump();
}

}  // namespace Brackle::Quillory::Main
