#pragma once
// One difficulty band and the JSON form in which remote configuration carries band lists:
// {"difficultiesData":[{"scoreBelow":..,"shapeRate":[..4..],"types":..,"duplicateItem":..,
// "obstacleHealth":..,"setDefaultFromMatch":..}, ...]}.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brackle::Quillory::Main {

struct Difficulty {
    int scoreBelow = 0;                       // -1: no upper limit (the last band)
    std::array<int, 4> shapeRate{0, 0, 0, 0};  // weights of piece sizes 1..4
    int types = 0;
    int duplicateItem = 2;
    int obstacleHealth = 0;
    int setDefaultFromMatch = 0;

    bool operator==(const Difficulty&) const = default;
};

struct DifficultiesJSon {
    std::vector<Difficulty> difficultiesData;

    // nullopt when the text is not this form. A member left out keeps the band's default;
    // a member of another kind, an integer outside 32 bits or a shapeRate that is not four
    // integers makes the whole text unreadable.
    static std::optional<DifficultiesJSon> FromJson(std::string_view text);
    std::string ToJson() const;
};

}  // namespace Brackle::Quillory::Main
