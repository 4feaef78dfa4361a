#pragma once
// Small readers shared by the remote JSON values: bounded parsing and strict member kinds.
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Brackle::Quillory::Main::RemoteJson {

// nullopt for text that is not JSON or nests too deeply.
std::optional<nlohmann::json> Parse(std::string_view text);
// The value as a 32-bit integer; nullopt for any other kind or a value outside 32 bits.
std::optional<int> ToInt32(const nlohmann::json& value);

}  // namespace Brackle::Quillory::Main::RemoteJson
