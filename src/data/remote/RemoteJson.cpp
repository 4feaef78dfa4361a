/*
 * Turns remote text into a JSON document and JSON numbers into ints, reporting bad input as
 * nullopt instead of an exception.
 */
#include "data/remote/RemoteJson.h"

#include <limits>

#include "platform/services/JsonLimits.h"

namespace Brackle::Quillory::Main::RemoteJson {

std::optional<nlohmann::json> Parse(std::string_view text) {
    // Depth is checked first, so text that nests too deeply never reaches the parser.
    if (!Brackle::Engine::JsonDepthWithin(text)) return std::nullopt;
    auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

std::optional<int> ToInt32(const nlohmann::json& value) {
    // Unsigned goes first: read as int64, 18446744073709551615 would become -1 and pass the range
    // check below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

}  // namespace Brackle::Quillory::Main::RemoteJson
