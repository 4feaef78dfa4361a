#pragma once
// The JSON form in which remote configuration carries band lists:
// {"difficultiesData":[{"scoreBelow":..,"shapeRate":[..4..],"types":..,"duplicateItem":..,
// "obstacleHealth":..,"setDefaultFromMatch":..}, ...]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/DifficultyBand.h"

namespace Brackle::Quillory::Main {

struct DifficultiesJSon {
    std::vector<Difficulty> difficultiesData;

    // nullopt when the text is not this form. A member left out keeps the band's default;
    // a member of another kind, an integer outside 32 bits or a shapeRate that is not four
    // integers makes the whole text unreadable.
    static std::optional<DifficultiesJSon> FromJson(std::string_view text);
    std::string ToJson() const;
};

}  // namespace Brackle::Quillory::Main
