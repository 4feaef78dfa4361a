#pragma once
// The list of app versions that may still be played: {"listVersions":["1.0.3","1.0.4"]}.
// A version text is compared exactly.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brackle::Quillory::Main {

struct AvailableVersionsData {
    std::optional<std::vector<std::string>> listVersions;  // nullopt: no list at all

    // True only when the list is present, not empty and lacks `userVersion`; false on any
    // failure while checking, so a broken list never locks players out.
    bool CheckForceUpdate(std::string_view userVersion) const noexcept;

    // nullopt when the text is not this form; a missing or null "listVersions" is no list.
    static std::optional<AvailableVersionsData> FromJson(std::string_view text);
    // An absent list is written as an empty array.
    std::string ToJson() const;
};

}  // namespace Brackle::Quillory::Main
