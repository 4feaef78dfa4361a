#pragma once
// The mediation SDK's ad description as the framework's record; revenue is always in USD.
#include <string_view>

#include "ads/framework/AdTypes.h"
#include "platform/services/IAdMediationSdk.h"

namespace Brackle::Ads::MaxMediation {

class MaxAdInfoParser {
public:
    static constexpr std::string_view MAX_REVENUE_CURRENCY_CODE = "USD";
    // nullptr (no description) gives the all-empty record.
    static AdInfo ParseToBaseAdInfo(const Brackle::Engine::SdkAdInfo* info);
};

}  // namespace Brackle::Ads::MaxMediation
