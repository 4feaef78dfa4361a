/*
 * Turns the ad enumerations and AdInfo records into text. The name functions return views of
 * string literals, which stay valid for the whole run.
 */
#include "ads/framework/AdTypes.h"

#include <charconv>

namespace Brackle::Ads {

std::string_view AdSourceCalledName(AdSourceCalled source) {
    switch (source) {
        case AdSourceCalled::NewBestPU: return "NewBestPU";
        case AdSourceCalled::StarBoxPU: return "StarBoxPU";
        case AdSourceCalled::OutOfRotate: return "OutOfRotate";
        // Leaves the switch for the shared return, which also covers an integer cast to a value
        // outside the enumeration.
        case AdSourceCalled::None: break;
    }
    return "None";
}

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Reward: return "Reward";
        case AdType::Banner: return "Banner";
        case AdType::Force: break;
    }
    return "Force";
}

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Impression: return "Impression";
        case AdAction::Claim: return "Claim";
        case AdAction::Trigger: break;
    }
    return "Trigger";
}

std::string AdInfo::ToString() const {
    // Shortest text that reads back as the same double, as the round-trip form does.
    char revenueText[32];
    // The shortest form of a double takes at most 24 characters, so 32 are enough. No terminator
    // is written; the string is built from the end pointer.
    auto [end, ec] = std::to_chars(revenueText, revenueText + sizeof revenueText, revenue);
    std::string revenuePart = ec == std::errc{} ? std::string(revenueText, end) : std::string("0");
    return "AdUnitId: " + adUnitId + "; AdPlacement: " + adPlacement + "; AdType: " + adType +
           "; AdNetwork: " + adNetwork + "; Revenue: " + revenuePart + "; CurrencyCode: " + currencyCode;
}

}  // namespace Brackle::Ads
