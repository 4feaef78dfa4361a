#pragma once
// Which ad kinds a device class may load: {"showBanner":true,"showInterstitial":true,
// "showReward":true}. The ad checker reads it through the three IsCanLoad… answers.
#include <optional>
#include <string>
#include <string_view>

namespace Brackle::Quillory::Main {

struct AdsFlagsConfig {
    bool showBanner = false;
    bool showInterstitial = false;
    bool showReward = false;

    AdsFlagsConfig() = default;
    AdsFlagsConfig(bool inShowBanner, bool inShowInterstitial, bool inShowReward)
        : showBanner(inShowBanner), showInterstitial(inShowInterstitial), showReward(inShowReward) {}

    bool IsCanLoadCommonBannerAd() const { return showBanner; }
    bool IsCanLoadCommonForceAd() const { return showInterstitial; }
    bool IsCanLoadCommonRewardAd() const { return showReward; }

    bool operator==(const AdsFlagsConfig&) const = default;

    // nullopt unless the text is an object with all three members as booleans: a flag set
    // with a member missing is not guessed at.
    static std::optional<AdsFlagsConfig> FromJson(std::string_view text);
    std::string ToJson() const;
};

}  // namespace Brackle::Quillory::Main
